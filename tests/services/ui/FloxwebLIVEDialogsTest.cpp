// The FloxwebLIVE dialogs driven as a user would: the account dialog, the
// post scope dialog of the repost and the hotspot link dialog.

#include "tests/core/ui/CoreUiTest.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/support/Screenshot.h"

#include "services/ui/CFloxwebLIVEDialogServices.h"
#include "services/ui/CFloxwebLinkDlg.h"
#include "services/ui/CLB700FloxwebLIVESetupDlg.h"
#include "services/ui/CWebdbPostExport.h"

#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<CString>;

class FloxwebLIVEDialogsTest : public CoreUiTest {
protected:
    void SetUp() override
    {
        CoreUiTest::SetUp();
        shell.debugObj.SetEnabled(TRUE);
    }

    // A data source named name with device id id and nParms parameters;
    // its index.
    int AddDataSrc(const char* name, WORD id, int nParms)
    {
        parmSrcs.push_back(std::make_unique<datasrctest::CTestParmSrc>(acq));
        parmSrcs.back()->SetDeviceID(id);
        auto* pDataSrc = new datasrctest::CTestDataSrc(parmSrcs.back().get());
        pDataSrc->SetName(name);
        for (int i = 0; i < nParms; ++i) {
            auto* pParm = new CParmObj;
            pParm->SetCustomText(TRUE);
            pParm->SetLongName(CString("Parm") + CString(std::to_string(i + 1).c_str()));
            pParm->SetLongUnit("m");
            pDataSrc->InsertParmObj(pParm, -1);
        }
        doc.m_DataSrcArray.Add(pDataSrc);
        return doc.GetDataSrcCount() - 1;
    }
    CKiv2_SiteObj& AddSite(const char* name)
    {
        auto* pSite = new CKiv2_SiteObj;
        pSite->SetName(name);
        doc.m_SiteArray.Add(pSite);
        return *pSite;
    }
    static CKiv_DevNode& AddNode(CKiv2_SiteObj& site, int dataSrc, const char* name)
    {
        auto* pNode = new CKiv_DevNode(0x00010001, 0);
        pNode->SetName(name);
        pNode->SetDataSrcIdx(dataSrc);
        site.AddDevNode(pNode);
        return *pNode;
    }
    static CKiv_DevNode& AddChild(CKiv_DevNode& parent, int dataSrc, const char* name)
    {
        auto* pNode = new CKiv_DevNode(0x00100105, 0);
        pNode->SetName(name);
        pNode->SetDataSrcIdx(dataSrc);
        parent.AddChild(pNode);
        return *pNode;
    }

    // Lake: the logger Inlet (data source 0, two parameters) with a sensor
    // of its own data source Probe (1) and one without; a hub with no data
    // source whose child Buoy (2) has one. River: the logger Weir (3).
    void BuildProject()
    {
        const int inlet = AddDataSrc("Inlet", 7, 2);
        const int probe = AddDataSrc("Probe", 8, 1);
        const int buoy = AddDataSrc("Buoy", 9, 1);
        const int weir = AddDataSrc("Weir", 10, 1);
        CKiv2_SiteObj& lake = AddSite("Lake");
        CKiv_DevNode& logger = AddNode(lake, inlet, "Inlet");
        AddChild(logger, probe, "Probe");
        AddChild(logger, inlet, "Depth");
        CKiv_DevNode& hub = AddNode(lake, -1, "Hub");
        AddChild(hub, buoy, "Buoy");
        AddNode(AddSite("River"), weir, "Weir");
    }

    static Texts Items(CWnd& window, int nID)
    {
        auto* combo = static_cast<CComboBox*>(window.GetDlgItem(nID));
        Texts items;
        for (int i = 0; i < combo->GetCount(); ++i) {
            CString text;
            combo->GetLBText(i, text);
            items.push_back(text);
        }
        return items;
    }

    datasrctest::CTestAcquisitionServices acq;
    std::vector<std::unique_ptr<datasrctest::CTestParmSrc>> parmSrcs;
    CQuorixDoc doc;
    CScriptedResponder responder;
};

// ---- The account dialog

TEST_F(FloxwebLIVEDialogsTest, AccountDialogClosesOnlyByItsButtons)
{
    const char* const kUUID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    CLB700FloxwebLIVESetupDlg dlg;
    dlg.m_strUserName = "lake";
    dlg.m_strPassword = "old";
    dlg.m_strProjectUUID = kUUID;
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_STREQ(TextOf(window, 2085), "lake");
        EXPECT_STREQ(TextOf(window, 2086), kUUID);
        EXPECT_NE(window.GetDlgItem(2086)->GetStyle() & ES_READONLY, 0u);
        EXPECT_NE(window.GetDlgItem(1727)->GetStyle() & ES_PASSWORD, 0u);

        CUserInput::Type(window, 2085, "lake-user");
        CUserInput::Type(window, 1727, "n&w pass");
        // A click on Enable reads every control at once.
        CUserInput::SetCheck(window, 2299, BST_CHECKED);
        EXPECT_EQ(dlg.m_bEnable, 1);
        EXPECT_STREQ(dlg.m_strUserName, "lake-user");
        ASSERT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "floxweblive-account-dialog.png"));

        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Press(window, 977);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strUserName, "lake-user");
    EXPECT_STREQ(dlg.m_strPassword, "n&w pass");
    EXPECT_STREQ(dlg.m_strProjectUUID, kUUID);
    EXPECT_EQ(dlg.m_bEnable, 1);

    CLB700FloxwebLIVESetupDlg cancelled;
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, 2085, "typed");
        CUserInput::Press(window, 1000);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_STREQ(cancelled.m_strUserName, "");
}

// ---- The post scope dialog

TEST_F(FloxwebLIVEDialogsTest, PostScopeDialogListsDevicesInTreeOrderAndChecksTheChoice)
{
    BuildProject();
    CWebdbPostExport dlg(&doc);
    dlg.m_nServiceMode = 1;
    responder.ExpectWindow([&](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_STREQ(caption, "FloxwebLIVE Post");
        EXPECT_STREQ(TextOf(window, 2875), "data points at a time (enter 0 for default)");
        EXPECT_TRUE(window.GetDlgItem(1680)->IsWindowVisible());
        // Sensors with data sources of their own come before their logger.
        EXPECT_EQ(Items(window, 1575), (Texts{"All devices", "Lake.Inlet.Probe [8]", "Lake.Inlet [7]",
                                              "Lake.Hub.Buoy [9]", "River.Weir [10]"}));
        EXPECT_EQ(Items(window, 1680), Texts{"All Parameters"});
        // The window controls wait for the second scope.
        EXPECT_FALSE(window.GetDlgItem(1575)->IsWindowEnabled());
        EXPECT_FALSE(window.GetDlgItem(2175)->IsWindowEnabled());
        CUserInput::Press(window, 1103);
        EXPECT_TRUE(window.GetDlgItem(1575)->IsWindowEnabled());
        EXPECT_TRUE(window.GetDlgItem(1694)->IsWindowEnabled());

        CUserInput::Choose(window, 1575, 2);
        EXPECT_EQ(Items(window, 1680), (Texts{"All Parameters", "Parm1 (m)", "Parm2 (m)"}));
        CUserInput::Choose(window, 1680, 2);
        ASSERT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "floxweblive-post-scope-dialog.png"));

        // The window opens at 00:00:00 today up to now: valid as it is. A
        // negative amount is refused with the dialog's own words.
        CUserInput::Type(window, 2334, "-1");
        CUserInput::Press(window, IDOK);
        EXPECT_EQ(responder.MessageTexts(), Texts{"Number of hours must be 0 or higher."});
        CUserInput::Type(window, 2334, "0");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nScope, 1);
    EXPECT_EQ(dlg.m_nAmount, 0);
    EXPECT_EQ(dlg.m_nDevice, 0);
    EXPECT_EQ(dlg.m_nParm, 1);
    EXPECT_EQ(dlg.m_From.GetHour(), 0);
    EXPECT_EQ(dlg.m_From.GetMinute(), 0);
    EXPECT_LT(dlg.m_From.GetTime(), dlg.m_To.GetTime());
}

TEST_F(FloxwebLIVEDialogsTest, PostScopeDialogRefusesAnEmptyWindowAndDefaultsToEverything)
{
    BuildProject();
    CWebdbPostExport dlg(&doc);
    dlg.m_nServiceMode = 1;
    responder.ExpectWindow([&](CWnd& window) {
        auto* from = static_cast<CDateTimeCtrl*>(window.GetDlgItem(2175));
        auto* to = static_cast<CDateTimeCtrl*>(window.GetDlgItem(1694));
        const CTime same(2011, 6, 30, 14, 0, 0);
        from->SetTime(&same);
        to->SetTime(&same);
        CUserInput::Press(window, 1103);
        CUserInput::Press(window, IDOK);
        EXPECT_EQ(responder.MessageTexts(), Texts{"'From' time must be less than 'To' time."});
        // Back to the first scope: the window is not looked at, and the
        // disabled lists still give "All devices" and "All Parameters".
        CUserInput::Press(window, 2253);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nScope, 0);
    EXPECT_EQ(dlg.m_nDevice, -1);
    EXPECT_EQ(dlg.m_nParm, -1);
}

// ---- The hotspot link dialog

TEST_F(FloxwebLIVEDialogsTest, LinkDialogOffersTargetsThePageDoesNotLinkYet)
{
    BuildProject();
    doc.m_strProjectName = "Lake District";
    const std::vector<CFloxwebLink> pageLinks = {{CFloxwebLinkDlg::kSiteLink, 0}, {CFloxwebLinkDlg::kAreaLink, 0}};

    // Editing the hotspot linked to site 0: its own site counts as linked.
    CFloxwebLinkInfo info{{CFloxwebLinkDlg::kSiteLink, 0}, &doc, &pageLinks};
    CFloxwebLinkDlg dlg(&info);
    responder.ExpectWindow([&](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_STREQ(caption, "Floxweb Site Link");
        EXPECT_STREQ(TextOf(window, 2269), "Select a Floxweb Site to link the hotspot to.");
        EXPECT_EQ(Items(window, 2270), Texts{"River"});
        ASSERT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "floxweb-link-dialog.png"));
        // OK without a choice: nothing happens.
        CUserInput::Press(window, IDOK);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Choose(window, 2270, 0);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(info.link.nTarget, 1);
    EXPECT_TRUE(shell.DiagHas("Site '0' already linked.")) << shell.diag;
    EXPECT_TRUE(responder.MessageTexts().empty());

    // The project's one area is linked already: the user is told.
    CFloxwebLinkInfo area{{CFloxwebLinkDlg::kAreaLink, 5}, &doc, &pageLinks};
    CFloxwebLinkDlg areaDlg(&area);
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, IDCANCEL); });
    EXPECT_EQ(areaDlg.DoModal(), IDCANCEL);
    EXPECT_EQ(responder.MessageTexts(), Texts{"All Floxweb areas have been linked."});
    EXPECT_EQ(area.link.nTarget, 5);
}

} // namespace
