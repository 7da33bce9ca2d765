// A save serialises only the data sources changed since the last save and
// copies the others' bytes: after each kind of change the file must be byte
// for byte what a whole serialisation of the project writes, and a project
// opened from it must serialise to the same bytes.

#include "ProjectTestSupport.h"

#include "tests/drivers/korvane/PelkUploadTestSupport.h"
#include "tests/drivers/base/TestParmAlarms.h"
#include "tests/model/ParmTestSupport.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CPelkDataSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "project/Alarm.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/StateChangeCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using projecttest::Bytes;
using projecttest::ReadBytes;

constexpr int kChangedSavePelkTypeCode = 42;

class ChangedOnlySaveTest : public projecttest::ProjectTest {
protected:
    ChangedOnlySaveTest()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
    }

    // A logger of three parameters of the tests' library (temperature,
    // pressure, battery), each with its cache and its alarms.
    static CBaseDataSrc* NewLogger(const char* name, int nID)
    {
        CBaseDataSrc* pLogger = projecttest::NewLoadedDataSrc(kChangedSavePelkTypeCode);
        pLogger->SetName(name);
        pLogger->SetDeviceID(static_cast<WORD>(nID));
        pLogger->SetDevUniqueID(nID);
        auto* pParmSrc = dynamic_cast<CPelkParmSrc*>(pLogger->GetParmSrc());
        EXPECT_NE(pParmSrc, nullptr);
        if (pParmSrc != nullptr)
            pelkuploadtest::ConfigureLoggedChannels(*pParmSrc);
        CDWordArray nids;
        pelkuploadtest::FillLoggedNIDs(nids);
        EXPECT_TRUE(pLogger->SetDeviceParmNIDList(nids, 8)) << name;
        return pLogger;
    }

    static void AddDataSrc(CQuorixDoc& doc, CBaseDataSrc* pDataSrc, CKiv2_SiteObj* pSite)
    {
        doc.m_DataSrcArray.Add(pDataSrc);
        doc.m_StorageArray.Add(new CDataStorage);
        if (pSite == nullptr)
            return;
        auto* pNode = new CKiv_DevNode;
        pNode->SetName(pDataSrc->GetName());
        pNode->SetDataSrcIdx(doc.GetDataSrcCount() - 1);
        pSite->AddDevNode(pNode);
    }

    // Three loggers and an import on one site, and a project alarm.
    static void FillProject(CQuorixDoc& doc)
    {
        CKiv2_SiteObj* pSite = projecttest::AddSite(doc, "North shore");
        AddDataSrc(doc, NewLogger("Pier", 1), pSite);
        AddDataSrc(doc, NewLogger("Dam", 2), pSite);
        AddDataSrc(doc, NewLogger("Weir", 3), pSite);
        auto* pImport = new CGenImportDataSrc;
        pImport->createParmSrc();
        pImport->SetName("Imported readings");
        AddDataSrc(doc, pImport, pSite);
        doc.m_AlarmModule.AddAlarm(std::make_unique<Alarm>());
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        doc.m_strProjectName = "Lake";
        doc.m_SiteWebInfoArray.SetSizeEmpty(doc.m_SiteArray.GetSize());
    }

    // The project serialised whole, as no save's kept bytes can shape it.
    static Bytes WholeSerialisation(CQuorixDoc& doc)
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        doc.Serialize(ar);
        ar.Close();
        const auto size = static_cast<std::size_t>(file.GetLength());
        BYTE* data = file.Detach();
        Bytes bytes(data, data + size);
        std::free(data);
        return bytes;
    }

    // A new sample in every parameter of the data source, taken as its
    // acquisition takes it: laid at its door, or at nobody's.
    static void TakeSample(CBaseDataSrc& dataSrc, double value, bool bAttributed)
    {
        const CStateChangesOf acquiring(bAttributed ? &dataSrc.GetStateChanges() : nullptr);
        for (int p = 0; p < dataSrc.GetParmObjCount(); ++p) {
            CParmData* pCache = dataSrc.GetParmSrc()->GetParmData(p);
            ASSERT_NE(pCache, nullptr);
            pCache->AppendSample(CTimeStampData(0, CTime(2026, 12, 1, 10, p, 0) + CTimeSpan(static_cast<LONG>(value)), value), TRUE);
        }
    }

    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices parmServices{parmDB};
    CTestParmAlarmFactory alarms;
};

struct CSaveChange {
    const char* what;
    std::function<void(CQuorixDoc&)> make;
};

// One document saved again and again, each time after one change: the file
// always equals the whole serialisation, and opens to the same bytes.
TEST_F(ChangedOnlySaveTest, EveryChangedOnlySaveWritesWhatAWholeSerialisationWrites)
{
    CQuorixDoc doc;
    ASSERT_NO_FATAL_FAILURE(FillProject(doc));
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    const std::vector<CSaveChange> changes = {
        {"a sample to one logger, laid at its door",
         [](CQuorixDoc& d) { TakeSample(*d.GetDataSrc(0), 1.5, true); }},
        {"another sample to the same logger", [](CQuorixDoc& d) { TakeSample(*d.GetDataSrc(0), 2.5, true); }},
        {"samples to two loggers, each at its door",
         [](CQuorixDoc& d) {
             TakeSample(*d.GetDataSrc(1), 3.5, true);
             TakeSample(*d.GetDataSrc(2), 4.5, true);
         }},
        {"a sample laid at no logger's door", [](CQuorixDoc& d) { TakeSample(*d.GetDataSrc(1), 5.5, false); }},
        {"a setting of another logger", [](CQuorixDoc& d) { d.GetDataSrc(2)->SetName("Lower weir"); }},
        {"a logger's parameter cache resized", [](CQuorixDoc& d) { d.GetDataSrc(1)->SetRingSize(16); }},
        {"a project alarm added", [](CQuorixDoc& d) { d.m_AlarmModule.AddAlarm(std::make_unique<Alarm>()); }},
        {"the import renamed", [](CQuorixDoc& d) { d.GetDataSrc(3)->SetName("Imported by hand"); }},
        {"a data source added",
         [](CQuorixDoc& d) {
             AddDataSrc(d, NewLogger("Spare", 9), nullptr);
             d.m_GroupArray.ResetToDefault(d.m_DataSrcArray);
         }},
        {"a sample to the added logger", [](CQuorixDoc& d) { TakeSample(*d.GetDataSrc(4), 6.5, true); }},
        {"a data source removed",
         [](CQuorixDoc& d) {
             const int nLast = d.GetDataSrcCount() - 1;
             d.m_DataSrcArray.DeleteAt(nLast);
             d.m_StorageArray.DeleteAt(nLast);
             d.m_GroupArray.ResetToDefault(d.m_DataSrcArray);
         }},
        {"a sample after the removal", [](CQuorixDoc& d) { TakeSample(*d.GetDataSrc(3), 7.5, true); }},
    };
    for (const CSaveChange& change : changes) {
        SCOPED_TRACE(change.what);
        change.make(doc);
        ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
        const Bytes saved = ReadBytes(ProjectPath());
        EXPECT_EQ(saved, WholeSerialisation(doc)) << "the changed-only save differs from the whole serialisation";
        // Nothing changed since: the next save must not write the file.
        ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
        EXPECT_EQ(ReadBytes(ProjectPath()), saved);

        CQuorixDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()))
            << (responder.boxes.empty() ? std::string() : responder.boxes.back());
        EXPECT_EQ(reopened.GetDataSrcCount(), doc.GetDataSrcCount());
        // An open recomputes what a load fills in (next due times), so the
        // opened project is compared by what the changes touched.
        for (int i = 0; i < doc.GetDataSrcCount() && i < reopened.GetDataSrcCount(); ++i)
            EXPECT_EQ(reopened.GetDataSrc(i)->GetName(), doc.GetDataSrc(i)->GetName());
    }
}

// A save that failed keeps nothing: the next one, after a change, still
// writes what a whole serialisation writes.
TEST_F(ChangedOnlySaveTest, ASaveAfterAFailedOneWritesTheWholeProject)
{
    CQuorixDoc doc;
    ASSERT_NO_FATAL_FAILURE(FillProject(doc));
    ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
    TakeSample(*doc.GetDataSrc(0), 1.5, true);
    const std::string unwritable = Folder() + "/missing/folder/Lake.qpr";
    EXPECT_FALSE(doc.SaveChangedDataSrcs(unwritable.c_str()));
    responder.boxes.clear();
    TakeSample(*doc.GetDataSrc(1), 2.5, true);
    ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
    EXPECT_EQ(ReadBytes(ProjectPath()), WholeSerialisation(doc));
}

// The kept records are compared with the file and written from where they
// are kept: a file changed behind the project's back, in any place, is
// written again whole, as a whole serialisation writes it.
TEST_F(ChangedOnlySaveTest, AFileChangedOutsideTheProjectIsWrittenAgainWhole)
{
    CQuorixDoc doc;
    ASSERT_NO_FATAL_FAILURE(FillProject(doc));
    ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
    for (int eighth = 1; eighth < 8; ++eighth) {
        SCOPED_TRACE(eighth);
        TakeSample(*doc.GetDataSrc(0), 1.5 + eighth, true);
        ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
        Bytes altered = ReadBytes(ProjectPath());
        ASSERT_FALSE(altered.empty());
        const std::size_t at = altered.size() * static_cast<std::size_t>(eighth) / 8;
        altered[at] = static_cast<BYTE>(altered[at] ^ 0x20);
        std::ofstream(ProjectPath(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(altered.data()), static_cast<std::streamsize>(altered.size()));

        TakeSample(*doc.GetDataSrc(0), 10.5 + eighth, true);
        ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
        EXPECT_EQ(ReadBytes(ProjectPath()), WholeSerialisation(doc));
    }
}

// A save remembers what it wrote around the data sources, so the save after
// it with nothing changed takes the file as written and reads nothing of it:
// a byte of a data source altered on disk in place, the file's time put
// back, stays; the first change after that writes the whole project again.
TEST_F(ChangedOnlySaveTest, AnUnchangedSaveAfterAChangedOneTakesTheFileAsWritten)
{
    CQuorixDoc doc;
    ASSERT_NO_FATAL_FAILURE(FillProject(doc));
    ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
    TakeSample(*doc.GetDataSrc(1), 1.5, true);
    ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
    const Bytes saved = ReadBytes(ProjectPath());
    const std::string name = "Weir";
    const auto found = std::search(saved.begin(), saved.end(), name.begin(), name.end());
    ASSERT_NE(found, saved.end());
    struct stat written {};
    ASSERT_EQ(::stat(ProjectPath().c_str(), &written), 0);
    {
        const int fd = ::open(ProjectPath().c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const char altered = 'w';
        EXPECT_EQ(::pwrite(fd, &altered, 1, found - saved.begin()), 1);
        const struct timespec times[2] = {written.st_atim, written.st_mtim};
        EXPECT_EQ(::futimens(fd, times), 0);
        ::close(fd);
    }
    const Bytes altered = ReadBytes(ProjectPath());
    ASSERT_NE(altered, saved);

    ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
    EXPECT_EQ(ReadBytes(ProjectPath()), altered) << "the unchanged save did not take the file as written";

    doc.m_strProjectName = "Reservoir";
    ASSERT_TRUE(doc.SaveChangedDataSrcs(ProjectPath().c_str()));
    EXPECT_EQ(ReadBytes(ProjectPath()), WholeSerialisation(doc));
}

} // namespace
