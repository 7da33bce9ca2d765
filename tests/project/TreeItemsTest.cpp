// The site tree's Remove and Enable/Disable on the selected item: sites
// and devices leave the tree with their data sources marked deleted (never
// taken out of the array), sensors are not removed, and the enable state
// travels down to every parameter and up to the site and logger.

#include "EngineTestSupport.h"
#include "SiteTreeAddr.h"

#include "datasrc/CFloxwebInfo.h"
#include "model/DevLibCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using projecttest::Addr;
using namespace enginetest;

class TreeItems : public ::testing::Test, public CEngineFixture {
protected:
    // Site 0: a logger (data source 0, three parameters) with two sensors
    // whose parameters live in the logger's data source (0 and 1; 2).
    // Site 1: a container without a data source whose sensors have their
    // own (1 and 2). Site 2: a plain device (3).
    void MakeTree()
    {
        AddDevice("Logger", 1);
        DataSrc(0).InsertParmObj(new CParmObj, -1);
        DataSrc(0).InsertParmObj(new CParmObj, -1);
        AddDevice("Probe 1", 2);
        AddDevice("Probe 2", 3);
        AddDevice("Gauge", 4);

        CKiv2_SiteObj& lake = AddSite();
        lake.SetName("Lake");
        CKiv_DevNode& logger = AddNode(lake, 0);
        logger.m_nCategory = CAT_PRIMARY;
        logger.AddParmAddr(0, 0);
        logger.AddParmAddr(0, 1);
        logger.AddParmAddr(0, 2);
        for (const std::vector<int>& parms : {std::vector<int>{0, 1}, std::vector<int>{2}}) {
            auto* pSensor = new CKiv_DevNode;
            pSensor->m_nCategory = CAT_SECONDARY;
            for (int nParm : parms)
                pSensor->AddParmAddr(0, nParm);
            logger.AddChild(pSensor);
        }

        CKiv2_SiteObj& river = AddSite();
        river.SetName("River");
        AddNode(river, -1, {1, 2});

        CKiv2_SiteObj& well = AddSite();
        well.SetName("Well");
        AddNode(well, 3).m_nCategory = CAT_PRIMARY;
    }

    CKiv2_SiteObj& Site(int i) { return *doc->m_SiteArray.GetSiteAt(i); }
    CKiv_DevNode& Logger() { return *Site(0).GetDev(0); }
    CKiv_DevNode& Sensor(int i) { return *Logger().GetChild(i); }
    CParmObj& Parm(int i) { return *DataSrc(0).GetParmObj(i); }
    size_t Saves() const { return Entries(log, "save ").size(); }
    BOOL Command(UINT nID, const CKiv2_SiteTreeAddr& addr)
    {
        doc->m_SelItemAddr = addr;
        return doc->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr);
    }
};

TEST_F(TreeItems, RemovingTheMiddleSiteKeepsTheOthersInOrderAndMarksItsDataSourcesDeleted)
{
    MakeTree();
    doc->m_SiteWebInfoArray.SetSizeEmpty(3);
    for (int i = 0; i < 3; ++i) {
        auto* pInfo = new CFloxwebInfo;
        pInfo->SetTitle(Site(i).GetName());
        doc->m_SiteWebInfoArray.SetAt(i, pInfo);
    }
    shell.answers = {IDYES};

    Command(CQuorixDoc::kCmdTreeRemove, Addr(1));

    EXPECT_TRUE(shell.Showed("Are you sure you want to remove this site?"));
    ASSERT_EQ(doc->m_SiteArray.GetSize(), 2);
    EXPECT_EQ(Site(0).GetName(), "Lake");
    EXPECT_EQ(Site(1).GetName(), "Well");
    // The container's sensors' data sources stay in the array, deleted.
    ASSERT_EQ(doc->GetDataSrcCount(), 4);
    EXPECT_FALSE(DataSrc(0).IsDeleted());
    EXPECT_TRUE(DataSrc(1).IsDeleted());
    EXPECT_TRUE(DataSrc(2).IsDeleted());
    EXPECT_FALSE(DataSrc(3).IsDeleted());
    // The web records stay one per site.
    ASSERT_EQ(doc->m_SiteWebInfoArray.GetSize(), 2);
    EXPECT_EQ(doc->m_SiteWebInfoArray.GetAt(1)->GetTitle(), "Well");
    EXPECT_EQ(Saves(), 1u);
    EXPECT_GE(IndexOf(log, "rebuild tree"), 0);
    EXPECT_FALSE(doc->m_bSetup);
}

TEST_F(TreeItems, RemovingADeviceAsksAndRetiresItsDataSources)
{
    struct Case {
        const char* what;
        CKiv2_SiteTreeAddr addr;
        int answer;
        std::vector<int> deleted;
        int devicesLeft;
        size_t saves;
    };
    const std::vector<Case> cases = {
        {"a container: each sensor's data source", Addr(1, 0), IDYES, {1, 2}, 0, 1},
        {"a logger: its own data source", Addr(0, 0), IDYES, {0}, 0, 1},
        {"answered No", Addr(2, 0), IDNO, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the whole tree again.
        log.clear();
        shell.boxes.clear();
        doc->m_SiteArray.DeleteAll();
        doc->DeleteDataSources();
        doc->DeleteStorages();
        parmSrcs.clear();
        MakeTree();
        shell.answers = {c.answer};

        Command(CQuorixDoc::kCmdTreeRemove, c.addr);

        EXPECT_TRUE(shell.Showed("Are you sure you want to remove this device?"));
        std::vector<int> deleted;
        for (int i = 0; i < doc->GetDataSrcCount(); ++i) {
            if (DataSrc(i).IsDeleted())
                deleted.push_back(i);
        }
        EXPECT_EQ(deleted, c.deleted);
        EXPECT_EQ(doc->GetDataSrcCount(), 4);
        EXPECT_EQ(Site(c.addr.m_nSiteIdx).GetDevCount(), c.devicesLeft);
        EXPECT_EQ(Saves(), c.saves);
    }
}

TEST_F(TreeItems, ADeviceWhoseDataSourceIsMissingStaysInTheTree)
{
    MakeTree();
    Site(2).GetDev(0)->SetDataSrcIdx(9);
    EXPECT_EQ(doc->RemoveDevice(Addr(2, 0)), 0);
    EXPECT_EQ(Site(2).GetDevCount(), 1);
    EXPECT_EQ(doc->RemoveSite(Addr(7)), 0);
    EXPECT_EQ(doc->RemoveSite(Addr(0, 0)), 0);
    EXPECT_EQ(doc->m_SiteArray.GetSize(), 3);
}

// A sensor is not removed here: the user is told so, nothing is asked and
// nothing changes.
TEST_F(TreeItems, RemoveOnASensorTellsTheUserAndChangesNothing)
{
    MakeTree();
    Command(CQuorixDoc::kCmdTreeRemove, Addr(0, 0, 1));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Sensors are not removed from the site tree; nothing was removed.");
    EXPECT_EQ(Logger().GetChildCount(), 2);
    EXPECT_EQ(Saves(), 0u);
    EXPECT_TRUE(Entries(log, "supervisor").empty());

    // A parameter: nothing at all.
    Command(CQuorixDoc::kCmdTreeRemove, Addr(0, 0, 1, 0));
    EXPECT_EQ(shell.boxes.size(), 1u);
}

TEST_F(TreeItems, EnablingASensorUnderADisabledLoggerEnablesWhatServesIt)
{
    MakeTree();
    shell.answers = {IDNO};
    Command(CQuorixDoc::kCmdTreeEnableDisable, Addr(0));
    ASSERT_FALSE(Site(0).IsEnabled());
    ASSERT_FALSE(Logger().IsEnabled());
    ASSERT_FALSE(DataSrc(0).IsEnabled());
    ASSERT_FALSE(Sensor(1).IsEnabled());
    ASSERT_FALSE(Parm(2).IsEnabled());

    shell.answers = {IDNO};
    Command(CQuorixDoc::kCmdTreeEnableDisable, Addr(0, 0, 1));
    EXPECT_TRUE(Site(0).IsEnabled());
    EXPECT_TRUE(Logger().IsEnabled());
    EXPECT_TRUE(DataSrc(0).IsEnabled());
    EXPECT_TRUE(Sensor(1).IsEnabled());
    EXPECT_TRUE(Parm(2).IsEnabled());
    EXPECT_TRUE(Sensor(1).GetParmAddr(0)->IsEnabled());
    // The other sensor stays off.
    EXPECT_FALSE(Sensor(0).IsEnabled());
    EXPECT_FALSE(Parm(0).IsEnabled());

    shell.answers = {IDNO};
    Command(CQuorixDoc::kCmdTreeEnableDisable, Addr(0, 0, 1));
    EXPECT_FALSE(Sensor(1).IsEnabled());
    EXPECT_FALSE(Parm(2).IsEnabled());
    EXPECT_TRUE(Logger().IsEnabled());
    EXPECT_TRUE(Site(0).IsEnabled());
    // Each change saved, the site redrawn, the views told, the note offered.
    EXPECT_EQ(Saves(), 3u);
    EXPECT_EQ(Entries(log, "hint 12").size(), 3u);
    EXPECT_EQ(Entries(log, "nav 1192 0 ").size(), 3u);
    EXPECT_EQ(shell.boxes.size(), 3u);
    EXPECT_TRUE(Entries(log, "field note").empty());
}

TEST_F(TreeItems, DisablingASiteDisablesEverythingBelowAndEnablingRestoresIt)
{
    MakeTree();
    for (BOOL bEnabled : {FALSE, TRUE}) {
        shell.answers = {IDYES};
        Command(CQuorixDoc::kCmdTreeEnableDisable, Addr(1));
        EXPECT_EQ(Site(1).IsEnabled(), bEnabled);
        const CKiv_DevNode& container = *Site(1).GetDev(0);
        EXPECT_EQ(container.IsEnabled(), bEnabled);
        EXPECT_EQ(container.GetChild(0)->IsEnabled(), bEnabled);
        EXPECT_EQ(container.GetChild(1)->IsEnabled(), bEnabled);
        // Other sites are untouched.
        EXPECT_TRUE(Site(2).GetDev(0)->IsEnabled());
        EXPECT_TRUE(DataSrc(3).IsEnabled());
    }
    // Yes to the note question opened the note dialog each time.
    EXPECT_EQ(Entries(log, "field note ''").size(), 2u);
}

TEST_F(TreeItems, DisablingAParameterAndAMissingParameterObject)
{
    MakeTree();
    shell.answers = {IDNO};
    Command(CQuorixDoc::kCmdTreeEnableDisable, Addr(0, 0, 0, 1));
    EXPECT_FALSE(Parm(1).IsEnabled());
    EXPECT_FALSE(Sensor(0).GetParmAddr(1)->IsEnabled());
    EXPECT_TRUE(Parm(0).IsEnabled());
    EXPECT_EQ(Saves(), 1u);

    // Enabling it again under a disabled logger and sensor brings them back.
    Logger().SetEnabledFlag(FALSE);
    DataSrc(0).SetEnabled(FALSE);
    Sensor(0).SetEnabledFlag(FALSE);
    shell.answers = {IDNO};
    Command(CQuorixDoc::kCmdTreeEnableDisable, Addr(0, 0, 0, 1));
    EXPECT_TRUE(Parm(1).IsEnabled());
    EXPECT_TRUE(Logger().IsEnabled());
    EXPECT_TRUE(DataSrc(0).IsEnabled());
    EXPECT_TRUE(Sensor(0).IsEnabled());

    // A parameter address naming no parameter object: nothing changes,
    // nothing is saved and nothing is asked.
    Sensor(1).GetParmAddr(0)->m_nParmIdx = 7;
    shell.boxes.clear();
    Command(CQuorixDoc::kCmdTreeEnableDisable, Addr(0, 0, 1, 0));
    EXPECT_EQ(Saves(), 2u);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(TreeItems, RemoveAndEnableNeedTheSupervisorAndCloneOnlyChecks)
{
    MakeTree();
    project.supervisor = FALSE;
    Command(CQuorixDoc::kCmdTreeRemove, Addr(2, 0));
    Command(CQuorixDoc::kCmdTreeEnableDisable, Addr(2, 0));
    EXPECT_EQ(Site(2).GetDevCount(), 1);
    EXPECT_TRUE(Site(2).GetDev(0)->IsEnabled());
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(Saves(), 0u);

    project.supervisor = TRUE;
    log.clear();
    Command(CQuorixDoc::kCmdTreeClone, Addr(0, 0));
    EXPECT_EQ(Entries(log, "supervisor").size(), 1u);
    EXPECT_FALSE(doc->m_bSetup);
    EXPECT_EQ(Saves(), 0u);
}

} // namespace
