// A save with nothing changed since the file was read or written skips
// serialising the data sources; every change must still reach the file.
// And the idle tick's knowledge that no device can be due yet, which a
// changed schedule must undo.

#include "ProjectTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CParmObj.h"
#include "datasrc/CScheduler.h"
#include "datasrc/CSondeDataSrc.h"
#include "datasrc/ScheduleClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using projecttest::Bytes;
using projecttest::ReadBytes;
using projecttest::WriteBytes;

constexpr int kUnchangedSavePelkTypeCode = 42;

class UnchangedSaveTest : public projecttest::ProjectTest {
protected:
    // Two loggers on one site, interrogated once a day, twelve hours from
    // now; with a parameter each (not one the file can hold) when they are
    // to fall due.
    static void FillProject(CQuorixDoc& doc, bool bWithParms = false)
    {
        CKiv2_SiteObj* pSite = projecttest::AddSite(doc, "North shore");
        for (int i = 0; i < 2; ++i) {
            CBaseDataSrc* pDataSrc = projecttest::NewLoadedDataSrc(kUnchangedSavePelkTypeCode);
            ASSERT_NE(pDataSrc, nullptr);
            pDataSrc->SetName(("Logger " + std::to_string(i + 1)).c_str());
            pDataSrc->SetDevUniqueID(i + 1);
            if (bWithParms)
                pDataSrc->InsertParmObj(new CParmObj, -1);
            ScheduleFarFromNow(*pDataSrc);
            doc.m_DataSrcArray.Add(pDataSrc);
            doc.m_StorageArray.Add(new CDataStorage);
            auto* pNode = new CKiv_DevNode;
            pNode->SetName(pDataSrc->GetName());
            pNode->SetDataSrcIdx(i);
            pSite->AddDevNode(pNode);
        }
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        // An open names the project after its file, and gives a project
        // without them its sites' web records.
        doc.m_strProjectName = "Lake";
        doc.m_SiteWebInfoArray.SetSizeEmpty(doc.m_SiteArray.GetSize());
    }
    static CInterrogateSch& Schedule(CBaseDataSrc& dataSrc)
    {
        return dynamic_cast<CInterrogateSch&>(*dataSrc.GetInterrogateSch());
    }
    static void ScheduleFarFromNow(CBaseDataSrc& dataSrc)
    {
        const CTime now = GetScheduleTime();
        CInterrogateSch& schedule = Schedule(dataSrc);
        schedule.GetDailySch().SetMode(CDailySch::kModeFixedTimes);
        schedule.GetDailySch().SetTime(0, (now.GetHour() * 3600 + now.GetMinute() * 60 + 12 * 3600) % 86400);
        schedule.GetDailySch().SetAllDayMarks(1);
        schedule.SetEnabled(TRUE);
        schedule.UpdateNextTime();
    }
    // The project as the program leaves it: made, saved, opened and saved
    // again, which writes what a load fills in.
    void SaveNewProject()
    {
        {
            CQuorixDoc doc;
            ASSERT_NO_FATAL_FAILURE(FillProject(doc));
            ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
        }
        CQuorixDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(ProjectPath().c_str()));
        ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    }
    std::tuple<ino_t, time_t, long> Identity() const
    {
        struct stat st {};
        EXPECT_EQ(::stat(ProjectPath().c_str(), &st), 0);
        return {st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    }
};

struct CChange {
    const char* what;
    std::function<void(CQuorixDoc&)> make;
    std::function<void(const CQuorixDoc&)> expectKept;
};

// Each change, made after the project was opened and again after a save
// that wrote nothing, is in the file the next save writes.
TEST_F(UnchangedSaveTest, EveryChangeAfterAnOpenOrASaveIsSaved)
{
    const std::vector<CChange> changes = {
        {"a device's name",
         [](CQuorixDoc& d) { d.GetDataSrc(1)->SetName("Dam logger"); },
         [](const CQuorixDoc& d) { EXPECT_EQ(d.GetDataSrc(1)->GetName(), "Dam logger"); }},
        {"a device switched off",
         [](CQuorixDoc& d) { d.GetDataSrc(0)->SetEnabled(FALSE); },
         [](const CQuorixDoc& d) { EXPECT_FALSE(d.GetDataSrc(0)->IsEnabled()); }},
        {"a device's interrogation time",
         [](CQuorixDoc& d) {
             Schedule(*d.GetDataSrc(0)).GetDailySch().SetTime(0, 3600);
             Schedule(*d.GetDataSrc(0)).UpdateNextTime();
         },
         [](const CQuorixDoc& d) { EXPECT_EQ(Schedule(*d.GetDataSrc(0)).GetDailySch().GetTime(0), 3600); }},
        {"a site's name (outside the data sources, noted nowhere)",
         [](CQuorixDoc& d) { d.m_SiteArray.GetSiteAt(0)->SetName("South bay"); },
         [](const CQuorixDoc& d) { EXPECT_EQ(d.m_SiteArray.GetSiteAt(0)->GetName(), "South bay"); }},
        {"a device node's name in the site tree",
         [](CQuorixDoc& d) { d.m_SiteArray.GetSiteAt(0)->GetDev(1)->SetName("Weir"); },
         [](const CQuorixDoc& d) { EXPECT_EQ(d.m_SiteArray.GetSiteAt(0)->GetDev(1)->GetName(), "Weir"); }},
        {"the chart's duration",
         [](CQuorixDoc& d) { d.m_nDispDurationSec = 7200; },
         [](const CQuorixDoc& d) { EXPECT_EQ(d.m_nDispDurationSec, 7200); }},
    };
    for (const CChange& change : changes) {
        for (const bool bAfterSave : {false, true}) {
            SCOPED_TRACE(std::string(change.what) + (bAfterSave ? ", after a save" : ", after the open"));
            ASSERT_NO_FATAL_FAILURE(SaveNewProject());
            {
                CQuorixDoc doc;
                ASSERT_TRUE(doc.OnOpenDocument(ProjectPath().c_str()));
                if (bAfterSave) {
                    const auto before = Identity();
                    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
                    EXPECT_EQ(Identity(), before) << "a save with nothing changed wrote the file";
                }
                change.make(doc);
                ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
            }
            CQuorixDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()));
            change.expectKept(reopened);
        }
    }
}

// Someone else's bytes in the file after the open: the save writes the
// project again, though nothing in it changed.
TEST_F(UnchangedSaveTest, AFileChangedOnDiskIsWrittenAgain)
{
    ASSERT_NO_FATAL_FAILURE(SaveNewProject());
    const Bytes saved = ReadBytes(ProjectPath());
    CQuorixDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(ProjectPath().c_str()));
    Bytes other = saved;
    other.back() ^= 0x01;
    WriteBytes(ProjectPath(), other);
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    EXPECT_EQ(ReadBytes(ProjectPath()), saved);
}

// The walk over the devices is left out while no schedule can be due; a
// schedule brought forward makes its device due at once.
TEST_F(UnchangedSaveTest, AScheduleBroughtForwardMakesItsDeviceDueAtOnce)
{
    CQuorixDoc doc;
    ASSERT_NO_FATAL_FAILURE(FillProject(doc, true));
    doc.m_bDoneInit = TRUE;
    EXPECT_FALSE(doc.IsAnyDeviceDue());
    EXPECT_FALSE(doc.IsAnyDeviceDue());

    CNextSch& next = Schedule(*doc.GetDataSrc(1)).GetNextSch();
    const CTime now = GetScheduleTime();
    next.Set(TRUE, now - CTimeSpan(1));
    EXPECT_TRUE(doc.IsAnyDeviceDue());
    EXPECT_TRUE(doc.IsDeviceDue(1));

    next.Set(TRUE, now + CTimeSpan(3600));
    EXPECT_FALSE(doc.IsAnyDeviceDue());
    Schedule(*doc.GetDataSrc(0)).GetNextSch().Set(TRUE, now - CTimeSpan(1));
    EXPECT_TRUE(doc.IsAnyDeviceDue());
}

// A sonde is read when its sample schedule falls due, whenever its
// interrogation does: the tick may leave the walk out only while every
// schedule a device is read by is not yet due.
TEST_F(UnchangedSaveTest, ASondeWhoseSampleIsDueIsReadThoughItsInterrogationIsNot)
{
    CQuorixDoc doc;
    ASSERT_NO_FATAL_FAILURE(FillProject(doc, true));
    auto* pSonde = new CSondeDataSrc;
    pSonde->createParmSrc();
    pSonde->InsertParmObj(new CParmObj, -1);
    ScheduleFarFromNow(*pSonde);
    auto& sample = dynamic_cast<CScheduler&>(*pSonde->GetSampleSchedule());
    sample.SetSchedule(CScheduler::kKindIntervalFromStart, 900, 0);
    sample.SetStartTime(GetScheduleTime() - CTimeSpan(3600));
    sample.CalcNextTimeAt(GetScheduleTime() - CTimeSpan(3600), 0);
    ASSERT_LT(sample.GetNextTime(), GetScheduleTime());
    doc.m_DataSrcArray.Add(pSonde);
    doc.m_StorageArray.Add(new CDataStorage);
    auto* pNode = new CKiv_DevNode;
    pNode->SetDataSrcIdx(2);
    doc.m_SiteArray.GetSiteAt(0)->AddDevNode(pNode);
    doc.m_bDoneInit = TRUE;

    doc.AutoInterrogate(FALSE, FALSE);
    // The sonde was never set up, so its read fails: it was tried.
    EXPECT_EQ(pSonde->GetConsecutiveFailCount(), 1);
}

} // namespace
