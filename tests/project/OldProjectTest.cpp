// Projects of the older generation (no site tree) opened, converted into
// sites and saved in the current format; the project text read from a
// file's header.

#include "ProjectTestSupport.h"

#include "tests/drivers/base/TestParmAlarms.h"
#include "tests/model/ParmTestSupport.h"

#include "project/ReadProjectText.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGenImportDataSrc.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "drivers/base/CBaseParmSrc.h"
#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"

#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using projecttest::Bytes;
using projecttest::ReadBytes;
using projecttest::WriteBytes;

// The shipped device library, registered as the application's.
class CShippedDevLib : public CDevLibServices {
public:
    CShippedDevLib()
    {
        loaded = m_lib.LoadFile(QUORIX_SOURCE_DIR "/resources/DEVLIB/_DEVLIB.XML");
        SetDevLibServices(this);
    }
    ~CShippedDevLib() override { SetDevLibServices(nullptr); }

    CKiv_DevLib* GetDevLib() override { return &m_lib; }
    CDevLibDB& GetDevLibDB() override { return m_db; }
    C420maDevLibDB& Get420maDevLibDB() override { return m_db420; }

    BOOL loaded = FALSE;

private:
    CKiv_DevLib m_lib;
    CDevLibDB m_db;
    C420maDevLibDB m_db420;
};

// A data source of an older project: its kind, its hops and its parameters
// (a logger's parameters come from its channels; these have none).
template <class TDataSrc>
CBaseDataSrc* NewOldDataSrc(const char* name, WORD wID, int nHops, int nParms = 1)
{
    auto* pDataSrc = new TDataSrc;
    pDataSrc->createParmSrc();
    pDataSrc->SetName(name);
    pDataSrc->SetDeviceID(wID);
    // A type of the older generation, which the conversion replaces.
    pDataSrc->SetDevType(0x00990000u | wID);
    // A chain starts with one direct hop; the logger's address is the
    // second.
    CCommOption chain;
    chain.SetSingleConnection(new CCommConnection(CONN_DIRECT));
    for (int i = 1; i < nHops; ++i)
        chain.AddConnection(new CCommConnection(CONN_DIRECT_RELAY));
    pDataSrc->SetCommOption(chain);
    // Temperature, pressure and battery of the tests' parameter library.
    constexpr DWORD kLibraryNIDs[] = {0x00000, 0x10000, 0x20000};
    CDWordArray nids;
    for (int i = 0; i < nParms; ++i)
        nids.Add(kLibraryNIDs[i % 3]);
    // An OTT instrument or a YSI sonde pairs the chosen parameters with
    // those it reported when it was detected.
    if (auto* pOTT = dynamic_cast<COTTParmSrc*>(pDataSrc->GetParmSrc()))
        pOTT->GetParmMap().SetDeviceNIDs(nids);
    if (auto* pSonde = dynamic_cast<CSondeParmSrc*>(pDataSrc->GetParmSrc()))
        pSonde->GetParmMap().SetDeviceNIDs(nids);
    EXPECT_TRUE(pDataSrc->SetDeviceParmNIDList(nids, 8)) << name;
    return pDataSrc;
}

class OldProjectTest : public projecttest::ProjectTest {
protected:
    OldProjectTest()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
    }
    void SetUp() override { ASSERT_TRUE(devLib.loaded); }

    // Writes the project without sites, as the older generation left it.
    void WriteOldProject(CQuorixDoc& doc)
    {
        ASSERT_EQ(doc.m_SiteArray.GetSize(), 0);
        ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back());
        original = ReadBytes(ProjectPath());
    }

    // Opens it, answering the conversion question.
    // The answers go to the message boxes in turn; the conversion question
    // takes the last.
    std::unique_ptr<CQuorixDoc> OpenOldProject(int nAnswer, std::initializer_list<int> earlier = {})
    {
        shell.answers = earlier;
        shell.answers.push_back(nAnswer);
        auto doc = std::make_unique<CQuorixDoc>();
        EXPECT_TRUE(doc->OnOpenDocument(ProjectPath().c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back()) << shell.diag;
        EXPECT_TRUE(shell.Showed(
            "This project was created with an old version of Quorix.  Do you want to convert it to Quorix6 format."));
        return doc;
    }

    std::string BackupPath() const { return ProjectPath() + ".Quorix5"; }

    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices parmServices{parmDB};
    CTestParmAlarmFactory alarms;
    CShippedDevLib devLib;
    Bytes original;
};

std::vector<std::string> SiteNames(const CQuorixDoc& doc)
{
    std::vector<std::string> names;
    for (int i = 0; i < doc.m_SiteArray.GetSize(); ++i)
        names.emplace_back(static_cast<LPCTSTR>(doc.m_SiteArray.GetSiteAt(i)->GetName()));
    return names;
}

// One default group: a site per data source, named by its position; the
// old file is copied beside itself before anything changes, and the
// project file stays as it was until File > Save.
TEST_F(OldProjectTest, DefaultGroupBecomesOneSitePerDataSource)
{
    {
        CQuorixDoc doc;
        doc.m_DataSrcArray.Add(NewOldDataSrc<CGenImportDataSrc>("Import A", 1, 1, 3));
        doc.m_DataSrcArray.Add(NewOldDataSrc<CPelkDataSrc>("Logger B", 2, 1, 0));
        doc.m_DataSrcArray.Add(NewOldDataSrc<CGenImportDataSrc>("Import C", 3, 1));
        doc.m_DataSrcArray.Add(NewOldDataSrc<CPelkDataSrc>("Logger D", 4, 1, 0));
        doc.m_DataSrcArray.Add(NewOldDataSrc<CGenImportDataSrc>("Import E", 5, 1));
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        WriteOldProject(doc);
    }
    std::unique_ptr<CQuorixDoc> doc = OpenOldProject(IDYES);
    EXPECT_EQ(SiteNames(*doc), (std::vector<std::string>{"Site 1", "Site 2", "Site 3", "Site 4", "Site 5"})) << testing::PrintToString(shell.boxes);
    EXPECT_FALSE(doc->m_bReadOnly);
    EXPECT_FALSE(doc->m_bNewFormat);
    ASSERT_EQ(doc->GetDataSrcCount(), 5);

    const CKiv2_SiteObj* pFirst = doc->m_SiteArray.GetSiteAt(0);
    EXPECT_EQ(pFirst->GetDesc(), "Convert from Quorix 5");
    ASSERT_EQ(pFirst->GetDevCount(), 1);
    const CKiv_DevNode* pImport = pFirst->GetDev(0);
    EXPECT_EQ(pImport->GetDevNID(), 0x1D0010u);
    EXPECT_EQ(pImport->GetName(), "Import A");
    EXPECT_EQ(pImport->GetDesc(), "V5");
    EXPECT_EQ(pImport->GetDataSrcIdx(), 0);
    EXPECT_EQ(pImport->GetParmAddrCount(), 3);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), 0x1D0010u);
    const CKiv_DevNode* pLogger = doc->m_SiteArray.GetSiteAt(1)->GetDev(0);
    EXPECT_EQ(pLogger->GetDevNID(), 0x100001u);
    EXPECT_EQ(pLogger->GetName(), "Logger B");
    EXPECT_EQ(pLogger->GetDataSrcIdx(), 1);

    // The backup is the old file, byte for byte; the project is not
    // written by the document's own saves.
    EXPECT_EQ(std::system(("cmp -s '" + ProjectPath() + "' '" + BackupPath() + "'").c_str()), 0);
    EXPECT_EQ(ReadBytes(BackupPath()), original);
    EXPECT_FALSE(doc->OnSaveDocument(ProjectPath().c_str()));
    EXPECT_EQ(ReadBytes(ProjectPath()), original);
}

// Groups become sites in order: a repeated name takes the site's number,
// a member whose data source is missing is reported when the file is read
// and left out, and a group of which nothing converts still becomes a site.
TEST_F(OldProjectTest, GroupsBecomeSitesWithTheirMembers)
{
    {
        CQuorixDoc doc;
        doc.m_DataSrcArray.Add(NewOldDataSrc<CGenImportDataSrc>("Import A", 1, 1));
        doc.m_DataSrcArray.Add(NewOldDataSrc<CPelkDataSrc>("Logger B", 2, 1, 0));
        doc.m_DataSrcArray.Add(NewOldDataSrc<CSondeDataSrc>("Sonde C", 3, 3));
        auto addGroup = [&doc](const char* name, std::initializer_list<int> members) {
            auto* pGroup = new CGroupDataSrcObj;
            pGroup->SetName(name);
            for (int i : members)
                pGroup->AddDataSrc(i, doc.GetDataSrc(i));
            doc.m_GroupArray.Add(pGroup);
        };
        addGroup("Lake", {0, 7});
        addGroup("LAKE", {1});
        addGroup("Dam", {2});
        WriteOldProject(doc);
    }
    std::unique_ptr<CQuorixDoc> doc = OpenOldProject(IDYES, {IDOK});
    EXPECT_EQ(SiteNames(*doc), (std::vector<std::string>{"Lake", "LAKE_2", "Dam"}));
    // The file keeps no description of a group: only the mark remains.
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDesc(), " (V5)");
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(1)->GetDevCount(), 1);
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(2)->GetDevCount(), 0);
    EXPECT_TRUE(shell.Showed("The project's sites name data sources that it does not have, or one "
                             "data source twice. These members were removed; every data source and its data are "
                             "kept:\n'Lake': member 2 names data source 7, which the project does not have."))
        << testing::PrintToString(shell.boxes);
    EXPECT_TRUE(shell.DiagHas("'Sonde C [3]' has invalid number of connection.  Skip conversion!"));
    // The skipped sonde keeps its data source; nothing was added, and the
    // file waits for File > Save.
    EXPECT_EQ(doc->GetDataSrcCount(), 3);
    EXPECT_FALSE(doc->m_bReadOnly);
    EXPECT_EQ(ReadBytes(ProjectPath()), original);
}

// Without the logger's library entry an instrument behind a logger gets no
// node, and the logger made for it is taken out again: the project holds
// what it held, and nothing waits to be programmed.
TEST_F(OldProjectTest, AnInstrumentWhoseLoggerCannotBeMadeLeavesNothingBehind)
{
    {
        CQuorixDoc doc;
        doc.m_DataSrcArray.Add(NewOldDataSrc<COTTNimbusDataSrc>("Nimbus", 4, 2));
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        WriteOldProject(doc);
    }
    CKiv_MapWordToDevLibNode* pKorvane = devLib.GetDevLib()->m_DevMap.Find(0x0010);
    ASSERT_NE(pKorvane, nullptr);
    delete pKorvane->Find(0x0001);
    pKorvane->RemoveKey(0x0001);
    ASSERT_EQ(devLib.GetDevLib()->FindDevLibNode(0x100001), nullptr);

    std::unique_ptr<CQuorixDoc> doc = OpenOldProject(IDYES);
    EXPECT_EQ(doc->m_SiteArray.GetSize(), 0);
    EXPECT_TRUE(doc->m_bReadOnly);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), 0x00990004u);
    EXPECT_EQ(doc->m_dwFlags, 0u);
    EXPECT_EQ(ReadBytes(ProjectPath()), original);
}

// An instrument on the computer hangs under the computer's node; one
// behind a logger gets a new logger data source (after the others, to be
// programmed) with the instrument as its sensor. Either way the
// instrument's data source keeps its index.
TEST_F(OldProjectTest, InstrumentsGetTheirPrimaryNode)
{
    {
        CQuorixDoc doc;
        doc.m_DataSrcArray.Add(NewOldDataSrc<COTTThaliDataSrc>("Shaft", 7, 2, 2));
        doc.m_DataSrcArray.Add(NewOldDataSrc<CSondeDataSrc>("Sonde", 9, 1, 4));
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        WriteOldProject(doc);
    }
    std::unique_ptr<CQuorixDoc> doc = OpenOldProject(IDYES);
    ASSERT_EQ(doc->m_SiteArray.GetSize(), 2) << shell.diag;
    ASSERT_EQ(doc->GetDataSrcCount(), 3);
    EXPECT_TRUE(shell.DiagHas("Quorix6 datasrc.  Skipping"));

    // The Thalimedes behind a logger.
    CBaseDataSrc* pLogger = doc->GetDataSrc(2);
    ASSERT_NE(dynamic_cast<CPelkDataSrc*>(pLogger), nullptr);
    EXPECT_EQ(pLogger->GetName(), "OTT Thalimedes shaft encoder");
    EXPECT_EQ(pLogger->GetDevType(), 0x100001u);
    EXPECT_EQ(pLogger->GetDeviceID(), 10);
    EXPECT_TRUE(pLogger->IsReprogramRequired());
    EXPECT_EQ(pLogger->GetCommOption()->GetConnectionCount(), 1);
    EXPECT_EQ(pLogger->GetSampleInterval(), 0);
    EXPECT_EQ(doc->m_dwFlags & 1u, 1u);
    ASSERT_EQ(doc->m_StorageArray.GetSize(), 3);
    EXPECT_NE(doc->GetStorage(2), nullptr);
    const CKiv_DevNode* pLoggerNode = doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    EXPECT_EQ(pLoggerNode->GetDataSrcIdx(), 2);
    EXPECT_EQ(pLoggerNode->GetName(), "");
    ASSERT_EQ(pLoggerNode->GetChildCount(), 1);
    const CKiv_DevNode* pShaft = pLoggerNode->GetChild(0);
    EXPECT_EQ(pShaft->GetDevNID(), 0x120001u);
    EXPECT_EQ(pShaft->GetCategory(), 2);
    EXPECT_EQ(pShaft->GetDataSrcIdx(), 0);
    EXPECT_EQ(pShaft->GetName(), "Shaft");
    EXPECT_EQ(pShaft->GetParent(), pLoggerNode);
    ASSERT_EQ(pShaft->GetParmAddrCount(), 2);
    EXPECT_EQ(pShaft->GetParmAddr(1)->m_nDataSrcIdx, 0);
    EXPECT_EQ(pShaft->GetParmAddr(1)->m_nParmIdx, 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), 0x120001u);
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 2);

    // The sonde on the computer.
    const CKiv_DevNode* pComputer = doc->m_SiteArray.GetSiteAt(1)->GetDev(0);
    EXPECT_EQ(pComputer->GetDevNID(), 0x2D0000u);
    EXPECT_EQ(pComputer->GetDataSrcIdx(), -1);
    ASSERT_EQ(pComputer->GetChildCount(), 1);
    EXPECT_EQ(pComputer->GetChild(0)->GetDataSrcIdx(), 1);
    EXPECT_EQ(pComputer->GetChild(0)->GetParmAddrCount(), 4);
    EXPECT_EQ(doc->GetDataSrc(1)->GetDevType(), 0x140000u);
}

// Declined, or nothing to make a site of: the project stays read-only,
// File > Save says why and writes nothing.
TEST_F(OldProjectTest, UnconvertedProjectStaysReadOnly)
{
    const struct {
        const char* name;
        int nAnswer;
        int nGroups;
    } cases[] = {
        {"declined", IDNO, 1},
        {"nothing converts", IDYES, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            CQuorixDoc doc;
            doc.m_DataSrcArray.Add(NewOldDataSrc<CSondeDataSrc>("Sonde", 1, 3));
            if (c.nGroups > 0)
                doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
            WriteOldProject(doc);
        }
        // A project without groups gets the default group on loading:
        // its only data source has three hops and converts to nothing.
        std::unique_ptr<CQuorixDoc> doc = OpenOldProject(c.nAnswer);
        EXPECT_TRUE(doc->m_bReadOnly);
        EXPECT_EQ(doc->m_SiteArray.GetSize(), 0);
        shell.boxes.clear();
        doc->OnSave();
        EXPECT_TRUE(shell.Showed("Project is opened in read-only mode.  It must be converted into Quorix6 format to "
                                 "save.  Please close and reopen the project to convert it to the new format."));
        EXPECT_EQ(ReadBytes(ProjectPath()), original);
        std::filesystem::remove(BackupPath());
    }
}

// File > Save of a converted project asks once; after it the file is in
// the current format and the document's own saves write it.
TEST_F(OldProjectTest, FileSaveWritesTheConvertedProjectAndLaterSavesWrite)
{
    {
        CQuorixDoc doc;
        doc.m_DataSrcArray.Add(NewOldDataSrc<CGenImportDataSrc>("Import A", 1, 1));
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        WriteOldProject(doc);
    }
    std::unique_ptr<CQuorixDoc> doc = OpenOldProject(IDYES);
    const std::string question = "Saving to the new Quorix6 format.  You will not be able to open this project with "
                                 "previous versions of Quorix.  Do you want to continue to save? ";
    shell.answers = {IDNO};
    doc->OnSave();
    EXPECT_TRUE(shell.Showed(question));
    EXPECT_EQ(ReadBytes(ProjectPath()), original);

    shell.answers = {IDYES};
    doc->OnSave();
    const Bytes converted = ReadBytes(ProjectPath());
    EXPECT_NE(converted, original);

    doc->m_SiteArray.GetSiteAt(0)->SetName("Renamed");
    EXPECT_TRUE(doc->OnSaveDocument(ProjectPath().c_str()));
    shell.boxes.clear();
    CQuorixDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()));
    EXPECT_FALSE(shell.Showed(
        "This project was created with an old version of Quorix.  Do you want to convert it to Quorix6 format."));
    EXPECT_EQ(SiteNames(reopened), std::vector<std::string>{"Renamed"});
    EXPECT_TRUE(reopened.m_bNewFormat);
}

// Closing a converted project offers the new format; agreeing writes it.
TEST_F(OldProjectTest, ClosingAConvertedProjectWritesItInTheNewFormatWhenAsked)
{
    {
        CQuorixDoc doc;
        doc.m_DataSrcArray.Add(NewOldDataSrc<CGenImportDataSrc>("Import A", 1, 1));
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        WriteOldProject(doc);
    }
    for (int nAnswer : {IDNO, IDYES}) {
        std::unique_ptr<CQuorixDoc> doc = OpenOldProject(IDYES);
        shell.answers = {nAnswer, IDYES};
        EXPECT_TRUE(doc->SaveModified());
        EXPECT_TRUE(shell.Showed("Do you want to save the project in the new format?"));
        EXPECT_EQ(ReadBytes(ProjectPath()) == original, nAnswer == IDNO);
    }
    shell.boxes.clear();
    CQuorixDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(SiteNames(reopened), std::vector<std::string>{"Site 1"});
}

// An existing backup is replaced only when the user agrees.
TEST_F(OldProjectTest, ExistingBackupIsKeptUnlessTheUserAgrees)
{
    {
        CQuorixDoc doc;
        doc.m_DataSrcArray.Add(NewOldDataSrc<CGenImportDataSrc>("Import A", 1, 1));
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        WriteOldProject(doc);
    }
    for (int nAnswer : {IDNO, IDYES}) {
        WriteBytes(BackupPath(), Bytes{'o', 'l', 'd'});
        shell.answers = {IDYES, nAnswer};
        CQuorixDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(ProjectPath().c_str()));
        EXPECT_TRUE(shell.Showed("Overwrite file '" + BackupPath() + "' ?"));
        EXPECT_EQ(ReadBytes(BackupPath()), nAnswer == IDYES ? original : Bytes({'o', 'l', 'd'}));
        EXPECT_EQ(doc.m_SiteArray.GetSize(), 1);
    }
}

// The project text: the project's name after the header and, in the newer
// schemas, the version rows.
TEST_F(OldProjectTest, ProjectTextIsReadFromTheHeader)
{
    auto header = [](DWORD dwMagic2, int nSchema) {
        Bytes bytes = recordbytes::Ints({0x4B6F7276, static_cast<int>(dwMagic2), nSchema});
        if (nSchema >= 32)
            projecttest::Append(bytes, recordbytes::Ints({6, 0, 12}));
        if (nSchema >= 33)
            projecttest::Append(bytes, recordbytes::Ints({5, 1, 3}));
        if (nSchema >= 34)
            projecttest::Append(bytes, projecttest::Join({recordbytes::Str("uuid"), recordbytes::Str("a")}));
        projecttest::Append(bytes, recordbytes::Str("Lake project"));
        return bytes;
    };
    const std::string path = Folder() + "/head.qpr";
    const struct {
        const char* name;
        Bytes bytes;
        const char* text;
        const char* box;
    } cases[] = {
        {"schema 37", header(0x71505231, 37), "Lake project", nullptr},
        {"schema 31", header(0x71505231, 31), "Lake project", nullptr},
        {"schema 0", header(0x71505231, 0), "Lake project", nullptr},
        {"older word", header(0x2D6E5131, 33), "Lake project", nullptr},
        {"schema 38", header(0x71505231, 38), "", "File was created with a newer version of Quorix."},
        {"bad magic", header(0x12345678, 37), "", "Unknown file format."},
        {"cut short", Bytes{0x76, 0x72, 0x6F}, "", nullptr},
        {"text longer than the file",
            projecttest::Join({recordbytes::Ints({0x4B6F7276, 0x71505231, 0}),
                Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}}),
            "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        shell.boxes.clear();
        EXPECT_EQ(ReadProjectText(path.c_str()), c.text);
        if (c.box != nullptr)
            EXPECT_TRUE(shell.Showed(c.box));
        else
            EXPECT_TRUE(shell.boxes.empty());
    }
    shell.boxes.clear();
    const std::string missing = Folder() + "/missing.qpr";
    EXPECT_EQ(ReadProjectText(missing.c_str()), "");
    EXPECT_TRUE(shell.Showed("Attemp to read from an unopened  file '" + missing + "'."));
}

} // namespace
