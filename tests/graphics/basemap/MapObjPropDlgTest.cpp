// The map object property dialog, run modally through the scripted
// responder with the program's own template: where its lists open, what
// OK hands back, and the keys that do and do not close it.

#include "graphics/basemap/CMapObjPropDlg.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MapObjPropDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A dialog with three devices (numbers 10, 11 and 12) and two views.
    static void Fill(CMapObjPropDlg& dlg, bool bDevices = true, bool bViews = true)
    {
        if (bDevices) {
            dlg.m_saDataSrcNames = {"Weir (10)", "Bridge (11)", "Lake (12)"};
            dlg.m_dwaDataSrcNums = {10, 11, 12};
        }
        if (bViews)
            dlg.m_saCustViewNames = {"Overview", "Levels"};
    }

    // Runs the dialog; the action sees it open and must close it.
    static INT_PTR Run(CMapObjPropDlg& dlg, const std::function<void(CWnd&)>& action)
    {
        CScriptedResponder responder;
        responder.ExpectWindow(action);
        return dlg.DoModal();
    }
};

} // namespace

TEST_F(MapObjPropDlgTest, TheDeviceListOpensOnTheLinkedDevice)
{
    struct Case {
        int nLinked;
        int nOpenedOn;
        int nResult;
    };
    // An unlinked object, or one linked to a device no longer there,
    // opens on the first entry.
    for (const Case& c : {Case{12, 2, 12}, Case{11, 1, 11}, Case{-1, 0, 10}, Case{40, 0, 10}}) {
        SCOPED_TRACE(c.nLinked);
        CMapObjPropDlg dlg;
        Fill(dlg);
        dlg.m_nDataSrc = c.nLinked;
        dlg.m_nLeftAction = 2;
        int nOpenedOn = -2;
        EXPECT_EQ(Run(dlg,
                      [&](CWnd& window) {
                          nOpenedOn = static_cast<CMapObjPropDlg&>(window).GetDataSrcList().GetCurSel();
                          CUserInput::Press(window, CMapObjPropDlg::IDC_OK_BUTTON);
                      }),
                  IDOK);
        EXPECT_EQ(nOpenedOn, c.nOpenedOn);
        EXPECT_EQ(dlg.m_nDataSrc, c.nResult);
    }
}

TEST_F(MapObjPropDlgTest, OkHandsBackTheChosenLinks)
{
    CMapObjPropDlg dlg;
    Fill(dlg);
    dlg.m_nDataSrc = 10;
    dlg.m_nCustView = -1;
    dlg.m_nLeftAction = 0;
    dlg.m_strReportLink = "old.qrp";
    int nViewOpenedOn = -2;
    EXPECT_EQ(Run(dlg,
                  [&](CWnd& window) {
                      nViewOpenedOn = static_cast<CMapObjPropDlg&>(window).GetCustViewList().GetCurSel();
                      CUserInput::Choose(window, CMapObjPropDlg::IDC_DATA_SOURCE, 1);
                      CUserInput::Choose(window, CMapObjPropDlg::IDC_CUSTOM_VIEW, 1);
                      CUserInput::SetCheck(window, CMapObjPropDlg::IDC_ACTION_INTERROGATE, BST_CHECKED);
                      CUserInput::Type(window, CMapObjPropDlg::IDC_REPORT_LINK, "/reports/MapView/bridge.qrp");
                      CString label;
                      window.GetDlgItemText(CMapObjPropDlg::IDC_ACTION_EDIT, label);
                      EXPECT_EQ(label, CString("Edit"));
                      quorix_test::SaveScreenshot(window.m_hWnd, "map-object-property-dialog.png");
                      CUserInput::Press(window, CMapObjPropDlg::IDC_OK_BUTTON);
                  }),
              IDOK);
    EXPECT_EQ(nViewOpenedOn, 0);
    EXPECT_EQ(dlg.m_nDataSrc, 11);
    EXPECT_EQ(dlg.m_nCustView, 1);
    EXPECT_EQ(dlg.m_nLeftAction, 1);
    EXPECT_EQ(dlg.m_strReportLink, CString("/reports/MapView/bridge.qrp"));
}

TEST_F(MapObjPropDlgTest, EmptyListsAndAnUnknownActionGiveNoneOnOk)
{
    struct Case {
        const char* what;
        bool bDevices;
        bool bViews;
        int nAction;
        int nView;
        int nSource;
        int nViewResult;
        int nActionResult;
    };
    const Case cases[] = {
        {"no devices", false, true, 3, 1, -1, 1, 3},
        {"no views", true, false, 2, 1, 10, -1, 2},
        {"action out of range", true, true, 7, 0, 10, 0, -1},
        {"view the list lacks", true, true, 1, 5, 10, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapObjPropDlg dlg;
        Fill(dlg, c.bDevices, c.bViews);
        dlg.m_nLeftAction = c.nAction;
        dlg.m_nCustView = c.nView;
        EXPECT_EQ(Run(dlg, [](CWnd& window) { CUserInput::Press(window, CMapObjPropDlg::IDC_OK_BUTTON); }), IDOK);
        EXPECT_EQ(dlg.m_nDataSrc, c.nSource);
        EXPECT_EQ(dlg.m_nCustView, c.nViewResult);
        EXPECT_EQ(dlg.m_nLeftAction, c.nActionResult);
    }
}

TEST_F(MapObjPropDlgTest, EscapeAndTheCloseBoxDoNothingEnterConfirms)
{
    CMapObjPropDlg dlg;
    Fill(dlg);
    dlg.m_nDataSrc = 11;
    dlg.m_nLeftAction = 2;
    EXPECT_EQ(Run(dlg,
                  [](CWnd& window) {
                      CUserInput::PressEscape(window);
                      CUserInput::CloseWindow(window);
                      EXPECT_TRUE(window.IsWindowVisible());
                      CUserInput::PressEnter(window);
                  }),
              IDOK);
    EXPECT_EQ(dlg.m_nDataSrc, 11);

    CMapObjPropDlg cancelled;
    Fill(cancelled);
    cancelled.m_nDataSrc = 12;
    cancelled.m_strReportLink = "keep.qrp";
    EXPECT_EQ(Run(cancelled,
                  [](CWnd& window) {
                      CUserInput::Choose(window, CMapObjPropDlg::IDC_DATA_SOURCE, 0);
                      CUserInput::Type(window, CMapObjPropDlg::IDC_REPORT_LINK, "other.qrp");
                      CUserInput::Press(window, CMapObjPropDlg::IDC_CANCEL_BUTTON);
                  }),
              IDCANCEL);
    EXPECT_EQ(cancelled.m_nDataSrc, 12);
    EXPECT_EQ(cancelled.m_strReportLink, CString("keep.qrp"));
}

TEST_F(MapObjPropDlgTest, BrowsingPutsTheChosenReportIntoTheLink)
{
    CMapObjPropDlg dlg;
    Fill(dlg);
    dlg.m_strReportFolder = "/projects/river/Reports/MapView/";
    dlg.m_strReportLink = "old.qrp";
    CString title;
    CString folder;
    CString filter;
    CScriptedResponder responder;
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        auto& files = static_cast<CFileDialog&>(dialog);
        title = files.m_ofn.lpstrTitle != nullptr ? files.m_ofn.lpstrTitle : "";
        folder = files.m_ofn.lpstrInitialDir != nullptr ? files.m_ofn.lpstrInitialDir : "";
        filter = files.GetFilter();
        files.SetChosenPaths({"/projects/river/Reports/MapView/weir.qrp"});
        return IDOK;
    });
    responder.ExpectWindow([](CWnd& window) {
        static_cast<CMapObjPropDlg&>(window).GetReportEdit().OnBrowse();
        CUserInput::Press(window, CMapObjPropDlg::IDC_OK_BUTTON);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(title, CString("Map Object Report Link"));
    EXPECT_EQ(folder, CString("/projects/river/Reports/MapView/"));
    EXPECT_NE(filter.Find("*.qrp"), -1);
    EXPECT_EQ(dlg.m_strReportLink, CString("/projects/river/Reports/MapView/weir.qrp"));
}
