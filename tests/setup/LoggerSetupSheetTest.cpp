// The logger communication sheet played as a user would: the fields it
// shows for a chain, what Finish writes into the caller's chain and port
// settings, what Cancel and refused input leave (nothing), the cascade
// hop, and the Test Connection button against the simulated logger over
// loopback TCP.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/ui/CSetModemDlg.h"
#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/ui/CComboBox.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "setup/CKiv2_SetupLoggerSht.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/setup/ConnectionTestDialog.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QElapsedTimer>

#include <string>
#include <vector>

namespace {

using Pg = CKiv2_SetupLoggerPg;
using sheet_test::Page;
using sheet_test::Text;

constexpr DWORD kPelk7330 = 0x00100004; // cellular TCP logger
constexpr DWORD kPelk7310 = 0x00100001; // direct logger

// A chain of a TCP first hop to the logger at the address, and optionally
// a route hop with the given cascade text (a new chain holds a direct hop).
void MakeTcpChain(CCommOption& chain, int nAddr, const char* cascade = nullptr)
{
    while (chain.GetConnectionCount() > 0)
        chain.RemoveConnection(0);
    auto* pHop = new CCommConnection(CONN_CELL_TCP);
    pHop->SetNumber("10.1.2.3");
    pHop->SetIPPort(500);
    pHop->SetPortNo(nAddr);
    chain.AddConnection(pHop);
    if (cascade != nullptr) {
        auto* pRoute = new CCommConnection(CONN_PELK_ROUTE);
        pRoute->SetNumber(cascade);
        chain.AddConnection(pRoute);
    }
}

bool SameChain(const CCommOption& a, const CCommOption& b)
{
    if (a.GetConnectionCount() != b.GetConnectionCount())
        return false;
    for (int i = 0; i < a.GetConnectionCount(); ++i) {
        if (!a.GetConnection(i)->IsSame(*b.GetConnection(i)) ||
            a.GetConnection(i)->GetNumber() != b.GetConnection(i)->GetNumber())
            return false;
    }
    return true;
}

class LoggerSetupSheetTest : public sheet_test::OffscreenSheetFixture<CKorvaneTestShell> {
protected:

    // Runs the sheet over the records with the action playing the user;
    // the windows the sheet opens take the nested actions in turn.
    INT_PTR Run(CCommPortInfo& port, CCommOption& chain, DWORD dwNID, int bExisting,
                CScriptedResponder::WindowAction action, std::vector<CScriptedResponder::WindowAction> nested = {})
    {
        responder.ExpectWindow(std::move(action));
        for (CScriptedResponder::WindowAction& then : nested)
            responder.ExpectWindow(std::move(then));
        CKiv2_SetupLoggerSht sheet(&port, &chain, nullptr, 63024, 0);
        sheet.GetLoggerPage().m_dwDevNID = dwNID;
        sheet.GetLoggerPage().m_bExistingDevice = bExisting;
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }
};

TEST_F(LoggerSetupSheetTest, FinishWritesTheTypedConnectionIntoTheChain)
{
    CCommPortInfo port;
    CCommOption chain;
    MakeTcpChain(chain, 3);
    CString title;
    bool bPcPortShown = true;
    const INT_PTR nResult = Run(port, chain, kPelk7330, 1, [&](CWnd& window) {
        title = Text(Page(window), Pg::IDC_ADDRESS_LABEL);
        bPcPortShown = Page(window).GetDlgItem(Pg::IDC_PC_PORT)->IsWindowVisible() != FALSE;
        EXPECT_EQ(Text(Page(window), Pg::IDC_NUMBER), "10.1.2.3");
        EXPECT_EQ(Text(Page(window), Pg::IDC_LOGGER_ADDR), "3");
        EXPECT_EQ(Text(Page(window), Pg::IDC_IP_PORT), "500");
        quorix_test::SaveScreenshot(window.m_hWnd, "LoggerSetupSheet-tcp.png");
        CUserInput::Type(Page(window), Pg::IDC_NUMBER, "192.168.7.9");
        CUserInput::Type(Page(window), Pg::IDC_IP_PORT, "4001");
        CUserInput::Type(Page(window), Pg::IDC_LOGGER_ADDR, "12");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(title, "7330-Pelk &Address");
    EXPECT_FALSE(bPcPortShown);
    ASSERT_EQ(chain.GetConnectionCount(), 1);
    EXPECT_EQ(chain.GetConnection(0)->GetType(), CONN_CELL_TCP);
    EXPECT_EQ(chain.GetConnection(0)->GetNumber(), "192.168.7.9");
    EXPECT_EQ(chain.GetConnection(0)->GetIPPort(), 4001);
    EXPECT_EQ(chain.GetConnection(0)->GetPortNo(), 12);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// Each refused value shows its message, keeps the sheet open and leaves
// the chain exactly as it was; Cancel then ends the sheet.
TEST_F(LoggerSetupSheetTest, RefusedInputShowsItsMessageAndWritesNothing)
{
    struct Case {
        int nID;
        const char* text;
        const char* message; // a part of the message
        const char* caption; // the field the box names
    };
    const Case cases[] = {
        {Pg::IDC_LOGGER_ADDR, "253", "Please enter an integer between 0 and 252.", "7330-Pelk Address"},
        {Pg::IDC_LOGGER_ADDR, "-1", "Please enter an integer between 0 and 252.", "7330-Pelk Address"},
        {Pg::IDC_LOGGER_ADDR, "99999999999", "Please enter an integer.", "7330-Pelk Address"},
        {Pg::IDC_LOGGER_ADDR, "1e2", "Please enter an integer.", "7330-Pelk Address"},
        {Pg::IDC_IP_PORT, "0", "65535", "IP Port"},
        {Pg::IDC_IP_PORT, "65536", "65535", "IP Port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        CCommPortInfo port;
        CCommOption chain;
        MakeTcpChain(chain, 3);
        CCommOption before;
        before.Copy(chain);
        responder.ClearMessageBoxes();
        bool bStillOpen = false;
        const INT_PTR nResult = Run(port, chain, kPelk7330, 1, [&](CWnd& window) {
            CUserInput::Type(Page(window), Pg::IDC_NUMBER, "172.16.0.1");
            CUserInput::Type(window, c.nID, c.text);
            CUserInput::Press(window, ID_WIZFINISH);
            bStillOpen = window.m_hWnd != nullptr && window.m_hWnd->isVisible();
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_TRUE(bStillOpen);
        const std::vector<CString> texts = responder.MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].Find(c.message), -1) << texts[0].GetString();
        EXPECT_EQ(responder.MessageBoxes()[0].caption, c.caption);
        EXPECT_TRUE(SameChain(chain, before));
    }
}

// The route hop's text: five numbers are the cascade; a text that does not
// read as five or two numbers in range gives the defaults (relay 1 on port
// 0, no second relay) and a diagnostic line, never half of its numbers.
TEST_F(LoggerSetupSheetTest, TheCascadeTextReadsWholeOrNotAtAll)
{
    struct Case {
        const char* text;
        const char* shownAddr;
        int nShownPort;
        const char* written;
        bool bDiag;
    };
    const Case cases[] = {
        {"4 2 1 7 3", "4", 2, "4 2 1 7 3", false},
        {"3 2", "3", 2, "3 2 0 0 0", false},
        {"x", "1", 0, "1 0 0 0 0", true},
        {"4 2 1 7 3 9", "1", 0, "1 0 0 0 0", true},
        {"5 2 1 x", "1", 0, "1 0 0 0 0", true},
        {"4 9 0 0 0", "1", 0, "1 0 0 0 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        CCommPortInfo port;
        CCommOption chain;
        MakeTcpChain(chain, 3, c.text);
        shell.diag.clear();
        CString shownAddr;
        int nShownPort = -2;
        bool bChecked = false;
        const INT_PTR nResult = Run(port, chain, kPelk7330, 1, [&](CWnd& window) {
            bChecked = Page(window).IsDlgButtonChecked(Pg::IDC_CASCADE) == BST_CHECKED;
            shownAddr = Text(Page(window), Pg::IDC_CASCADE_ADDR);
            nShownPort = static_cast<CComboBox*>(Page(window).GetDlgItem(Pg::IDC_CASCADE_PORT))->GetCurSel();
            CUserInput::Press(window, ID_WIZFINISH);
        });
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_TRUE(bChecked);
        EXPECT_EQ(shownAddr, c.shownAddr);
        EXPECT_EQ(nShownPort, c.nShownPort);
        ASSERT_EQ(chain.GetConnectionCount(), 2);
        EXPECT_EQ(chain.GetConnection(1)->GetNumber(), c.written);
        EXPECT_EQ(shell.diag.find("Unreadable cascade setting") != std::string::npos, c.bDiag) << shell.diag;
    }
}

// A second relay address the cascade dialog lets through (up to 255) is
// refused at Finish.
TEST_F(LoggerSetupSheetTest, ASecondRelayAddressAbove252IsRefusedAtFinish)
{
    CCommPortInfo port;
    CCommOption chain;
    MakeTcpChain(chain, 3, "1 0 1 253 0");
    CCommOption before;
    before.Copy(chain);
    const INT_PTR nResult = Run(port, chain, kPelk7330, 1, [&](CWnd& window) {
        CUserInput::Press(window, ID_WIZFINISH);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Invalid Pelk address."});
    EXPECT_TRUE(SameChain(chain, before));
}

// Unchecking the cascade takes the route hop away and remembers its
// values; checking it again brings them back.
TEST_F(LoggerSetupSheetTest, UncheckingAndCheckingTheCascadeRestoresItsValues)
{
    CCommPortInfo port;
    CCommOption chain;
    MakeTcpChain(chain, 3, "6 3 1 9 2");
    int nHopsUnchecked = -1;
    const INT_PTR nResult = Run(port, chain, kPelk7330, 1, [&](CWnd& window) {
        auto& sheet = static_cast<CKiv2_SetupLoggerSht&>(window);
        CUserInput::SetCheck(Page(window), Pg::IDC_CASCADE, BST_UNCHECKED);
        nHopsUnchecked = sheet.GetCommOption()->GetConnectionCount();
        CUserInput::SetCheck(Page(window), Pg::IDC_CASCADE, BST_CHECKED);
        quorix_test::SaveScreenshot(window.m_hWnd, "LoggerSetupSheet-cascade.png");
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(nHopsUnchecked, 1);
    ASSERT_EQ(chain.GetConnectionCount(), 2);
    EXPECT_EQ(chain.GetConnection(1)->GetType(), CONN_PELK_ROUTE);
    EXPECT_EQ(chain.GetConnection(1)->GetNumber(), "6 3 1 9 2");
}

// The setup wizard runs one sheet after another on the same chain: a
// cascade the first logger was given must not keep the next logger's
// sheet from opening; the next logger starts from its own hop alone.
TEST_F(LoggerSetupSheetTest, EachNewLoggerStartsFromOneHop)
{
    settings.GetPersistProfile().m_nConnType = CONN_CELL_TCP;
    CCommPortInfo port;
    CCommOption chain;
    const INT_PTR nFirst = Run(port, chain, kPelk7330, 0, [&](CWnd& window) {
        CUserInput::Type(Page(window), Pg::IDC_NUMBER, "10.9.8.7");
        CUserInput::Type(Page(window), Pg::IDC_LOGGER_ADDR, "4");
        CUserInput::SetCheck(Page(window), Pg::IDC_CASCADE, BST_CHECKED);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_EQ(nFirst, ID_WIZFINISH);
    ASSERT_EQ(chain.GetConnectionCount(), 2);

    bool bPageShown = false;
    bool bCascadeChecked = true;
    const INT_PTR nSecond = Run(port, chain, kPelk7330, 0, [&](CWnd& window) {
        CWnd* pAddr = Page(window).GetDlgItem(Pg::IDC_LOGGER_ADDR);
        bPageShown = pAddr != nullptr && pAddr->IsWindowVisible();
        bCascadeChecked = Page(window).IsDlgButtonChecked(Pg::IDC_CASCADE) == BST_CHECKED;
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_TRUE(bPageShown);
    EXPECT_FALSE(bCascadeChecked);
    EXPECT_EQ(nSecond, ID_WIZFINISH);
    ASSERT_EQ(chain.GetConnectionCount(), 1);
    EXPECT_EQ(chain.GetConnection(0)->GetType(), CONN_CELL_TCP);
    EXPECT_EQ(chain.GetConnection(0)->GetNumber(), "10.9.8.7");
}

// Test Connection checks the fields, writes them into the chain and runs
// the connection test on them: the simulated logger at address 2 answers
// over loopback TCP.
TEST_F(LoggerSetupSheetTest, TestConnectionReachesTheSimulatedLoggerWithTheTypedSettings)
{
    CSimLink link;
    std::string error;
    ASSERT_TRUE(link.Start({"--tcp", "--device", "addr=2,id=502"}, error)) << error;
    CCommPortInfo simPort;
    link.FillPortInfo(simPort);
    CCommPortInfo port;
    CCommOption chain;
    MakeTcpChain(chain, 7);

    CString result;
    const INT_PTR nResult = Run(port, chain, kPelk7330, 1, [&](CWnd& window) {
        CUserInput::Type(Page(window), Pg::IDC_NUMBER, simPort.GetIPAddr());
        CUserInput::Type(Page(window), Pg::IDC_IP_PORT, std::to_string(simPort.GetIPPort()).c_str());
        CUserInput::Type(Page(window), Pg::IDC_LOGGER_ADDR, "2");
        CUserInput::Press(Page(window), Pg::IDC_TEST);
        CUserInput::Press(window, IDCANCEL);
    }, {ConnectionTestDialog(result, "LoggerSetupSheet-test-connection.png")});
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(result, "Test passed!") << shell.diag;
}

// A relay address typed after the relay's port was chosen is the one Test
// Connection routes through: the logger at address 2 sits behind port 3 of
// the relay at address 5, and nothing answers at the chain's old relay 1.
TEST_F(LoggerSetupSheetTest, TestConnectionRoutesThroughTheCascadeAddressAsTyped)
{
    CSimLink link;
    std::string error;
    ASSERT_TRUE(link.Start({"--tcp", "--device", "addr=5,id=505", "--device", "addr=2,id=502,behind=5/3"}, error))
        << error;
    CCommPortInfo simPort;
    link.FillPortInfo(simPort);
    CCommPortInfo port;
    CCommOption chain;
    MakeTcpChain(chain, 2, "1 0 0 0 0");

    CString result;
    CString routeAtTest;
    const INT_PTR nResult = Run(port, chain, kPelk7330, 1, [&](CWnd& window) {
        CUserInput::Type(Page(window), Pg::IDC_NUMBER, simPort.GetIPAddr());
        CUserInput::Type(Page(window), Pg::IDC_IP_PORT, std::to_string(simPort.GetIPPort()).c_str());
        CUserInput::Type(Page(window), Pg::IDC_LOGGER_ADDR, "2");
        CUserInput::Choose(Page(window), Pg::IDC_CASCADE_PORT, 3);
        CUserInput::Type(Page(window), Pg::IDC_CASCADE_ADDR, "5");
        CUserInput::Press(Page(window), Pg::IDC_TEST);
        routeAtTest = chain.GetConnection(1)->GetNumber();
        CUserInput::Press(window, IDCANCEL);
    }, {ConnectionTestDialog(result, "LoggerSetupSheet-test-cascade.png")});
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(routeAtTest, "5 3 0 0 0");
    EXPECT_EQ(result, "Test passed!") << shell.diag;
    EXPECT_TRUE(link.sim.HasEvent("ROUTE 5 open 3"));
}

// Customize on a modem link opens the modem dialog on the chain's modem
// settings and the typed phone number; a custom modem's strings are kept in
// the settings and the chain takes the dialog's values.
TEST_F(LoggerSetupSheetTest, CustomizeEditsTheChainsModemAndThePhoneNumber)
{
    CCommPortInfo port;
    CCommOption chain;
    chain.RemoveConnection(0);
    auto* pHop = new CCommConnection(CONN_LANDLINE_PELK);
    pHop->SetNumber("555-0100");
    pHop->SetPortNo(1);
    chain.AddConnection(pHop);
    chain.SetModemType("Hayes Compatible");
    chain.SetTimeout(60);
    CString shownPhone;
    auto modemDialog = [&](CWnd& window) {
        window.GetDlgItemText(CSetModemDlg::IDC_PHONE, shownPhone);
        auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(CSetModemDlg::IDC_MODEM));
        CUserInput::Choose(window, CSetModemDlg::IDC_MODEM, pCombo->FindStringExact(-1, "Custom"));
        CUserInput::Type(window, CSetModemDlg::IDC_INIT, "AT&F E0");
        CUserInput::Type(window, CSetModemDlg::IDC_PHONE, "555-0199");
        CUserInput::Type(window, CSetModemDlg::IDC_TIMEOUT, "90");
        CUserInput::Press(window, CSetModemDlg::IDC_PULSE);
        quorix_test::SaveScreenshot(window.m_hWnd, "LoggerSetupSheet-modem.png");
        CUserInput::Press(window, IDOK);
    };
    CString numberAfter;
    const INT_PTR nResult = Run(port, chain, 0x00100003, 1, [&](CWnd& window) {
        CUserInput::Type(Page(window), Pg::IDC_NUMBER, "555-0123");
        CUserInput::Press(Page(window), Pg::IDC_CUSTOMIZE);
        numberAfter = Text(Page(window), Pg::IDC_NUMBER);
        CUserInput::Press(window, ID_WIZFINISH);
    }, {modemDialog});
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(shownPhone, "555-0123");
    EXPECT_EQ(numberAfter, "555-0199");
    EXPECT_EQ(chain.GetModemType(), "Custom");
    EXPECT_EQ(chain.GetTimeout(), 90);
    EXPECT_EQ(chain.GetDialMode(), 1);
    EXPECT_EQ(chain.GetConnection(0)->GetNumber(), "555-0199");
    EXPECT_EQ(settings.GetAppProfile().m_strCustomModemString, "Custom\\tAT&F E0\\t\\t\\t\\t");
}

// An existing logger on a direct link keeps its address through Finish.
TEST_F(LoggerSetupSheetTest, ADirectLoggersAddressIsKeptThroughFinish)
{
    CCommPortInfo port;
    CCommOption chain;
    chain.GetConnection(0)->SetPortNo(5);
    CString shown;
    const INT_PTR nResult = Run(port, chain, kPelk7310, 1, [&](CWnd& window) {
        shown = Text(Page(window), Pg::IDC_LOGGER_ADDR);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(shown, "5");
    EXPECT_EQ(chain.GetConnection(0)->GetPortNo(), 5);
}

} // namespace
