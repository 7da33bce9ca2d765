// The radio programming sheet against the simulated logger and its radio
// (tests/sim/prog_sim.py with pelk_radio.py): its tabs and kinds of link,
// the general page's read and mode change, and the transmission page's
// key, hop table and zones as the radio receives them.

#include "programming/radio/CRadioProgSheet.h"

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/programming/BoxButtonPresser.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRadioSheetCom = 75;

class RadioProgSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        GetAppProfile().m_strTimeFormat = "%m/%d/%y %H:%M:%S";
        const CCommOption direct;
        SaveDefCommOpt(CCommPortInfo(), &direct);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A second logger of a test takes the place of the first: the old
    // port mapping goes before the new one is made.
    void StartLogger(std::vector<std::string> args)
    {
        port.reset();
        sim.Stop();
        ASSERT_TRUE(StartProgSim(sim, port, kRadioSheetCom, std::move(args)));
    }

    static void Connect(CRadioProgSheet& sheet, int nAddr)
    {
        CRadioProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i) {
            if (static_cast<int>(pPorts->GetItemData(i)) == kRadioSheetCom - 1)
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
        }
        // The direct kind (item 0), whatever link another sheet saved last.
        CUserInput::Choose(conn, CPelkProgConnPg::IDC_CONNECTION, 0);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, std::to_string(nAddr).c_str());
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
    }

    template <class T>
    static T& Activate(CRadioProgSheet& sheet, T& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
        return page;
    }

    void RunSheet(std::function<void(CRadioProgSheet&)> action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            auto& sheet = static_cast<CRadioProgSheet&>(window);
            action(sheet);
            if (sheet.GetSafeHwnd() != nullptr)
                CUserInput::Press(sheet, IDOK);
        });
        CRadioProgSheet sheet;
        sheet.DoModal();
    }

    static void Shot(CWnd& window, const char* name)
    {
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, name));
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    // The simulator's events that start with the prefix, the prefix cut.
    std::vector<std::string> EventsOf(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : sim.Events())
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(prefix.size()));
        return found;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

bool Visible(CWnd& window, int nID)
{
    CWnd* pCtrl = window.GetDlgItem(nID);
    return pCtrl != nullptr && pCtrl->m_hWnd != nullptr && pCtrl->m_hWnd->isVisible();
}

std::string Text(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text.GetString();
}

// The keystrokes of command 77 as the logger receives them, in hex: the
// spacing byte 0x0A, the characters, the escapes that leave the menu.
std::string Keys(const std::string& chars)
{
    static const char* kHex = "0123456789abcdef";
    std::string hex = "0a";
    for (unsigned char c : chars) {
        hex += kHex[c >> 4];
        hex += kHex[c & 15];
    }
    return hex;
}

const std::string kEsc3 = "\x1b\x1b\x1b";

TEST_F(RadioProgSheetTest, TheSheetShowsThreeTabsCloseAndTheFourKindsOfRadioLink)
{
    RunSheet([&](CRadioProgSheet& sheet) {
        EXPECT_EQ(std::string(sheet.GetTitle().GetString()), " Radio Setup ");
        EXPECT_FALSE(Visible(sheet, IDCANCEL));
        EXPECT_FALSE(Visible(sheet, IDHELP));
        EXPECT_EQ(Text(sheet, IDOK), "Close");
        ASSERT_EQ(sheet.GetPageCount(), 3);
        const char* captions[] = {"  Connection  ", "  General  ", "  Transmission  "};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::string(sheet.GetPage(i)->GetTabCaption().GetString()), captions[i]) << i;

        CRadioProgConnPg& conn = sheet.GetConnPage();
        auto* pKinds = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_CONNECTION));
        const std::vector<std::pair<int, std::string>> expected = {
            {0, "Pelk (Direct connect)"}, {8, "Korvane 7340 spread spectrum radio"}, {34, "Kesta80 (Direct)"},
            {38, "Kesta80R (Radio)"}};
        ASSERT_EQ(pKinds->GetCount(), static_cast<int>(expected.size()));
        for (int i = 0; i < pKinds->GetCount(); ++i) {
            CString text;
            pKinds->GetLBText(i, text);
            EXPECT_EQ(static_cast<int>(pKinds->GetItemData(i)), expected[i].first);
            EXPECT_EQ(std::string(text.GetString()), expected[i].second);
            CUserInput::Choose(conn, CPelkProgConnPg::IDC_CONNECTION, i);
            EXPECT_FALSE(Visible(conn, CPelkProgConnPg::IDC_NUMBER)) << expected[i].second;
            EXPECT_FALSE(Visible(conn, CPelkProgConnPg::IDC_CUSTOMIZE)) << expected[i].second;
        }
        for (int nID : {CPelkProgConnPg::IDC_RELAY, CPelkProgConnPg::IDC_RELAY_ADDR, CPelkProgConnPg::IDC_RELAY_PORT,
                        CPelkProgConnPg::IDC_CASCADE, CPelkProgConnPg::IDC_RADIO_BASE, CPelkProgConnPg::IDC_TIMING})
            EXPECT_FALSE(Visible(conn, nID)) << nID;
        CUserInput::Choose(conn, CPelkProgConnPg::IDC_CONNECTION, 0);
        Shot(sheet, "radio-sheet-connection.png");
    });
}

// A page outside the radio sheet has no link and no address.
TEST_F(RadioProgSheetTest, APageOutsideTheRadioSheetIsNotConnected)
{
    CRadioProgTransPg page;
    EXPECT_FALSE(page.IsConnected());
    EXPECT_EQ(page.GetParmSrc(), nullptr);
    EXPECT_EQ(page.GetCommOrra(), nullptr);
    EXPECT_EQ(page.GetLoggerAddr(), -1);
}

// The general page shows what the logger reports; the batteries depend on
// its firmware (5.69 reports both), and a battery reply of the wrong
// length shows "???".
TEST_F(RadioProgSheetTest, TheGeneralPageReadsTheLoggerFoundAtAnotherAddress)
{
    struct Case {
        const char* device;
        const char* mainBattery;
        const char* rtcBattery;
    };
    const Case cases[] = {
        {"addr=3,model=569,batt=12.4,rtcbatt=3.1", "12.4", "3.1"},
        {"addr=3,model=568,batt=12.4,rtcbatt=3.1", "12.4", "???"},
        {"addr=3,model=569,batt=12.4,batlen=1", "???", "???"},
        {"addr=3,model=569,batt=12.4,batlen=3", "???", "???"},
        {"addr=3,model=568,batt=12.4,batlen=2", "???", "???"},
        {"addr=3,model=568,batt=12.4,batlen=0", "???", "???"},
    };
    bool bShot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        StartLogger({"--device", c.device});
        RunSheet([&](CRadioProgSheet& sheet) {
            Connect(sheet, 0);
            ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages());
            CRadioProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
            EXPECT_EQ(gen.m_bRefresh, 0);
            EXPECT_EQ(gen.m_nFoundAddr, 3);
            EXPECT_EQ(sheet.GetConnPage().GetAddrEditValue(), 3) << "the found address is the sheet's";
            EXPECT_EQ(Text(sheet.GetConnPage(), CPelkProgConnPg::IDC_LOGGER_ADDR), "3");
            EXPECT_NE(std::string(gen.m_strPelkID.GetString()), "???");
            EXPECT_EQ(gen.m_strPelkTime.GetLength(), 17) << gen.m_strPelkTime.GetString();
            EXPECT_EQ(Text(gen, CRadioProgGenPg::IDC_PELK_TIME), gen.m_strPelkTime.GetString());
            EXPECT_EQ(std::string(gen.m_strMainBattery.GetString()), c.mainBattery);
            EXPECT_EQ(std::string(gen.m_strRtcBattery.GetString()), c.rtcBattery);
            EXPECT_EQ(Text(gen, CRadioProgGenPg::IDC_MAIN_BATT), c.mainBattery);
            if (!bShot)
                Shot(sheet, "radio-sheet-general.png");
            bShot = true;
        });
        sim.Stop();
    }
}

TEST_F(RadioProgSheetTest, ARepeaterModeIsSetWaitedForAndConfirmed)
{
    StartLogger({"--device", "addr=1,radiomute=1.5"});
    RunSheet([&](CRadioProgSheet& sheet) {
        Connect(sheet, 1);
        CRadioProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
        EXPECT_TRUE(gen.GetDlgItem(CRadioProgGenPg::IDC_SET_MODE)->IsWindowEnabled());
        EXPECT_FALSE(gen.GetDlgItem(CRadioProgGenPg::IDC_RADIO_MODE)->IsWindowEnabled());
        CUserInput::SetCheck(gen, CRadioProgGenPg::IDC_SET_MODE, BST_CHECKED);
        EXPECT_TRUE(gen.GetDlgItem(CRadioProgGenPg::IDC_RADIO_MODE)->IsWindowEnabled());
        CUserInput::Choose(gen, CRadioProgGenPg::IDC_RADIO_MODE, 1);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(gen.m_bSetMode, 0) << ::testing::PrintToString(Messages());
        EXPECT_FALSE(gen.GetDlgItem(CRadioProgGenPg::IDC_RADIO_MODE)->IsWindowEnabled());
    });
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Successfully set radio to repeater.");
    const std::string repeater = Keys(std::string("07\x1b") + "5a1\r\x1b\x1b");
    EXPECT_EQ(EventsOf("RADIO "), (std::vector<std::string>{repeater, repeater})) << "set, then confirmed";
    EXPECT_EQ(EventsOf("RADIOMODE "), (std::vector<std::string>{"repeater", "repeater"}));
    EXPECT_FALSE(EventsOf("MUTE ").empty()) << "the wait polled the restarting radio";
}

// The radio does not come back; the user gives up the wait. The mode was
// sent, so the success text comes with the paragraph that it could not be
// confirmed, the check stays set, and no time-out is reported.
TEST_F(RadioProgSheetTest, CancellingTheWaitForTheRadioLeavesTheModeUnconfirmed)
{
    StartLogger({"--device", "addr=1,radiomute=120"});
    shell.diag.clear();
    RunSheet([&](CRadioProgSheet& sheet) {
        Connect(sheet, 1);
        CRadioProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
        CUserInput::SetCheck(gen, CRadioProgGenPg::IDC_SET_MODE, BST_CHECKED);
        CUserInput::Choose(gen, CRadioProgGenPg::IDC_RADIO_MODE, 1);
        BoxButtonPresser cancel("Confirm radio mode", "Cancel");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(cancel.Presses(), 1);
        EXPECT_EQ(gen.m_bSetMode, 1);
        CUserInput::SetCheck(gen, CRadioProgGenPg::IDC_SET_MODE, BST_UNCHECKED);
    });
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back().rfind("Successfully set radio to repeater.\n\nHowever, Quorix is unable to confirm", 0), 0u)
        << Messages().back();
    EXPECT_EQ(EventsOf("RADIOMODE "), std::vector<std::string>{"repeater"}) << "sent once, never confirmed";
    EXPECT_NE(shell.diag.find("Waiting for radio ready."), std::string::npos) << shell.diag;
    EXPECT_EQ(shell.diag.find("Timeout waiting"), std::string::npos) << shell.diag;
}

TEST_F(RadioProgSheetTest, AModeChangeWithoutAModeOrRefusedKeepsTheCheck)
{
    struct Case {
        const char* fault;
        int nMode;
        const char* message;
        size_t nSent;
    };
    const Case cases[] = {
        {nullptr, -1, "Please specify the radio mode as repeater or normal.", 0},
        {"nak@77", 0, "Fail setting radio mode.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--device", "addr=1"};
        if (c.fault != nullptr)
            args.insert(args.end(), {"--fault", c.fault});
        StartLogger(args);
        responder.ClearMessageBoxes();
        RunSheet([&](CRadioProgSheet& sheet) {
            Connect(sheet, 1);
            CRadioProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
            CUserInput::SetCheck(gen, CRadioProgGenPg::IDC_SET_MODE, BST_CHECKED);
            if (c.nMode >= 0)
                CUserInput::Choose(gen, CRadioProgGenPg::IDC_RADIO_MODE, c.nMode);
            CUserInput::Press(sheet, ID_APPLY_NOW);
            EXPECT_EQ(gen.m_bSetMode, 1);
            ASSERT_FALSE(Messages().empty());
            EXPECT_EQ(Messages().back(), c.message);
            // Close delivers the apply again: nothing more reaches the radio.
            CUserInput::SetCheck(gen, CRadioProgGenPg::IDC_SET_MODE, BST_UNCHECKED);
        });
        EXPECT_EQ(EventsOf("RADIO ").size(), c.nSent);
        sim.Stop();
    }
}

// The quick-select buttons and the zone masks they make.
TEST_F(RadioProgSheetTest, QuickSelectButtonsGiveTheirZoneMasks)
{
    struct Case {
        std::vector<int> buttons;
        long mask;
    };
    const Case cases[] = {
        {{CRadioProgTransPg::IDC_ALL_ZONES}, 0xFFFF},
        {{CRadioProgTransPg::IDC_ALL_ZONES, CRadioProgTransPg::IDC_ZONES_9_15}, 0x7F00},
        {{CRadioProgTransPg::IDC_ZONES_1_8}, 0x00FF},
        {{CRadioProgTransPg::IDC_ZONES_9_16}, 0xFF00},
        {{CRadioProgTransPg::IDC_ALL_ZONES, CRadioProgTransPg::IDC_ZONES_1_7}, 0x007F},
        {{CRadioProgTransPg::IDC_ZONES_9_16, CRadioProgTransPg::IDC_ZONES_1_8}, 0x00FF},
    };
    StartLogger({"--device", "addr=1"});
    RunSheet([&](CRadioProgSheet& sheet) {
        CRadioProgTransPg& trans = Activate(sheet, sheet.GetTransPage());
        EXPECT_EQ(trans.ZoneMask(), 0) << "every zone starts unchecked";
        EXPECT_FALSE(trans.GetDlgItem(CRadioProgTransPg::IDC_SET_ZONES)->IsWindowEnabled()) << "not connected";
        EXPECT_FALSE(trans.GetDlgItem(CRadioProgTransPg::IDC_ALL_ZONES)->IsWindowEnabled());
        Connect(sheet, 1);
        Activate(sheet, sheet.GetConnPage());
        Activate(sheet, sheet.GetTransPage());
        CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_ZONES, BST_CHECKED);
        for (const Case& c : cases) {
            for (int i = 0; i < CRadioProgTransPg::kZoneCount; ++i)
                trans.m_zoneCombo.SetCheck(i, FALSE);
            for (int nID : c.buttons)
                CUserInput::Press(trans, nID);
            EXPECT_EQ(trans.ZoneMask(), c.mask) << c.buttons.size();
        }
        Shot(sheet, "radio-sheet-transmission.png");
        CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_ZONES, BST_UNCHECKED);
    });
    EXPECT_TRUE(EventsOf("RADIO ").empty()) << "quick selection sends nothing";
}

TEST_F(RadioProgSheetTest, ApplySendsKeyHopTableAndZonesInOrderAsTheRadioReceivesThem)
{
    struct Case {
        int nKey;
        int nHop;
        std::vector<int> zones; // 1-based
        const char* keyChar;
        const char* zoneMask;
    };
    const Case cases[] = {
        {10, 3, {9, 10, 11, 12, 13, 14, 15}, "a", "7f00"},
        {14, 6, {16}, "e", "8000"},
        {0, 0, {1}, "0", "0001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneMask);
        StartLogger({"--device", "addr=2"});
        responder.ClearMessageBoxes();
        RunSheet([&](CRadioProgSheet& sheet) {
            Connect(sheet, 2);
            CRadioProgTransPg& trans = Activate(sheet, sheet.GetTransPage());
            CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_KEY, BST_CHECKED);
            CUserInput::Choose(trans, CRadioProgTransPg::IDC_FREQ_KEY, c.nKey);
            CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_HOP_TABLE, BST_CHECKED);
            CUserInput::Choose(trans, CRadioProgTransPg::IDC_HOP_TABLE, c.nHop);
            CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_ZONES, BST_CHECKED);
            for (int zone : c.zones)
                trans.m_zoneCombo.SetCheck(zone - 1, TRUE);
            CUserInput::Press(sheet, ID_APPLY_NOW);
            EXPECT_EQ(trans.m_bSetFreqKey + trans.m_bSetHopTable + trans.m_bSetFreqZone, 0)
                << ::testing::PrintToString(Messages());
            EXPECT_FALSE(trans.GetDlgItem(CRadioProgTransPg::IDC_FREQ_KEY)->IsWindowEnabled());
        });
        std::string zoneChars;
        for (int zone = 1; zone <= 16; ++zone)
            zoneChars += std::find(c.zones.begin(), c.zones.end(), zone) != c.zones.end() ? '1' : '0';
        const std::vector<std::string> expected = {
            Keys(std::string("30") + c.keyChar + kEsc3),
            Keys("30f0" + std::to_string(c.nHop) + kEsc3),
            Keys("30f3" + zoneChars + kEsc3),
        };
        EXPECT_EQ(EventsOf("RADIO "), expected);
        EXPECT_EQ(EventsOf("RADIOZONES "), std::vector<std::string>{c.zoneMask});
        EXPECT_EQ(EventsOf("RADIOHOP "), std::vector<std::string>{std::to_string(c.nHop)});
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Successfully set radio frequency key.",
                                                        "Successfully set hop table version.",
                                                        "Successfully set frequency zone."}));
        sim.Stop();
    }
}

// A step that cannot be sent stops the Apply: it and the later steps stay
// ticked, the earlier ones are sent and cleared.
TEST_F(RadioProgSheetTest, AStepThatFailsKeepsItselfAndTheLaterStepsTicked)
{
    struct Case {
        bool bKey;
        int nKey;
        const char* fault;
        const char* message;
        int keyLeft, hopLeft, zoneLeft;
        size_t nSent;
    };
    const Case cases[] = {
        // Hop table sent, no zone checked.
        {false, -1, nullptr, "Please select at least 1 frequency zone.", 0, 0, 1, 1},
        // No key chosen: nothing is sent.
        {true, -1, nullptr, "Please select a frequency key from the list.", 1, 1, 1, 0},
        // The logger refuses the key.
        {true, 4, "nak@77", "Fail setting radio frequency key.", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> args = {"--device", "addr=1"};
        if (c.fault != nullptr)
            args.insert(args.end(), {"--fault", c.fault});
        StartLogger(args);
        responder.ClearMessageBoxes();
        RunSheet([&](CRadioProgSheet& sheet) {
            Connect(sheet, 1);
            CRadioProgTransPg& trans = Activate(sheet, sheet.GetTransPage());
            if (c.bKey) {
                CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_KEY, BST_CHECKED);
                if (c.nKey >= 0)
                    CUserInput::Choose(trans, CRadioProgTransPg::IDC_FREQ_KEY, c.nKey);
            }
            CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_HOP_TABLE, BST_CHECKED);
            CUserInput::Choose(trans, CRadioProgTransPg::IDC_HOP_TABLE, 2);
            CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_ZONES, BST_CHECKED);
            CUserInput::Press(sheet, ID_APPLY_NOW);
            EXPECT_EQ(trans.m_bSetFreqKey, c.keyLeft);
            EXPECT_EQ(trans.m_bSetHopTable, c.hopLeft);
            EXPECT_EQ(trans.m_bSetFreqZone, c.zoneLeft);
            ASSERT_FALSE(Messages().empty());
            EXPECT_EQ(Messages().back(), c.message);
            // Untick all, so that Close sends nothing more.
            for (int nID : {CRadioProgTransPg::IDC_SET_KEY, CRadioProgTransPg::IDC_SET_HOP_TABLE,
                            CRadioProgTransPg::IDC_SET_ZONES})
                CUserInput::SetCheck(trans, nID, BST_UNCHECKED);
        });
        EXPECT_EQ(EventsOf("RADIO ").size(), c.nSent);
        sim.Stop();
    }
}

} // namespace
