// The cascading-logger dialog: its address range, the port left unchosen,
// and the keys that must not end it.

#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/CMultiPelkDlg.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

class MultiPelkDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    }
    CScriptedResponder responder;
};

TEST_F(MultiPelkDlgTest, AnAddressAbove255IsRefusedAnd255Accepted)
{
    bool bOpenAfterKeys = false;
    bool bOpenAfter256 = false;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::SetCheck(window, CMultiPelkDlg::IDC_ENABLE, BST_CHECKED);
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        bOpenAfterKeys = window.m_hWnd != nullptr && window.m_hWnd->isVisible();
        CUserInput::Type(window, CMultiPelkDlg::IDC_ADDRESS, "256");
        CUserInput::Press(window, CMultiPelkDlg::IDC_OK);
        bOpenAfter256 = window.m_hWnd != nullptr && window.m_hWnd->isVisible();
        CUserInput::Type(window, CMultiPelkDlg::IDC_ADDRESS, "255");
        quorix_test::SaveScreenshot(window.m_hWnd, "MultiPelkDlg.png");
        CUserInput::Press(window, CMultiPelkDlg::IDC_OK);
    });
    CMultiPelkDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOpenAfterKeys);
    EXPECT_TRUE(bOpenAfter256);
    EXPECT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_EQ(dlg.m_nCascadeAddr, 255);
    EXPECT_EQ(dlg.m_bCascade, 1);
    EXPECT_EQ(dlg.m_nCascadePort, -1) << "no port was chosen";
}

TEST_F(MultiPelkDlgTest, CancelKeepsTheCallersValues)
{
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Choose(window, CMultiPelkDlg::IDC_PORT, 7);
        CUserInput::Type(window, CMultiPelkDlg::IDC_ADDRESS, "9");
        CUserInput::Press(window, CMultiPelkDlg::IDC_CANCEL);
    });
    CMultiPelkDlg dlg;
    dlg.m_nCascadePort = 2;
    dlg.m_nCascadeAddr = 4;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nCascadePort, 2);
    EXPECT_EQ(dlg.m_nCascadeAddr, 4);
}

} // namespace
