// The project's sites and interrogation groups: a file whose members name
// data sources the project does not have, or one data source twice, opens
// with those members removed and a message that says which, every data
// source kept and the file untouched until the project is saved; after the
// site setup the navigation panel is told to select the last device; Setup
// Site is off while a report window is active.

#include "ProjectTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGroupDataSrcObj.h"
#include "platform/ui/CCmdTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using projecttest::ReadBytes;

std::vector<int> MemberIDs(const CGroupDataSrcObj& group)
{
    std::vector<int> ids;
    for (int i = 0; i < group.GetNumMembers(); ++i)
        ids.push_back(group.GetMemberID(i));
    return ids;
}

CGroupDataSrcObj* Group(const char* name, std::initializer_list<int> ids)
{
    auto* pGroup = new CGroupDataSrcObj;
    pGroup->SetName(name);
    for (int id : ids)
        pGroup->AddDataSrc(id, nullptr);
    return pGroup;
}

// Three data sources of a kind that loads in the standard mode.
void AddDataSources(CQuorixDoc& doc)
{
    for (const char* name : {"Inlet", "Weir", "Outlet"}) {
        CBaseDataSrc* pDataSrc = projecttest::NewLoadedDataSrc(1);
        ASSERT_NE(pDataSrc, nullptr);
        pDataSrc->SetName(name);
        doc.m_DataSrcArray.Add(pDataSrc);
    }
}

// The shell's side of the site setup: the dialog ends with OK, the
// navigation panel can be set up or not, and a report window may be
// active.
class CSiteSetupServices : public projecttest::CTestProjectServices {
public:
    BOOL EditDataSrcGroups(CQuorixDoc&, int nMode, CGroupDataSrcArray&, CGroupFloxwebInfoArray*) override
    {
        calls.push_back("dialog " + std::to_string(nMode));
        return TRUE;
    }
    BOOL InitNavPanel(CQuorixDoc&) override
    {
        calls.push_back("init panel");
        return panelReady;
    }
    void SendNavBarMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        calls.push_back("nav " + std::to_string(nMsg) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    }
    BOOL IsReportWindowActive() override { return reportActive; }

    std::vector<std::string> calls;
    BOOL panelReady = TRUE;
    BOOL reportActive = FALSE;
};

class CSiteSetupRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
    BOOL enabled = -1;
};

class SiteSetupTest : public projecttest::ProjectTest {
protected:
    CSiteSetupServices siteServices;
};

TEST_F(SiteSetupTest, MembersOfNoDataSourceOrRepeatedAreRemovedOnOpeningWithAMessage)
{
    {
        CQuorixDoc doc;
        projecttest::AddSite(doc, "North shore"); // a project of this generation
        AddDataSources(doc);
        doc.m_GroupArray.Add(Group("North", {0, 5}));
        doc.m_GroupArray.Add(Group("Harbour", {2, 0}));
        doc.m_GroupIntrgArray.Add(Group("Night run", {1, 1, 2}));
        doc.m_SiteWebInfoArray.SetSizeEmpty(2);
        ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    }
    const projecttest::Bytes stored = ReadBytes(ProjectPath());

    CQuorixDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()));
    EXPECT_EQ(shell.boxes,
              (std::vector<std::string>{
                  "The project's sites name data sources that it does not have, or one data source twice. These "
                  "members were removed; every data source and its data are kept:\n"
                  "'North': member 2 names data source 5, which the project does not have.\n"
                  "'Harbour': data source 0 is already in 'North'.",
                  "The project's interrogation groups name data sources that it does not have, or one data source "
                  "twice. These members were removed; every data source and its data are kept:\n"
                  "'Night run': data source 1 is already in 'Night run'."}));
    ASSERT_EQ(reopened.GetDataSrcCount(), 3);
    ASSERT_EQ(reopened.m_GroupArray.GetSize(), 2);
    EXPECT_EQ(MemberIDs(*reopened.m_GroupArray.GetAt(0)), (std::vector<int>{0}));
    EXPECT_EQ(MemberIDs(*reopened.m_GroupArray.GetAt(1)), (std::vector<int>{2}));
    EXPECT_EQ(reopened.m_GroupArray.GetAt(1)->GetMemberDataSrc(0), reopened.GetDataSrc(2));
    ASSERT_EQ(reopened.m_GroupIntrgArray.GetSize(), 1);
    EXPECT_EQ(MemberIDs(*reopened.m_GroupIntrgArray.GetAt(0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(reopened.m_SiteWebInfoArray.GetSize(), 2);
    EXPECT_EQ(ReadBytes(ProjectPath()), stored) << "opening changes nothing on disk";

    // Saved, the project opens without a word.
    ASSERT_TRUE(reopened.OnSaveDocument(ProjectPath().c_str()));
    shell.boxes.clear();
    CQuorixDoc repaired;
    ASSERT_TRUE(repaired.OnOpenDocument(ProjectPath().c_str()));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(MemberIDs(*repaired.m_GroupArray.GetAt(0)), (std::vector<int>{0}));
}

TEST_F(SiteSetupTest, AfterTheSiteSetupTheNavigationPanelSelectsTheLastDevice)
{
    const struct {
        const char* what;
        BOOL panelReady;
        BOOL reportDoc;
        std::vector<std::string> calls;
        bool failureSaid;
    } cases[] = {
        {"panel set up", TRUE, FALSE, {"dialog 0", "init panel", "nav 1157 2 0"}, false},
        {"panel not set up", FALSE, FALSE, {"dialog 0", "init panel"}, true},
        {"the project of a report", TRUE, TRUE, {"dialog 0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        siteServices.calls.clear();
        siteServices.panelReady = c.panelReady;
        shell.diag.clear();
        CQuorixDoc doc;
        AddDataSources(doc);
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        doc.m_bReportDoc = c.reportDoc;
        doc.SetPathName(ProjectPath().c_str(), FALSE);
        doc.OnCmdMsg(CQuorixDoc::kCmdSetupSite, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(siteServices.calls, c.calls);
        EXPECT_EQ(shell.DiagHas("Fail initializing NavPanel."), c.failureSaid) << shell.diag;
    }

    // Without devices there is none to select.
    siteServices.calls.clear();
    siteServices.panelReady = TRUE;
    CQuorixDoc empty;
    empty.SetPathName(ProjectPath().c_str(), FALSE);
    empty.OnCmdMsg(CQuorixDoc::kCmdSetupSite, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(siteServices.calls, (std::vector<std::string>{"dialog 0", "init panel"}));

    // The interrogation groups leave the panel alone.
    siteServices.calls.clear();
    CQuorixDoc doc;
    doc.SetPathName(ProjectPath().c_str(), FALSE);
    doc.OnCmdMsg(CQuorixDoc::kCmdSetupGroupInterrogation, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(siteServices.calls, (std::vector<std::string>{"dialog 1"}));
}

TEST_F(SiteSetupTest, SetupSiteIsOffWhileAReportWindowIsActive)
{
    CQuorixDoc doc;
    for (BOOL reportActive : {FALSE, TRUE}) {
        SCOPED_TRACE(reportActive);
        siteServices.reportActive = reportActive;
        CSiteSetupRecordingCmdUI ui;
        ui.m_nID = CQuorixDoc::kCmdSetupSite;
        ui.DoUpdate(&doc, FALSE);
        EXPECT_EQ(ui.enabled, !reportActive);
    }
}

} // namespace
