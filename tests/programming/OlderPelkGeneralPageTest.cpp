// The older logger general page, which no command opens, in a sheet the
// test makes: its own link (host:port numbers, the direct-connect power-up
// box), its read of the logger, its armed settings written in order, and
// "Set Comm", which changes the logger's protocol at its power-up.

#include "PelkProgSheetTestSupport.h"
#include "PowerUpBoxClicker.h"

#include "comm/CCommConnection.h"
#include "programming/older/CPelkProgPage1.h"
#include "settings/ui/PortSettingsEditor.h"
#include "tests/programming/BoxButtonPresser.h"

#include <algorithm>

namespace progsheettest {
namespace {

class OlderPelkGeneralPageTest : public PelkProgSheetTest {
protected:
    void RunPageSheet(CPelkProgPage1& page, std::function<void(CPropertySheet&)> action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            action(static_cast<CPropertySheet&>(window));
            if (window.GetSafeHwnd() != nullptr)
                CUserInput::CloseWindow(window);
        });
        CPropertySheet sheet("Older Pelk setup");
        sheet.AddPage(&page);
        sheet.DoModal();
    }

    static int KindItem(CPelkProgPage1& page, bool bTcp)
    {
        auto* pKinds = static_cast<CComboBox*>(page.GetDlgItem(CPelkProgPage1::IDC_CONNECTION));
        for (int i = 0; i < pKinds->GetCount(); ++i) {
            const int nType = static_cast<int>(pKinds->GetItemData(i));
            if (bTcp ? IsTcpConnType(nType) != FALSE : nType == 0)
                return i;
        }
        return -1;
    }

    // Connects with the direct kind on the simulator's port: the page
    // asks for the power-up banner, and the user presses "Proceed".
    // The page has no port list: the user picks the simulator's port in
    // the port settings dialog, which this editor plays.
    class SimPortEditor : public CPortSettingsEditor {
    public:
        BOOL EditPortSettings(CCommPortInfo& portInfo, CWnd*) override
        {
            portInfo.SetPortIndex(kComNumber - 1);
            return TRUE;
        }
    };

    static void ChooseDirectLink(CPelkProgPage1& page, int nAddr)
    {
        SimPortEditor editor;
        SetPortSettingsEditor(&editor);
        CUserInput::Press(page, CPelkProgPage1::IDC_PORT_SETTINGS);
        SetPortSettingsEditor(nullptr);
        EXPECT_NE(std::string(page.m_strPortDesc.GetString()).find("COM74"), std::string::npos);
        CUserInput::Choose(page, CPelkProgPage1::IDC_CONNECTION, KindItem(page, false));
        CUserInput::Type(page, CPelkProgPage1::IDC_LOGGER_ADDR, std::to_string(nAddr).c_str());
    }

    void ConnectDirect(CPelkProgPage1& page, int nAddr)
    {
        ChooseDirectLink(page, nAddr);
        BoxButtonPresser proceed("Set Pelk Protocol", "Proceed");
        CUserInput::Press(page, CPelkProgPage1::IDC_CONNECT);
        EXPECT_EQ(proceed.Presses(), 1) << "the power-up box was shown";
    }

    // Disconnects; the page then waits for the logger to restart in its
    // own protocol, which the user gives up.
    static void DisconnectDirect(CPelkProgPage1& page)
    {
        BoxButtonPresser cancel("Reset Pelk", "Cancel");
        CUserInput::Press(page, CPelkProgPage1::IDC_CONNECT);
        EXPECT_EQ(cancel.Presses(), 1);
        EXPECT_FALSE(page.IsConnected());
    }
};

// Connect takes the number: "host:port" splits, a host alone or a port
// that is no TCP port keeps the hop's port. Nothing listens on port 1 of this host, so the open fails
// at once.
TEST_F(OlderPelkGeneralPageTest, ATcpNumberGivesTheHopItsHostAndPort)
{
    struct Case {
        const char* typed;
        const char* number;
        int nPort;
    };
    const Case cases[] = {
        {"127.0.0.1:1", "127.0.0.1", 1},
        {"127.0.0.1", "127.0.0.1", 1},
        {":2", ":2", 1},
        // What is not wholly a port from 1 to 65535 leaves the hop's own.
        {"127.0.0.1:abc", "127.0.0.1", 1},
        {"127.0.0.1:0", "127.0.0.1", 1},
        {"127.0.0.1:99999", "127.0.0.1", 1},
        {"127.0.0.1:80x", "127.0.0.1", 1},
    };
    CPelkProgPage1 page;
    RunPageSheet(page, [&](CPropertySheet&) {
        const int nTcp = KindItem(page, true);
        ASSERT_GE(nTcp, 0);
        CUserInput::Choose(page, CPelkProgPage1::IDC_CONNECTION, nTcp);
        EXPECT_FALSE(page.GetDlgItem(CPelkProgPage1::IDC_PROTOCOL)->IsWindowVisible());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            responder.ClearMessageBoxes();
            CUserInput::Type(page, CPelkProgPage1::IDC_NUMBER, c.typed);
            CUserInput::Press(page, CPelkProgPage1::IDC_CONNECT);
            EXPECT_FALSE(page.IsConnected());
            const CCommConnection* pHop = page.GetCommOption().GetConnection(0);
            EXPECT_EQ(std::string(pHop->GetNumber().GetString()), c.number);
            EXPECT_EQ(pHop->GetIPPort(), c.nPort);
            EXPECT_EQ(Messages(), std::vector<std::string>{"Fail established communication."});
        }
        CUserInput::Choose(page, CPelkProgPage1::IDC_CONNECTION, KindItem(page, false));
        EXPECT_TRUE(page.GetDlgItem(CPelkProgPage1::IDC_PROTOCOL)->IsWindowVisible());
    });
}

TEST_F(OlderPelkGeneralPageTest, ConnectReadsTheLoggerAndApplyWritesTheArmedSettingsInOrder)
{
    StartLogger({"--device", "addr=2,model=612"});
    GetAppProfile().m_strTimeFormat = "%m/%d/%y %H:%M:%S";
    CPelkProgPage1 page;
    RunPageSheet(page, [&](CPropertySheet& sheet) {
        ConnectDirect(page, 0);
        ASSERT_TRUE(page.IsConnected()) << ::testing::PrintToString(Messages());
        EXPECT_EQ(page.m_nLoggerAddr, 2) << "the logger that answered";
        EXPECT_EQ(std::string(page.m_strDeviceID.GetString()), "612");
        EXPECT_EQ(page.m_strDeviceTime.GetLength(), 17) << page.m_strDeviceTime.GetString();
        EXPECT_EQ(page.m_nLogIntv, 15) << "900 s";
        EXPECT_EQ(page.m_nSampleIntv, 5);
        EXPECT_FALSE(page.GetDlgItem(CPelkProgPage1::IDC_LOGGER_ADDR)->IsWindowEnabled());
        EXPECT_TRUE(page.GetDlgItem(CPelkProgPage1::IDC_SET_LOG_INTV)->IsWindowEnabled());

        CUserInput::SetCheck(page, CPelkProgPage1::IDC_SET_LOG_INTV, BST_CHECKED);
        CUserInput::Type(page, CPelkProgPage1::IDC_LOG_INTV, "5");
        CUserInput::SetCheck(page, CPelkProgPage1::IDC_SET_SAMPLE_INTV, BST_CHECKED);
        CUserInput::Type(page, CPelkProgPage1::IDC_SAMPLE_INTV, "2");
        CUserInput::SetCheck(page, CPelkProgPage1::IDC_ERASE, BST_CHECKED);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(page.m_bSetLogIntv + page.m_bSetSampleIntv + page.m_bErase, 0)
            << ::testing::PrintToString(Messages());
        EXPECT_TRUE(sim.HasEvent("LOGGER 43 02"));
        EXPECT_TRUE(sim.HasEvent("LOGGER 36 05"));
        EXPECT_TRUE(sim.HasEvent("OP 40 ")) << "the memory was erased";
        QApplication::processEvents();
        page.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(page.m_hWnd, "older-pelk-general.png"));
        DisconnectDirect(page);
    });
}

TEST_F(OlderPelkGeneralPageTest, AFailedLogIntervalKeepsItAndTheLaterStepsArmed)
{
    StartLogger({"--device", "addr=1", "--fault", "nak@36"});
    CPelkProgPage1 page;
    RunPageSheet(page, [&](CPropertySheet& sheet) {
        ConnectDirect(page, 1);
        ASSERT_TRUE(page.IsConnected());
        for (int nID : {CPelkProgPage1::IDC_SET_SAMPLE_INTV, CPelkProgPage1::IDC_SET_LOG_INTV,
                        CPelkProgPage1::IDC_SET_ADDR, CPelkProgPage1::IDC_ERASE})
            CUserInput::SetCheck(page, nID, BST_CHECKED);
        CUserInput::Type(page, CPelkProgPage1::IDC_NEW_ADDR, "9");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(page.m_bSetSampleIntv, 0);
        EXPECT_EQ(page.m_bSetLogIntv, 1);
        EXPECT_EQ(page.m_bSetAddr, 1);
        EXPECT_EQ(page.m_bErase, 1);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), "Fail to change log interval.");
        EXPECT_FALSE(sim.HasEvent("SETADDR")) << "the address was not changed";
        EXPECT_FALSE(sim.HasEvent("OP 40 ")) << "the memory was not erased";
        for (int nID : {CPelkProgPage1::IDC_SET_LOG_INTV, CPelkProgPage1::IDC_SET_ADDR, CPelkProgPage1::IDC_ERASE})
            CUserInput::SetCheck(page, nID, BST_UNCHECKED);
        DisconnectDirect(page);
    });
}

// "Set Comm" (hidden by the template): the box asks the user to cycle the
// power; once the logger's banner comes the page asks for the
// direct-connect protocol, then opens a channel and sends the chosen
// protocol code to the logger's address. Without a chosen protocol nothing
// happens; a user who gives up on the banner sends nothing.
TEST_F(OlderPelkGeneralPageTest, SetCommChangesTheLoggersProtocolAtItsPowerUp)
{
    struct Case {
        const char* what;
        std::vector<std::string> simArgs;
        const char* protocol; // the chosen item, or null: none
        bool bGiveUp;         // the user cancels the box
        std::vector<std::string> messages;
        const char* sent;     // the protocol command the logger saw, or null: none
    };
    const std::vector<std::string> poweredUp{"--power-up", "--device", "addr=3"};
    const Case cases[] = {
        {"the logger takes RS-485", poweredUp, "RS-485", false, {"Successfully changed device communication."},
         "OP 72 0001"},
        {"the logger takes SDI-12", poweredUp, "SDI-12", false, {"Successfully changed device communication."},
         "OP 72 0003"},
        {"the logger refuses the protocol", {"--power-up", "--device", "addr=3", "--fault", "nak@72"}, "7320", false,
         {"FAIL changing device communication."}, "OP 72 0002"},
        {"the user gives up on a logger that never powers up", {"--device", "addr=3"}, "RS-485", true, {}, nullptr},
        {"no protocol chosen", poweredUp, nullptr, false, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.Stop();
        port.reset();
        StartLogger(c.simArgs);
        responder.ClearMessageBoxes();
        CPelkProgPage1 page;
        QStringList boxTexts;
        bool bGaveUp = false;
        RunPageSheet(page, [&](CPropertySheet&) {
            ChooseDirectLink(page, 3);
            if (c.protocol != nullptr) {
                auto* pProtocols = static_cast<CComboBox*>(page.GetDlgItem(CPelkProgPage1::IDC_PROTOCOL));
                CUserInput::Choose(page, CPelkProgPage1::IDC_PROTOCOL, pProtocols->FindStringExact(-1, c.protocol));
            }
            std::unique_ptr<CPowerUpBoxClicker> user;
            if (c.bGiveUp)
                user = std::make_unique<CPowerUpBoxClicker>("Device Communication", "Cancel", [] { return true; });
            CUserInput::Press(page, CPelkProgPage1::IDC_SET_COMM);
            if (user != nullptr) {
                bGaveUp = user->Clicked();
                boxTexts = user->Texts();
            }
            EXPECT_FALSE(page.IsConnected());
            EXPECT_TRUE(page.IsWindowEnabled());
            EXPECT_TRUE(page.GetDlgItem(CPelkProgPage1::IDC_CONNECT)->IsWindowEnabled());
        });
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(bGaveUp, c.bGiveUp);
        if (c.bGiveUp) {
            EXPECT_TRUE(boxTexts.contains("Please cycle the power on the Pelk.")) << boxTexts.join('|').toStdString();
            EXPECT_TRUE(boxTexts.contains("Change device communication..."));
        }
        if (c.sent == nullptr) {
            EXPECT_EQ(sim.CountEvents("cmd=72"), 0);
            if (c.protocol == nullptr) {
                EXPECT_FALSE(sim.HasEvent("POWERUP RX")) << "the port was left alone";
            }
            continue;
        }
        EXPECT_TRUE(sim.HasEvent(c.sent));
        // The power-up exchange (the logger answers ESC "232" alone) came
        // first, then the command went to the logger's own address.
        const std::vector<std::string> events = sim.Events();
        const auto answered = std::find(events.begin(), events.end(), "POWERUP ANSWER %232");
        const auto command = std::find(events.begin(), events.end(), "RX 3 cmd=72 n=2 dst=3");
        ASSERT_NE(answered, events.end()) << ::testing::PrintToString(events);
        ASSERT_NE(command, events.end()) << ::testing::PrintToString(events);
        EXPECT_LT(answered, command);
    }
}

} // namespace
} // namespace progsheettest
