// The device commands of the project document: adding, replacing and
// removing devices by index (with everything that names them: the site
// tree, the groups, the chart views and the web records), enabling and
// disabling a device, the display-duration limits, and the refusal of
// every editing command while a device is being read.

#include "EngineTestSupport.h"

#include "datasrc/CFloxwebInfo.h"
#include "model/DevLibCodes.h"

#include "platform/ui/CCmdTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace enginetest;

class CTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override { enabled = bOn; }
    void SetText(LPCTSTR text) override { this->text = text; }
    BOOL enabled = -1;
    std::string text;
};

class DeviceCommands : public ::testing::Test, public CEngineFixture {
protected:
    // Devices A, B and C, each a primary node of one site, in the default
    // site group; B and C also form an interrogation group.
    void MakeThreeDevices()
    {
        AddSiteOfDevices({"A", "B", "C"});
        for (int d = 0; d < 3; ++d)
            doc->m_SiteArray.GetSiteAt(0)->GetDev(d)->m_nCategory = CAT_PRIMARY;
        AddGroup("Default Site", {0, 1, 2}, FALSE);
        auto* pGroup = new CGroupDataSrcObj;
        pGroup->SetName("Outfalls");
        pGroup->AddDataSrc(1, doc->GetDataSrc(1));
        pGroup->AddDataSrc(2, doc->GetDataSrc(2));
        doc->m_GroupIntrgArray.Add(pGroup);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < doc->GetDataSrcCount(); ++i)
            names.emplace_back(doc->GetDataSrc(i)->GetName());
        return names;
    }

    // The data-source index of each device node of site 0.
    std::vector<int> TreeIndexes() const
    {
        std::vector<int> indexes;
        const CKiv2_SiteObj* pSite = doc->m_SiteArray.GetSiteAt(0);
        for (int d = 0; d < pSite->GetDevCount(); ++d)
            indexes.push_back(pSite->GetDev(d)->GetDataSrcIdx());
        return indexes;
    }

    // What each member of a group names: its index and its data source's
    // name.
    static std::vector<std::string> Members(const CGroupDataSrcObj& group)
    {
        std::vector<std::string> members;
        for (int i = 0; i < group.GetNumMembers(); ++i) {
            const CBaseDataSrc* pDataSrc = group.GetMemberDataSrc(i);
            members.push_back(std::to_string(group.GetMemberID(i)) + " " +
                              (pDataSrc != nullptr ? std::string(pDataSrc->GetName()) : std::string("none")));
        }
        return members;
    }

    BOOL Command(UINT nID) { return doc->OnCmdMsg(nID, CN_COMMAND, nullptr, nullptr); }
    CTestCmdUI Update(UINT nID)
    {
        CTestCmdUI ui;
        ui.m_nID = nID;
        doc->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui;
    }
    size_t Saves() const { return Entries(log, "save ").size(); }

    // The creation step appends a device named name with a node of its own
    // at the end of site 0 and in the default site.
    void CreateAppends(const std::string& name, WORD wID)
    {
        doc->createDevice = [this, name, wID] {
            const int nIndex = doc->GetDataSrcCount();
            AddDevice(name, wID);
            AddNode(*doc->m_SiteArray.GetSiteAt(0), nIndex).m_nCategory = CAT_PRIMARY;
            doc->m_GroupArray.GetAt(0)->AddDataSrc(nIndex, doc->GetDataSrc(nIndex));
            return TRUE;
        };
    }
};

TEST_F(DeviceCommands, RemovingADeviceTakesItOutOfEveryListAndTheRestKeepTheirNames)
{
    MakeThreeDevices();
    CParmObj* pShown = doc->GetDataSrc(1)->GetParmObj(0);
    CParmObj* pKept = doc->GetDataSrc(2)->GetParmObj(0);
    auto* pView = new CQPRViewProp;
    pView->AddParm(pShown);
    pView->AddParm(pKept);
    doc->m_ViewPropArray.Add(pView);
    doc->m_SiteWebInfoArray.SetSizeEmpty(3);
    for (int i = 0; i < 3; ++i) {
        auto* pInfo = new CFloxwebInfo;
        pInfo->SetTitle(Names()[static_cast<size_t>(i)].c_str());
        doc->m_SiteWebInfoArray.SetAt(i, pInfo);
    }

    EXPECT_EQ(doc->RemoveDevice(1), 1);

    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(doc->m_StorageArray.GetSize(), 2);
    // The tree's node of B is gone and C's node names C at its new index.
    EXPECT_EQ(TreeIndexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Members(*doc->m_GroupArray.GetAt(0)), (std::vector<std::string>{"0 A", "1 C"}));
    EXPECT_EQ(Members(*doc->m_GroupIntrgArray.GetAt(0)), (std::vector<std::string>{"1 C"}));
    ASSERT_EQ(pView->GetParmCount(), 1);
    EXPECT_EQ(pView->GetParm(0), pKept);
    ASSERT_EQ(doc->m_SiteWebInfoArray.GetSize(), 2);
    EXPECT_EQ(doc->m_SiteWebInfoArray.GetAt(1)->GetTitle(), "C");
    EXPECT_EQ(Saves(), 1u);
    EXPECT_GE(IndexOf(log, "hint 7"), 0);
    // C took B's index and is selected.
    EXPECT_EQ(doc->m_nCurDevIndex, 1);
    EXPECT_FALSE(doc->m_bSetup);
    EXPECT_FALSE(shell.Showed("Fail removing dev from group."));
}

TEST_F(DeviceCommands, RemovalRefusalsAndTheDeviceSelectedAfterwards)
{
    struct Case {
        const char* what;
        int nDevices;
        int nRemove;
        BOOL supervisor;
        int result;
        std::vector<std::string> left;
        int selected;
        const char* box;
    };
    const std::vector<Case> cases = {
        {"the last of the list selects the new last", 3, 2, TRUE, 1, {"A", "B"}, 1, nullptr},
        {"the first selects the one that took its place", 3, 0, TRUE, 1, {"B", "C"}, 0, nullptr},
        {"the only device stays", 1, 0, TRUE, 0, {"A"}, 0, "Can't remove last device in the database"},
        {"an index out of range removes nothing", 2, 5, TRUE, 0, {"A", "B"}, 0, nullptr},
        {"a refused supervisor check removes nothing", 2, 1, FALSE, 0, {"A", "B"}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEngineFixture f;
        const std::vector<std::string> all = {"A", "B", "C"};
        f.AddSiteOfDevices(std::vector<std::string>(all.begin(), all.begin() + c.nDevices));
        f.AddGroup("Default Site", c.nDevices == 1 ? std::vector<int>{0} : std::vector<int>{0, 1}, FALSE);
        f.project.supervisor = c.supervisor;

        EXPECT_EQ(f.doc->RemoveDevice(c.nRemove), c.result);

        std::vector<std::string> left;
        for (int i = 0; i < f.doc->GetDataSrcCount(); ++i)
            left.emplace_back(f.doc->GetDataSrc(i)->GetName());
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(f.doc->m_nCurDevIndex, c.selected);
        EXPECT_FALSE(f.doc->m_bSetup);
        EXPECT_EQ(Entries(f.log, "save ").size(), c.result == 1 ? 1u : 0u);
        if (c.box != nullptr) {
            EXPECT_TRUE(f.shell.Showed(c.box));
        }
    }
}

TEST_F(DeviceCommands, TheRemoveCommandsAskOrChooseAndRemoveOnlyOnConsent)
{
    MakeThreeDevices();
    doc->m_nCurDevIndex = 1;
    shell.answers = {IDNO};
    Command(CQuorixDoc::kCmdRemoveDevice);
    EXPECT_TRUE(shell.Showed("Removing device 'B'"));
    EXPECT_EQ(doc->GetDataSrcCount(), 3);

    shell.answers = {IDYES};
    Command(CQuorixDoc::kCmdRemoveDevice);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));

    project.chosenDevice = -1;
    Command(CQuorixDoc::kCmdRemoveChosenDevice);
    EXPECT_GE(IndexOf(log, "choose 'A [1]' 'C [3]'"), 0);
    EXPECT_EQ(doc->GetDataSrcCount(), 2);
    project.chosenDevice = 0;
    Command(CQuorixDoc::kCmdRemoveChosenDevice);
    EXPECT_EQ(Names(), (std::vector<std::string>{"C"}));
}

TEST_F(DeviceCommands, AddSavesAnnouncesTheNewDeviceAndEndsTheSetup)
{
    MakeThreeDevices();
    CreateAppends("D", 9);
    EXPECT_EQ(doc->AddDevice(), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(Saves(), 1u);
    EXPECT_GE(IndexOf(log, "hint 6"), 0);
    EXPECT_GE(IndexOf(log, "nav 1157 3 0"), 0);
    EXPECT_FALSE(doc->m_bSetup);

    doc->createDevice = [] { return FALSE; };
    EXPECT_EQ(doc->AddDevice(), 0);
    EXPECT_EQ(Saves(), 1u);
    EXPECT_FALSE(doc->m_bSetup);
}

// The new device takes the selected one's place, index and device id; the
// tree, the groups and the file follow.
TEST_F(DeviceCommands, ReplaceGivesTheNewDeviceTheSelectedOnesPlaceAndId)
{
    MakeThreeDevices();
    doc->m_nCurDevIndex = 0;
    CreateAppends("N", 9);

    EXPECT_EQ(doc->ReplaceDevice(), 1);

    EXPECT_EQ(Names(), (std::vector<std::string>{"N", "B", "C"}));
    EXPECT_EQ(doc->GetDataSrc(0)->GetDeviceID(), 1);
    EXPECT_EQ(doc->m_StorageArray.GetSize(), 3);
    // A's node went with A; N's node moved with N.
    EXPECT_EQ(TreeIndexes(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Members(*doc->m_GroupArray.GetAt(0)), (std::vector<std::string>{"1 B", "2 C", "0 N"}));
    EXPECT_EQ(Members(*doc->m_GroupIntrgArray.GetAt(0)), (std::vector<std::string>{"1 B", "2 C"}));
    EXPECT_EQ(doc->m_nCurDevIndex, 0);
    EXPECT_FALSE(doc->m_bPauseAutoInterrogation);
    // Saved again after the move, so the file holds the final order.
    EXPECT_EQ(Entries(log, "save ").size(), 3u);
}

TEST_F(DeviceCommands, AddWithShiftHeldReplaces)
{
    MakeThreeDevices();
    doc->m_nCurDevIndex = 2;
    CreateAppends("N", 9);
    project.shiftDown = TRUE;
    Command(CQuorixDoc::kCmdAddDevice);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "N"}));
    EXPECT_EQ(doc->GetDataSrc(2)->GetDeviceID(), 3);
}

// Add runs the project setup wizard; one that adds no device leaves the
// project as it was and unsaved.
TEST_F(DeviceCommands, AWizardThatAddsNoDeviceChangesNothing)
{
    MakeThreeDevices();
    EXPECT_EQ(doc->AddDevice(), 0);
    EXPECT_EQ(doc->GetDataSrcCount(), 3);
    EXPECT_EQ(Saves(), 0u);
}

TEST_F(DeviceCommands, EnablingOrDisablingADeviceAndTheNoteQuestion)
{
    struct Case {
        const char* what;
        int answer;
        BOOL noteConfirmed;
        int result;
        bool noteOpened;
    };
    const std::vector<Case> cases = {
        {"no note", IDNO, TRUE, 1, false},
        {"a note added", IDYES, TRUE, 1, true},
        {"the note cancelled", IDYES, FALSE, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEngineFixture f;
        f.AddSiteOfDevices({"A", "B"});
        f.project.noteConfirmed = c.noteConfirmed;
        f.shell.answers = {c.answer};

        EXPECT_EQ(f.doc->ToggleDevice(1), c.result);

        EXPECT_FALSE(f.doc->GetDataSrc(1)->IsEnabled());
        EXPECT_TRUE(f.shell.Showed("Device 'B' has been disabled.  Would you like to add note to the database?"));
        EXPECT_EQ(IndexOf(f.log, "field note 'Disable device B'") >= 0, c.noteOpened);
        EXPECT_GE(IndexOf(f.log, "hint 12"), 0);
        EXPECT_GE(IndexOf(f.log, "nav 1158 1 0"), 0);
        EXPECT_GE(IndexOf(f.log, "toolbar 0"), 0);
    }
}

TEST_F(DeviceCommands, EnableDisableOfAnInvalidIndexOnlySaysSo)
{
    AddSiteOfDevices({"A"});
    EXPECT_EQ(doc->ToggleDevice(3), 0);
    EXPECT_TRUE(shell.DiagHas("Invalid device index."));
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(DeviceCommands, TheCommandsStateFollowsTheDeviceAndTheAcquisition)
{
    AddSiteOfDevices({"A"});
    EXPECT_EQ(Update(CQuorixDoc::kCmdToggleDevice).text, "&Disable Device...");
    doc->GetDataSrc(0)->SetEnabled(FALSE);
    EXPECT_EQ(Update(CQuorixDoc::kCmdToggleDevice).text, "&Enable Device...");
    EXPECT_TRUE(Update(CQuorixDoc::kCmdRemoveDevice).enabled);
    EXPECT_TRUE(Update(CQuorixDoc::kCmdAddDeviceTool).enabled);
    doc->m_bAcquiringData = TRUE;
    EXPECT_FALSE(Update(CQuorixDoc::kCmdRemoveDevice).enabled);
    EXPECT_FALSE(Update(CQuorixDoc::kCmdRemoveChosenDevice).enabled);
    EXPECT_FALSE(Update(CQuorixDoc::kCmdAddDeviceTool).enabled);
    doc->m_bAcquiringData = FALSE;
}

// Every editing command, sent while the first device is being read: each
// is refused with "System Busy." and the project is as it was.
TEST_F(DeviceCommands, EditingCommandsSentDuringAnInterrogationAreRefused)
{
    const std::vector<std::pair<const char*, UINT>> commands = {
        {"add", CQuorixDoc::kCmdAddDevice},
        {"replace", CQuorixDoc::kCmdReplaceDevice},
        {"clear data", CQuorixDoc::kCmdClearDeviceData},
        {"remove selected", CQuorixDoc::kCmdRemoveDevice},
        {"remove chosen", CQuorixDoc::kCmdRemoveChosenDevice},
        {"tree remove", CQuorixDoc::kCmdTreeRemove},
        {"tree enable/disable", CQuorixDoc::kCmdTreeEnableDisable},
        {"site setup", CQuorixDoc::kCmdSetupSite},
    };
    for (const auto& [what, nID] : commands) {
        SCOPED_TRACE(what);
        CEngineFixture f;
        f.AddSiteOfDevices({"A", "B"});
        f.AddGroup("Default Site", {0, 1}, FALSE);
        bool created = false;
        f.doc->createDevice = [&created] {
            created = true;
            return FALSE;
        };
        f.doc->m_nCurDevIndex = 0;
        f.doc->m_SelItemAddr.m_nSiteIdx = 0;
        f.doc->m_SelItemAddr.m_nDevIdx = 0;
        f.project.chosenDevice = 0;
        f.shell.answers = {IDYES, IDYES};
        CEngineDataSrc* pRead = &f.DataSrc(0);
        f.parmSrcs[0]->whileReading = [&f, nCommand = nID] {
            f.log.push_back("command");
            f.doc->OnCmdMsg(nCommand, CN_COMMAND, nullptr, nullptr);
        };

        f.doc->InterrogateDevice(0, TRUE, FALSE);

        ASSERT_GE(IndexOf(f.log, "command"), 0);
        EXPECT_FALSE(created);
        ASSERT_EQ(f.doc->GetDataSrcCount(), 2);
        EXPECT_EQ(f.doc->GetDataSrc(0), pRead);
        EXPECT_FALSE(pRead->IsDeleted());
        EXPECT_TRUE(pRead->IsEnabled());
        EXPECT_EQ(f.doc->m_SiteArray.GetSiteAt(0)->GetDevCount(), 2);
        EXPECT_TRUE(f.doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->IsEnabled());
        EXPECT_TRUE(Entries(f.log, "choose").empty());
        EXPECT_TRUE(f.shell.boxes.empty()) << f.shell.boxes.front();
        EXPECT_FALSE(f.doc->m_bSetup);
        ASSERT_FALSE(f.shell.status.empty());
        EXPECT_NE(std::find(f.shell.status.begin(), f.shell.status.end(), "System Busy."), f.shell.status.end());
    }
}

TEST_F(DeviceCommands, ClearingADevicesRecentDataAsksWhichSavesAndRefreshes)
{
    AddSiteOfDevices({"A", "B"});
    project.chosenDevice = -1;
    Command(CQuorixDoc::kCmdClearDeviceData);
    EXPECT_EQ(Saves(), 0u);
    project.chosenDevice = 1;
    Command(CQuorixDoc::kCmdClearDeviceData);
    EXPECT_EQ(Saves(), 1u);
    EXPECT_GE(IndexOf(log, "hint 1"), 0);
    EXPECT_FALSE(doc->m_bSetup);
}

// The display duration follows the data sources in order; each then gets
// a queue of duration / interval samples (10, or the smallest count when
// larger, without an interval). Bounds: 1440 and 10 samples.
TEST(DisplayDuration, IsClampedToTheQueueBoundsOfEveryDataSource)
{
    struct Case {
        const char* what;
        int nDuration;
        std::vector<int> intervals;
        int nMin;
        int expectedDuration;
        std::vector<int> queues;
    };
    const std::vector<Case> cases = {
        {"within bounds", 3600, {4, 60}, 10, 3600, {900, 60}},
        {"too many samples", 86400, {4}, 10, 5760, {1440}},
        {"too few samples", 60, {30}, 10, 300, {10}},
        {"a later device sees the earlier change", 86400, {4, 600}, 10, 6000, {1500, 10}},
        {"no interval, default count within bounds", 7200, {0}, 10, 7200, {10}},
        {"no interval, default count above the largest", 7200, {0}, 2000, 3600, {2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEngineFixture f;
        f.appSettings.Settings().GetAppProfile().m_lMaxDataBufSize = 1440;
        f.appSettings.Settings().GetAppProfile().m_lMinDataBufSize = c.nMin;
        for (size_t i = 0; i < c.intervals.size(); ++i) {
            f.AddDevice("D" + std::to_string(i), static_cast<WORD>(i + 1));
            f.doc->GetDataSrc(static_cast<int>(i))->setSampleInterval(c.intervals[i]);
        }
        f.doc->m_nDispDurationSec = c.nDuration;

        f.doc->ClampDisplayDuration();

        EXPECT_EQ(f.doc->m_nDispDurationSec, c.expectedDuration);
        std::vector<int> queues;
        for (int i = 0; i < f.doc->GetDataSrcCount(); ++i)
            queues.push_back(f.doc->GetDataSrc(i)->GetRingSize());
        EXPECT_EQ(queues, c.queues);
        EXPECT_TRUE(f.shell.boxes.empty());
    }
}

} // namespace
