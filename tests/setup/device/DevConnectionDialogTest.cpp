// The device connection dialog played as a user would over a Pelk data
// source: the logger hop that "Use Pelk" adds and Connect stores, the
// numbers remembered per connection type, the checks before Connect, and
// the timing device groups of the same source file.

#include "DeviceSheetTestSupport.h"

#include "comm/TimingDeviceGroups.h"
#include "setup/device/CDevConnectionDlg.h"
#include "setup/device/CSelectDeviceDlg.h"

#include <memory>
#include <vector>

namespace {

using ConnDlg = CDevConnectionDlg;
using devpage_test::DevicePageTest;

class DevConnectionDialogTest : public DevicePageTest {
protected:
    void SetUp() override
    {
        DevicePageTest::SetUp();
        CCommConnectionPtrArray& remembered = settings.GetAppProfile().m_CommConnections;
        remembered.DeleteAll();
        for (int i = 0; i < NumConnTypes; ++i)
            remembered.Add(new CCommConnection(i));
    }

    // A chain of the given hop types, the first with the number.
    void SetChain(const std::vector<int>& types, const char* number = "")
    {
        while (chain.GetConnectionCount() > 0)
            chain.RemoveConnection(0);
        for (int nType : types)
            chain.AddConnection(new CCommConnection(nType));
        chain.GetConnection(0)->SetNumber(number);
    }

    INT_PTR Run(CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        CString name;
        const INT_PTR nResult = RunDevConnectionDlg(dataSrc, portInfo, chain, name);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    static void ChooseType(CWnd& window, int nType)
    {
        auto* combo = dynamic_cast<CComboBox*>(window.GetDlgItem(ConnDlg::IDC_CONN_TYPE));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->GetCount(); ++i)
            if (static_cast<int>(combo->GetItemData(i)) == nType) {
                CUserInput::Choose(window, ConnDlg::IDC_CONN_TYPE, i);
                return;
            }
        FAIL() << "type " << nType << " not offered";
    }

    static bool Shown(CWnd& window, int nID)
    {
        CWnd* control = window.GetDlgItem(nID);
        return control != nullptr && control->IsWindowVisible();
    }

    CCommPortInfo portInfo;
    CCommOption chain;
};

TEST_F(DevConnectionDialogTest, UsePelkAddsTheRememberedLoggerHopAndConnectStoresIt)
{
    SetChain({CONN_DIRECT});
    settings.GetAppProfile().m_CommConnections.GetAt(ConnDlg::kLoggerHopType)->SetNumber("3 2");
    const INT_PTR nResult = Run([&](CWnd& window) {
        EXPECT_EQ(window.IsDlgButtonChecked(ConnDlg::IDC_USE_PELK), 0u);
        CUserInput::SetCheck(window, ConnDlg::IDC_USE_PELK, BST_CHECKED);
        EXPECT_EQ(sheet_test::Text(window, ConnDlg::IDC_LOGGER_ADDRESS), "3");
        EXPECT_EQ(sheet_test::Text(window, ConnDlg::IDC_LOGGER_PORT), "Port 2");
        CUserInput::Type(window, ConnDlg::IDC_LOGGER_ADDRESS, "5");
        CUserInput::Choose(window, ConnDlg::IDC_LOGGER_PORT, 4);
        quorix_test::SaveScreenshot(window.m_hWnd, "DevConnectionDlg.png");
        CUserInput::Press(window, ConnDlg::IDC_CONNECT);
    });
    EXPECT_EQ(nResult, IDOK);
    const CCommOption* stored = dataSrc.GetCommOption();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->GetConnectionCount(), 2);
    EXPECT_EQ(stored->GetConnection(1)->GetType(), ConnDlg::kLoggerHopType);
    EXPECT_EQ(stored->GetConnection(1)->GetNumber(), "5 4 0 0 0");
    EXPECT_EQ(chain.GetConnectionCount(), 2);
}

TEST_F(DevConnectionDialogTest, UncheckingUsePelkRemembersTheHopAndRemovesIt)
{
    SetChain({CONN_DIRECT, ConnDlg::kLoggerHopType});
    chain.GetConnection(1)->SetNumber("9 1 1 4 3");
    const INT_PTR nResult = Run([&](CWnd& window) {
        EXPECT_EQ(window.IsDlgButtonChecked(ConnDlg::IDC_USE_PELK), 1u);
        EXPECT_EQ(sheet_test::Text(window, ConnDlg::IDC_LOGGER_ADDRESS), "9");
        CUserInput::SetCheck(window, ConnDlg::IDC_USE_PELK, BST_UNCHECKED);
        CUserInput::Press(window, ConnDlg::IDC_CANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(settings.GetAppProfile().m_CommConnections.GetAt(ConnDlg::kLoggerHopType)->GetNumber(), "9 1 1 4 3");
}

TEST_F(DevConnectionDialogTest, EachConnectionTypeKeepsItsNumber)
{
    SetChain({CONN_LANDLINE_PELK}, "555-1234");
    const INT_PTR nResult = Run([&](CWnd& window) {
        EXPECT_EQ(sheet_test::Text(window, ConnDlg::IDC_NUMBER), "555-1234");
        ChooseType(window, CONN_CELL_TCP);
        EXPECT_EQ(sheet_test::Text(window, ConnDlg::IDC_NUMBER), "");
        // A TCP type: Customize is shown but disabled, the TCP port shown.
        EXPECT_TRUE(Shown(window, ConnDlg::IDC_CUSTOMIZE));
        EXPECT_FALSE(window.GetDlgItem(ConnDlg::IDC_CUSTOMIZE)->IsWindowEnabled());
        EXPECT_TRUE(Shown(window, ConnDlg::IDC_TCP_PORT));
        CUserInput::Type(window, ConnDlg::IDC_NUMBER, "10.0.0.7");
        ChooseType(window, CONN_LANDLINE_PELK);
        EXPECT_EQ(sheet_test::Text(window, ConnDlg::IDC_NUMBER), "555-1234");
        EXPECT_FALSE(Shown(window, ConnDlg::IDC_TCP_PORT));
        ChooseType(window, CONN_CELL_TCP);
        EXPECT_EQ(sheet_test::Text(window, ConnDlg::IDC_NUMBER), "10.0.0.7");
        CUserInput::Press(window, ConnDlg::IDC_CANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    // Cancel leaves the data source as it was.
    EXPECT_EQ(dataSrc.GetCommOption()->GetConnection(0)->GetType(), CONN_DIRECT);
}

TEST_F(DevConnectionDialogTest, ConnectNeedsTheNumberOfItsType)
{
    SetChain({CONN_LANDLINE_PELK}, "  ");
    const INT_PTR nResult = Run([&](CWnd& window) {
        const CString label = sheet_test::Text(window, ConnDlg::IDC_NUMBER_LABEL);
        CUserInput::Press(window, ConnDlg::IDC_CONNECT);
        ASSERT_EQ(responder.MessageTexts().size(), 1u);
        EXPECT_EQ(responder.MessageTexts().front(), "No '" + label + "' specified");
        CUserInput::Type(window, ConnDlg::IDC_NUMBER, " 555-9876 ");
        CUserInput::Press(window, ConnDlg::IDC_CONNECT);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(dataSrc.GetCommOption()->GetConnection(0)->GetNumber(), "555-9876");
}

TEST_F(DevConnectionDialogTest, AChainOfThreeHopsIsLeftAlone)
{
    SetChain({CONN_DIRECT, ConnDlg::kLoggerHopType, ConnDlg::kLoggerHopType});
    Run([&](CWnd& window) {
        EXPECT_EQ(window.IsDlgButtonChecked(ConnDlg::IDC_USE_PELK), 0u);
        CUserInput::SetCheck(window, ConnDlg::IDC_USE_PELK, BST_CHECKED);
        CUserInput::Press(window, ConnDlg::IDC_CANCEL);
    });
    EXPECT_EQ(chain.GetConnectionCount(), 3);
}

TEST(DevConnectionTexts, LoggerHopStrings)
{
    struct Case {
        const char* text;
        int values[5];
    };
    const Case cases[] = {
        {"3 2", {3, 2, 0, 0, 0}},      {"", {1, 0, 0, 0, 0}},         {"x", {1, 0, 0, 0, 0}},
        {"5 1 1 9 3", {5, 1, 1, 9, 3}}, {"4 6 1", {4, 6, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ConnDlg::LoggerHop hop = ConnDlg::ParseLoggerHop(c.text);
        const int got[5] = {hop.nAddress, hop.nPort, hop.nCascade, hop.nCascadeAddress, hop.nCascadePort};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], c.values[i]) << c.text << " value " << i;
    }
    ConnDlg::LoggerHop hop;
    hop.nAddress = 12;
    hop.nPort = 7;
    hop.nCascade = 1;
    EXPECT_EQ(ConnDlg::FormatLoggerHop(hop), "12 7 1 0 0");
}

struct RecordingTimingCombo {
    void ResetContent() { items.clear(); }
    int AddString(LPCTSTR text)
    {
        items.emplace_back(text, 0);
        return static_cast<int>(items.size()) - 1;
    }
    int SetItemData(int nIndex, DWORD_PTR data)
    {
        items.at(static_cast<std::size_t>(nIndex)).second = static_cast<int>(data);
        return 0;
    }
    std::vector<std::pair<CString, int>> items;
};

TEST(DevConnectionTexts, TimingDeviceGroups)
{
    EXPECT_EQ(GetTimingDeviceName(0), "_Default_");
    EXPECT_EQ(GetTimingDeviceName(1), "Korvane Orra Sensors");
    EXPECT_EQ(GetTimingDeviceName(16), "WXT510/WXT520");
    EXPECT_EQ(GetTimingDeviceName(17), "");
    EXPECT_EQ(GetTimingDeviceName(-1), "");
    RecordingTimingCombo combo;
    combo.items.emplace_back("old", 99);
    const int groups[] = {7, 17, 2, -1, 3};
    FillTimingDeviceCombo(&combo, groups);
    const std::vector<std::pair<CString, int>> expected = {{"Vaisala MAWS", 7}, {"YSI Sonde", 2}};
    EXPECT_EQ(combo.items, expected);
    FillTimingDeviceCombo<RecordingTimingCombo>(nullptr, groups);
    FillTimingDeviceCombo(&combo, nullptr);
    EXPECT_EQ(combo.items, expected);
}

TEST_F(DevConnectionDialogTest, SelectDeviceTakesTheChoiceOnOK)
{
    CSelectDeviceDlg dlg;
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::SetCheck(window, CSelectDeviceDlg::IDC_FIRST_DEVICE + 2, BST_CHECKED);
        CUserInput::Press(window, CSelectDeviceDlg::IDC_OK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nDevice, 2);
}

} // namespace
