// The port settings dialog, run modally through the scripted responder with
// the program's own dialog template.

#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "protocols/ui/CCommSetupDlg.h"
#include "protocols/ui/CCommSetupEditor.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int IDC_PORT = 1029;
constexpr int IDC_BAUD = 1030;
constexpr int IDC_DATA_BITS = 1032;
constexpr int IDC_STOP_BITS = 1033;
constexpr int IDC_PARITY = 1034;
constexpr int IDC_HANDSHAKE = 1037;
constexpr int kAllLists[] = {IDC_PORT, IDC_BAUD, IDC_DATA_BITS, IDC_STOP_BITS, IDC_PARITY, IDC_HANDSHAKE};

CComboBox& ComboOf(CWnd& window, int nID)
{
    return *static_cast<CComboBox*>(window.GetDlgItem(nID));
}

// The text selected in a list, or "<none>".
CString SelectedText(CWnd& window, int nID)
{
    CComboBox& combo = ComboOf(window, nID);
    if (combo.GetCurSel() < 0)
        return "<none>";
    CString text;
    combo.GetLBText(combo.GetCurSel(), text);
    return text;
}

class CommSetupDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Runs the dialog on the settings; the action works on the open window
    // and must close it.
    INT_PTR Run(CCommPortInfo& settings, const std::function<void(CWnd&)>& action)
    {
        CScriptedResponder responder;
        responder.ExpectWindow(action);
        CCommSetupDlg dlg;
        dlg.m_PortInfo.Copy(settings);
        const INT_PTR nResult = dlg.DoModal();
        if (nResult == IDOK)
            settings.Copy(dlg.m_PortInfo);
        return nResult;
    }
};

void SetCom3At19200Even(CCommPortInfo& settings)
{
    settings.SetPortIndex(2);
    settings.SetBaudRate(19200);
    settings.SetDataBits(8);
    settings.SetStopBits(1);
    settings.SetParity('E');
    settings.SetHandshake(HANDSHAKE_RTSCTS);
}

} // namespace

TEST_F(CommSetupDlgTest, OpensWithEachSettingSelectedAndTheFullLists)
{
    CCommPortInfo settings;
    SetCom3At19200Even(settings);
    const INT_PTR nResult = Run(settings, [](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_EQ(caption, "COM Port Setting ");
        EXPECT_EQ(SelectedText(window, IDC_PORT), "COM3");
        EXPECT_EQ(SelectedText(window, IDC_BAUD), "19200");
        EXPECT_EQ(SelectedText(window, IDC_DATA_BITS), "8");
        EXPECT_EQ(SelectedText(window, IDC_STOP_BITS), "1");
        EXPECT_EQ(SelectedText(window, IDC_PARITY), "Even");
        EXPECT_EQ(SelectedText(window, IDC_HANDSHAKE), "RTS/CTS");

        struct ListShape {
            int nID;
            int nCount;
            const char* first;
            const char* last;
        };
        for (const ListShape& list : {ListShape{IDC_PORT, 80, "COM1", "COM80"},
                                      ListShape{IDC_BAUD, 9, "1200", "115.2K"}, ListShape{IDC_DATA_BITS, 2, "7", "8"},
                                      ListShape{IDC_STOP_BITS, 2, "1", "2"}, ListShape{IDC_PARITY, 3, "None", "Even"},
                                      ListShape{IDC_HANDSHAKE, 4, "None", "BOTH"}}) {
            CComboBox& combo = ComboOf(window, list.nID);
            ASSERT_EQ(combo.GetCount(), list.nCount) << list.nID;
            CString first;
            CString last;
            combo.GetLBText(0, first);
            combo.GetLBText(list.nCount - 1, last);
            EXPECT_EQ(first, list.first) << list.nID;
            EXPECT_EQ(last, list.last) << list.nID;
        }
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "comm-setup-dialog.png"));
        CUserInput::Press(window, 1000);
    });
    EXPECT_EQ(nResult, IDCANCEL);
}

TEST_F(CommSetupDlgTest, OkStoresTheValueOfEachChosenEntry)
{
    CCommPortInfo settings;
    settings.SetDefaultsDiag(0);
    const INT_PTR nResult = Run(settings, [](CWnd& window) {
        CUserInput::Choose(window, IDC_PORT, 79);
        CUserInput::Choose(window, IDC_BAUD, 8);
        CUserInput::Choose(window, IDC_DATA_BITS, 0);
        CUserInput::Choose(window, IDC_STOP_BITS, 1);
        CUserInput::Choose(window, IDC_PARITY, 1);
        CUserInput::Choose(window, IDC_HANDSHAKE, 3);
        CUserInput::Press(window, 977);
    });
    ASSERT_EQ(nResult, IDOK);
    EXPECT_EQ(settings.GetPortIndex(), 79);
    EXPECT_EQ(settings.GetBaudRate(), 115200);
    EXPECT_EQ(settings.GetDataBits(), 7);
    EXPECT_EQ(settings.GetStopBits(), 2);
    EXPECT_EQ(settings.GetParity(), 'O');
    EXPECT_EQ(settings.GetHandshake(), HANDSHAKE_BOTH);
}

TEST_F(CommSetupDlgTest, CancelAfterChangingEveryListLeavesTheSettings)
{
    CCommPortInfo settings;
    SetCom3At19200Even(settings);
    CCommPortInfo before;
    SetCom3At19200Even(before);
    const INT_PTR nResult = Run(settings, [](CWnd& window) {
        for (int nID : kAllLists)
            CUserInput::Choose(window, nID, 0);
        CUserInput::Press(window, 1000);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_TRUE(settings.IsSame(before));
}

TEST_F(CommSetupDlgTest, EnterEscapeAndTheCloseBoxLeaveTheDialogOpen)
{
    CCommPortInfo settings;
    SetCom3At19200Even(settings);
    const INT_PTR nResult = Run(settings, [](CWnd& window) {
        CUserInput::Choose(window, IDC_BAUD, 0);
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        CUserInput::CloseWindow(window);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Press(window, 1000);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(settings.GetBaudRate(), 19200);
}

TEST_F(CommSetupDlgTest, SettingsOutsideTheirListsOpenUnselectedAndSurviveOk)
{
    CCommPortInfo settings;
    SetCom3At19200Even(settings);
    settings.SetPortIndex(120);
    settings.SetBaudRate(300);
    settings.SetDataBits(6);
    settings.SetStopBits(3);
    settings.SetParity('M');
    settings.SetHandshake(9);
    CCommPortInfo before;
    before.Copy(settings);
    const INT_PTR nResult = Run(settings, [](CWnd& window) {
        for (int nID : kAllLists)
            EXPECT_EQ(SelectedText(window, nID), "<none>") << nID;
        CUserInput::Press(window, 977);
    });
    ASSERT_EQ(nResult, IDOK);
    EXPECT_TRUE(settings.IsSame(before));
}

TEST_F(CommSetupDlgTest, FillComboFromListReplacesTheContentUpToTheNullEntry)
{
    CScriptedResponder responder;
    responder.ExpectWindow([](CWnd& window) {
        CComboBox& combo = ComboOf(window, IDC_PARITY);
        const LPCTSTR list[] = {"alpha", "beta", nullptr, "never"};
        CCommSetupDlg::FillComboFromList(combo, list);
        ASSERT_EQ(combo.GetCount(), 2);
        CString second;
        combo.GetLBText(1, second);
        EXPECT_EQ(second, "beta");
        CCommSetupDlg::FillPortCombo(combo);
        EXPECT_EQ(combo.GetCount(), 80);
        CUserInput::Press(window, 1000);
    });
    CCommSetupDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CommSetupDlgTest, AsTheSettingsEditorItChangesTheSettingsOnlyAfterOk)
{
    CCommSetupEditor editor;
    SetPortSettingsEditor(&editor);
    struct Case {
        int nButton;
        int nBaudAfter;
        BOOL bChanged;
    };
    for (const Case& c : {Case{1000, 19200, FALSE}, Case{977, 57600, TRUE}}) {
        CCommPortInfo settings;
        SetCom3At19200Even(settings);
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Choose(window, IDC_BAUD, 7);
            CUserInput::Press(window, c.nButton);
        });
        EXPECT_EQ(EditPortSettingsCopy(settings, nullptr), c.bChanged) << c.nButton;
        EXPECT_EQ(settings.GetBaudRate(), c.nBaudAfter) << c.nButton;
        EXPECT_EQ(settings.GetParity(), 'E') << c.nButton;
        EXPECT_TRUE(responder.MessageTexts().empty());
    }
    SetPortSettingsEditor(nullptr);
}
