// The connection page: the kinds of link and what each shows, the number
// remembered per kind, the relay route kept while the relay box is off,
// and a saved link file cut short.

#include "PelkProgSheetTestSupport.h"
#include "PowerUpBoxClicker.h"

#include "comm/CCommConnection.h"
#include "comm/ui/CSetModemDlg.h"
#include "core/ProgramPaths.h"
#include "programming/CMultiPelkDlg.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace progsheettest {
namespace {

void ChooseKind(CPelkProgConnPg& conn, int nType)
{
    auto* pCombo = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_CONNECTION));
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == nType)
            CUserInput::Choose(conn, CPelkProgConnPg::IDC_CONNECTION, i);
}

bool Shown(CWnd& page, int nID)
{
    return page.GetDlgItem(nID)->m_hWnd->isVisibleTo(page.m_hWnd);
}

TEST_F(PelkProgSheetTest, EachKindOfLinkShowsItsNumberAndSettings)
{
    struct Case {
        int type;
        bool number;
        const char* label;
        bool customize;
        bool ipPort;
        int handshake;
    };
    const Case cases[] = {
        {12, true, "Phone number", true, false, 2},
        {20, true, "IP Address", false, true, 0},
        {0, false, "", false, false, 0},
        {16, false, "", false, false, 0},
    };
    RunSheet([&](CPelkProgSheet& sheet) {
        CPelkProgConnPg& conn = sheet.GetConnPage();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            ChooseKind(conn, c.type);
            EXPECT_EQ(Shown(conn, CPelkProgConnPg::IDC_NUMBER), c.number);
            EXPECT_EQ(std::string(conn.m_strNumberLabel.GetString()), c.label);
            EXPECT_EQ(Shown(conn, CPelkProgConnPg::IDC_CUSTOMIZE), c.customize);
            EXPECT_EQ(Shown(conn, CPelkProgConnPg::IDC_IP_PORT), c.ipPort);
            EXPECT_FALSE(Shown(conn, CPelkProgConnPg::IDC_RADIO_BASE));
            EXPECT_EQ(conn.GetPortInfo().GetHandshake(), c.handshake);
        }
    });
}

TEST_F(PelkProgSheetTest, TheNumberOfEachKindComesBackAndAMissingOneIsAskedFor)
{
    RunSheet([&](CPelkProgSheet& sheet) {
        CPelkProgConnPg& conn = sheet.GetConnPage();
        ChooseKind(conn, 12);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_NUMBER, "5551234");
        ChooseKind(conn, 20);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_NUMBER, "");
        ChooseKind(conn, 12);
        EXPECT_EQ(std::string(conn.m_strNumber.GetString()), "5551234");
        ChooseKind(conn, 20);
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
        EXPECT_FALSE(conn.IsConnected());
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), "No 'IP Address' specified");
        Shot(sheet, "pelk-connection-cellular.png");
        ChooseKind(conn, 0);
    });
}

TEST_F(PelkProgSheetTest, TheRelayRouteIsKeptWhileTheRelayIsOff)
{
    RunSheet([&](CPelkProgSheet& sheet) {
        CPelkProgConnPg& conn = sheet.GetConnPage();
        CUserInput::SetCheck(conn, CPelkProgConnPg::IDC_RELAY, BST_CHECKED);
        ASSERT_EQ(conn.GetCommOption().GetConnectionCount(), 2);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_RELAY_ADDR, "3");
        CUserInput::Choose(conn, CPelkProgConnPg::IDC_RELAY_PORT, 2);
        EXPECT_EQ(std::string(conn.GetCommOption().GetConnection(1)->GetNumber().GetString()), "3 2 0 0 0");
        CUserInput::SetCheck(conn, CPelkProgConnPg::IDC_RELAY, BST_UNCHECKED);
        EXPECT_EQ(conn.GetCommOption().GetConnectionCount(), 1);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_RELAY_ADDR, "9");
        CUserInput::SetCheck(conn, CPelkProgConnPg::IDC_RELAY, BST_CHECKED);
        EXPECT_EQ(conn.m_nRelayAddr, 3);
        EXPECT_EQ(conn.m_nRelayPort, 2);
        CUserInput::SetCheck(conn, CPelkProgConnPg::IDC_RELAY, BST_UNCHECKED);
    });
}

// A link file cut short is not used: the page starts on the logger's port
// defaults and one direct hop.
TEST_F(PelkProgSheetTest, ASavedLinkFileCutShortIsNotUsed)
{
    CCommOption option;
    option.GetConnection(0)->SetType(20);
    option.GetConnection(0)->SetNumber("10.1.2.3");
    CCommPortInfo portInfo;
    portInfo.SetBaudRate(19200);
    ASSERT_TRUE(SaveDefCommOpt(portInfo, &option));
    const std::string path = MakeUsersFilePath("DefCommOpt.tmp").GetString();
    const auto size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size / 2);
    RunSheet([&](CPelkProgSheet& sheet) {
        CPelkProgConnPg& conn = sheet.GetConnPage();
        EXPECT_EQ(conn.m_nConnType, 0);
        EXPECT_EQ(conn.GetPortInfo().GetBaudRate(), 9600);
        EXPECT_EQ(conn.GetCommOption().GetConnectionCount(), 1);
    });
}

} // namespace
} // namespace progsheettest

namespace progsheettest {
namespace {

// Over TCP (the cellular kind, host and TCP port typed) and through a relay
// logger (its address and port typed), the general page reads the logger
// at the end of the link.
TEST_F(PelkProgSheetTest, TheSheetReachesTheLoggerOverTcpAndThroughARelay)
{
    struct Case {
        const char* what;
        bool tcp;
        bool relay;
    };
    for (const Case& c : {Case{"TCP", true, false}, Case{"relay", false, true}}) {
        SCOPED_TRACE(c.what);
        sim.Stop();
        port.reset();
        std::vector<std::string> args{"--device", "addr=1,model=612,id=11"};
        if (c.relay)
            args.insert(args.end(), {"--device", "addr=7,model=612,id=77,behind=1/2"});
        if (c.tcp) {
            args.insert(args.begin(), "--tcp");
            std::string error;
            args.insert(args.begin(), {"--latency", "1"});
            ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py", args, error)) << error;
        } else {
            StartLogger(args);
        }
        std::string model;
        RunSheet([&](CPelkProgSheet& sheet) {
            CPelkProgConnPg& conn = sheet.GetConnPage();
            if (c.tcp) {
                ChooseKind(conn, 20);
                CUserInput::Type(conn, CPelkProgConnPg::IDC_NUMBER, "127.0.0.1");
                CUserInput::Type(conn, CPelkProgConnPg::IDC_IP_PORT, std::to_string(sim.TcpPort()).c_str());
                CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, "1");
                CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
            } else {
                ChooseKind(conn, 0);
                CUserInput::SetCheck(conn, CPelkProgConnPg::IDC_RELAY, BST_CHECKED);
                CUserInput::Type(conn, CPelkProgConnPg::IDC_RELAY_ADDR, "1");
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_RELAY_PORT, 2);
                Connect(sheet, 7);
            }
            ASSERT_TRUE(conn.IsConnected()) << ::testing::PrintToString(Messages());
            auto* pGen = Activate<CPelkProgGenPg>(sheet);
            ASSERT_NE(pGen, nullptr);
            model = pGen->m_strModel.GetString();
            Shot(sheet, c.tcp ? "pelk-sheet-general-tcp.png" : "pelk-sheet-general-relay.png");
        });
        EXPECT_EQ(model, "612");
        EXPECT_TRUE(sim.HasEvent(c.relay ? "RX 7 cmd=1" : "RX 1 cmd=1"));
        if (c.relay) {
            EXPECT_TRUE(sim.HasEvent("ROUTE 1 open 2"));
        }
    }
}

} // namespace
} // namespace progsheettest

namespace progsheettest {
namespace {

// The power-up dialogues: the hidden "Set 7345 Modem as 7340 Base" opens
// the port, waits for the powered-up logger's banner and model, asks for
// the base radio's protocol and tells the user once the modem answers; the
// user may give up waiting; a port that does not open is named. Setting
// the direct protocol (which no control of this page runs) asks with ESC
// "232", and its "Proceed" ends the wait with success.
TEST_F(PelkProgSheetTest, ThePowerUpDialoguesTalkToTheLoggerAsItPowersUp)
{
    const char* kDone = "The 7345 has been temporarily programmed to act as a 7340 base radio.  To return to the 7345 "
                        "settings, cycle the power on the Pelk.";
    const char* kBaseCaption = "Set 7340 Base";
    const char* kDirectCaption = "Set Pelk Protocol";
    const auto pressRadioBase = [](CPelkProgConnPg& conn) {
        CUserInput::Press(conn, CPelkProgConnPg::IDC_RADIO_BASE);
        return -1; // the button's result shows only in its messages
    };
    const auto setDirect = [](CPelkProgConnPg& conn) { return static_cast<int>(conn.SetDirectProtocol()); };
    struct Case {
        const char* what;
        std::function<int(CPelkProgConnPg&)> run;
        std::vector<std::string> simArgs;
        const char* caption;   // of the box whose button the user clicks, or null
        const char* button;    // that button's text
        std::vector<std::string> boxTexts;
        bool portGone;
        int result;            // -1: not checked
        std::vector<std::string> messages; // "PORT" stands for the open failure
        const char* answer;    // the logger's answer event, or null: none
    };
    const Case cases[] = {
        {"the modem answers", pressRadioBase, {}, nullptr, nullptr, {}, false, -1, {kDone}, "ANSWER %7345%232"},
        {"the user gives up on a silent logger", pressRadioBase, {"--silent"}, kBaseCaption, "Cancel",
         {"Setting the 7345 modem to act as 7340 base radio...", "Please cycle the power on the Pelk."}, false, -1, {},
         nullptr},
        {"the port is gone", pressRadioBase, {}, nullptr, nullptr, {}, true, -1, {"PORT"}, nullptr},
        {"the direct protocol is answered", setDirect, {}, nullptr, nullptr, {}, false, TRUE, {}, "ANSWER %232"},
        {"Proceed ends the direct protocol's wait", setDirect, {"--silent"}, kDirectCaption, "Proceed",
         {"Setting the Pelk 'direct connect' protocol...", "Please cycle the power on the Pelk or press 'Proceed'."},
         false, TRUE, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.Stop();
        port.reset();
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/powerup_sim.py", c.simArgs, error))
            << error;
        port = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        responder.ClearMessageBoxes();
        CString portDesc;
        int result = -1;
        RunSheet([&](CPelkProgSheet& sheet) {
            CPelkProgConnPg& conn = sheet.GetConnPage();
            auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
            for (int i = 0; i < pPorts->GetCount(); ++i)
                if (static_cast<int>(pPorts->GetItemData(i)) == kComNumber - 1)
                    CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
            conn.GetDlgItemText(CPelkProgConnPg::IDC_PORT_DESC, portDesc);
            // The port goes after the page listed it. Its pseudo-terminal
            // is not closed for that: the number of a closed one may come
            // back at once as another test's line.
            if (c.portGone) {
                port.reset();
                port = std::make_unique<CScopedComPort>(kComNumber, "/nonexistent/quorix-tty");
            }
            std::unique_ptr<CPowerUpBoxClicker> clicker;
            if (c.caption != nullptr)
                clicker = std::make_unique<CPowerUpBoxClicker>(c.caption, c.button, [this] {
                    return sim.CountEvents("RX ") > 0; // the page has asked the logger
                });
            result = c.run(conn);
            if (clicker != nullptr) {
                EXPECT_TRUE(clicker->Clicked());
                for (const std::string& text : c.boxTexts)
                    EXPECT_TRUE(clicker->Texts().contains(QString::fromStdString(text))) << text;
            }
            EXPECT_FALSE(conn.IsConnected());
        });
        if (c.result >= 0) {
            EXPECT_EQ(result, c.result);
        }
        std::vector<std::string> expected = c.messages;
        for (std::string& text : expected)
            if (text == "PORT")
                text = "Fail opening COM port '" + std::string(portDesc.GetString()) + "'";
        EXPECT_EQ(Messages(), expected);
        if (c.answer != nullptr) {
            EXPECT_TRUE(sim.HasEvent(c.answer));
        } else {
            EXPECT_FALSE(sim.HasEvent("ANSWER"));
        }
    }
}

} // namespace
} // namespace progsheettest

namespace progsheettest {
namespace {

// The page's own dialogs: "Customize..." puts the modem dialog's number
// and time-out into the chain; ". . ." (hidden) adds a second relay logger
// to the route, through which Connect reaches the logger two relays away;
// "Timing" (hidden) opens the communication timing dialog.
TEST_F(PelkProgSheetTest, TheModemSecondRelayAndTimingDialogsOfTheConnectionPage)
{
    StartLogger({"--device", "addr=1,model=612", "--device", "addr=7,model=612,behind=1/2", "--device",
                 "addr=9,model=612,id=99,behind=7/3"});
    std::string route;
    std::string model;
    CString timingCaption;
    RunSheet([&](CPelkProgSheet& sheet) {
        CPelkProgConnPg& conn = sheet.GetConnPage();
        ChooseKind(conn, 12);
        responder.ExpectWindow([](CWnd& dlg) {
            CUserInput::Type(dlg, CSetModemDlg::IDC_PHONE, "5551234");
            CUserInput::Type(dlg, CSetModemDlg::IDC_TIMEOUT, "45");
            Shot(dlg, "pelk-conn-modem.png");
            CUserInput::Press(dlg, IDOK);
        });
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CUSTOMIZE);
        const CCommOption& chain = conn.GetCommOption();
        EXPECT_EQ(std::string(chain.GetConnection(0)->GetNumber().GetString()), "5551234");
        EXPECT_EQ(chain.GetTimeout(), 45);
        EXPECT_EQ(std::string(conn.m_strNumber.GetString()), "5551234");

        ChooseKind(conn, 0);
        CUserInput::SetCheck(conn, CPelkProgConnPg::IDC_RELAY, BST_CHECKED);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_RELAY_ADDR, "1");
        CUserInput::Choose(conn, CPelkProgConnPg::IDC_RELAY_PORT, 2);
        responder.ExpectWindow([](CWnd& dlg) {
            CUserInput::SetCheck(dlg, CMultiPelkDlg::IDC_ENABLE, BST_CHECKED);
            CUserInput::Type(dlg, CMultiPelkDlg::IDC_ADDRESS, "7");
            CUserInput::Choose(dlg, CMultiPelkDlg::IDC_PORT, 3);
            Shot(dlg, "pelk-conn-second-relay.png");
            CUserInput::Press(dlg, CMultiPelkDlg::IDC_OK);
        });
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CASCADE);
        Connect(sheet, 9);
        ASSERT_TRUE(conn.IsConnected()) << ::testing::PrintToString(Messages());
        route = conn.GetCommOption().GetConnection(1)->GetNumber().GetString();
        auto* pGen = Activate<CPelkProgGenPg>(sheet);
        ASSERT_NE(pGen, nullptr);
        model = pGen->m_strModel.GetString();

        sheet.SetActivePage(0);
        responder.ExpectWindow([&timingCaption](CWnd& dlg) {
            dlg.GetWindowText(timingCaption);
            CUserInput::Press(dlg, IDCANCEL);
        });
        CUserInput::Press(conn, CPelkProgConnPg::IDC_TIMING);
    });
    EXPECT_EQ(route, "1 2 1 7 3");
    EXPECT_EQ(model, "612");
    EXPECT_TRUE(sim.HasEvent("RX 9 cmd=1")) << "the logger two relays away was identified";
    EXPECT_EQ(timingCaption, "Communication Timing");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
}

} // namespace
} // namespace progsheettest
