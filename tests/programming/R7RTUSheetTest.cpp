// The R7 RTU sheet driven as a user would, against the simulated R7 of
// tests/sim/r7_sim.py on a pseudo-terminal: connect, identity, power, PDP
// context, signal quality and AT commands single and in custom lists; and
// the custom list dialogs, the response display and the command page's
// argument bytes, which need no R7.

#include "comm/ComPortProbe.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/r7/CATCmdDlg.h"
#include "programming/r7/CR7RTUCustCmdDlg.h"
#include "programming/r7/CR7RTUSht.h"
#include "programming/r7/R7CmdArgs.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kR7SheetComNumber = 71;

std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// ---------------------------------------------------------------- no R7

struct PrintableCase {
    const char* response; // null: no response at all
    const char* shown;
};
const PrintableCase kPrintableCases[] = {
    {"OK\r\n", "OK<CR><LF>\r\n"},
    {nullptr, "<NULL>"},
    {"", "<empty>"},
    {"a\tb\x1b", "a<TAB>b<ESC>"},
    {"\x7f\x01", "<DEL><SOH>"},
    {"\x80\xff", "\\-128\\-01"},
};

TEST(R7ResponseTextTest, ControlCharactersAreNamedAndALineFeedBreaksTheLine)
{
    for (const PrintableCase& c : kPrintableCases) {
        SCOPED_TRACE(c.shown);
        CString text;
        CR7RTUGenPg::MakePrintable(text, c.response);
        EXPECT_STREQ(text.GetString(), c.shown);
    }
}

TEST(R7ResponseTextTest, SignalQualityInDbmAndBitErrorRanges)
{
    struct SignalCase {
        int nRssi;
        int nBer;
        const char* rssi;
        const char* ber;
    };
    const SignalCase cases[] = {
        {20, 3, "-73 dBm", "0.8% to 1.6%"}, {99, 99, "Unknown: 99", "Unknown: 99"}, {0, 0, "-113 dBm", "< 0.2%"},
        {31, 7, "-51 dBm", "> 12.8%"},     {32, 8, "Unknown: 32", "Unknown: 8"},   {-1, -1, "Unknown: -1", "Unknown: -1"},
    };
    for (const SignalCase& c : cases) {
        EXPECT_STREQ(CR7RTUGenPg::RssiText(c.nRssi).GetString(), c.rssi);
        EXPECT_STREQ(CR7RTUGenPg::BerText(c.nBer).GetString(), c.ber);
    }
}

TEST(R7CustomListTest, ControlCharactersShowAsEscapesAndAreStoredBack)
{
    struct EscapeCase {
        const char* stored;
        const char* shown;
    };
    const EscapeCase cases[] = {
        {"AT\r", "AT\\r"}, {"a\\b", "a\\\\b"}, {"\a\b\t\n\v\f", "\\a\\b\\t\\n\\v\\f"}, {"plain", "plain"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_STREQ(CR7RTUCustCmdDlg::Escape(c.stored).GetString(), c.shown);
        EXPECT_STREQ(CR7RTUCustCmdDlg::Unescape(c.shown).GetString(), c.stored);
    }
    // Typed escapes: an unknown one is its character, a last backslash stays.
    EXPECT_STREQ(CR7RTUCustCmdDlg::Unescape("\\q").GetString(), "q");
    EXPECT_STREQ(CR7RTUCustCmdDlg::Unescape("AT\\").GetString(), "AT\\");
}

struct ArgCase {
    const char* text;
    bool bGood;
    std::vector<BYTE> bytes;
};
const ArgCase kArgCases[] = {
    {"0x1234", true, {0x34, 0x12}},
    {"0x12", true, {0x12}},
    {"0x123456", true, {0x56, 0x34, 0x12}},
    {"0x12345678", true, {0x78, 0x56, 0x34, 0x12}},
    {"0d2300", true, {0x2C, 0x01}},
    {"0d3070000", true, {0x70, 0x11, 0x01}},
    {"0f1.0", true, {0x00, 0x00, 0x80, 0x3F}},
    {"'c' \\r \\n ^A ^`", true, {'c', 13, 10, 33, 64}},
    {"\"a\\nb\\\\\" 7", true, {'a', 10, 'b', '\\', 7}},
    {"", true, {}},
    {"0d4300", false, {}},
    {"0d1300", false, {}},
    {"\"abc\\", false, {}},
    {"256", false, {}},
    {"0x123456789", false, {}},
    {"0xzz", false, {}},
    {"^a", false, {}},
    {"word", false, {}},
};

TEST(R7CommandArgsTest, TokensBecomeBytesLowByteFirstOrAreRefused)
{
    for (const ArgCase& c : kArgCases) {
        SCOPED_TRACE(c.text);
        std::vector<BYTE> bytes;
        EXPECT_EQ(r7args::ParseArgs(c.text, bytes) != FALSE, c.bGood);
        if (c.bGood) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
}

TEST(R7CommandPageTest, TheCommandListFollowsTheDeviceId)
{
    struct ListCase {
        DWORD devId;
        std::vector<int> codes;
    };
    const ListCase cases[] = {
        {0x10010F, {1, 2, 6, 7, 8}}, {0x100110, {3}}, {0x100109, {3}}, {0x12345678, {3}},
    };
    for (const ListCase& c : cases) {
        const int* pCodes = nullptr;
        int nCount = 0;
        CR7RTUCmdPg::CommandsFor(c.devId, pCodes, nCount);
        EXPECT_EQ(std::vector<int>(pCodes, pCodes + nCount), c.codes);
    }
}

// ---------------------------------------------------------------- dialogs

class R7DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }
    static void SelectRow(CWnd& dlg, int nRow)
    {
        auto* pList = static_cast<CListCtrl*>(dlg.GetDlgItem(CR7RTUCustCmdDlg::IDC_LIST));
        pList->SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    static BOOL Enabled(CWnd& dlg, int nID) { return dlg.GetDlgItem(nID)->IsWindowEnabled(); }

    CSettingsSet settings;
    CScriptedResponder responder;
};

TEST_F(R7DialogTest, ACustomListIsEditedReorderedAndStoredOnlyOnOk)
{
    CStringArray cmds;
    CStringArray resps;
    cmds.Add("AT\r");
    cmds.Add("AT+CSQ");
    resps.Add("OK");
    resps.Add("");
    // Add "At#X" (asks: it does not begin with "AT" or "at"), move it up,
    // remove the first entry, then OK.
    responder.ExpectWindow([&](CWnd& dlg) {
        quorix_test::SaveScreenshot(dlg.m_hWnd, "r7-custom-list.png");
        responder.ExpectWindow([](CWnd& at) {
            CUserInput::Type(at, CATCmdDlg::IDC_CMD, "At#X");
            CUserInput::Type(at, CATCmdDlg::IDC_RESP, "\\q");
            quorix_test::SaveScreenshot(at.m_hWnd, "r7-at-cmd.png");
            CUserInput::Press(at, IDOK);
        });
        CUserInput::Press(dlg, CR7RTUCustCmdDlg::IDC_ADD);
        EXPECT_FALSE(Enabled(dlg, CR7RTUCustCmdDlg::IDC_DOWN)) << "the new last row is selected";
        CUserInput::Press(dlg, CR7RTUCustCmdDlg::IDC_UP);
        SelectRow(dlg, 0);
        CUserInput::Press(dlg, CR7RTUCustCmdDlg::IDC_REMOVE);
        CUserInput::Press(dlg, CR7RTUCustCmdDlg::IDC_OK);
    });
    CR7RTUCustCmdDlg dlg;
    dlg.LoadCmds(cmds);
    dlg.LoadResps(resps);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    dlg.StoreCmds(cmds);
    dlg.StoreResps(resps);
    ASSERT_EQ(cmds.GetSize(), 2);
    EXPECT_STREQ(cmds[0].GetString(), "At#X");
    EXPECT_STREQ(cmds[1].GetString(), "AT+CSQ");
    EXPECT_STREQ(resps[0].GetString(), "q");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Cmd does not begin with 'AT'.  Do you want to continue anyway?",
                                                    "Are you sure you want to remove cmd 'AT\\r'?"}));
}

TEST_F(R7DialogTest, MismatchedListsAreEmptiedAndAnEmptyListDisablesTheRowButtons)
{
    CStringArray cmds;
    CStringArray resps;
    cmds.Add("AT");
    cmds.Add("AT+CSQ");
    resps.Add("OK");
    bool bAllDisabled = false;
    responder.ExpectWindow([&](CWnd& dlg) {
        bAllDisabled = !Enabled(dlg, CR7RTUCustCmdDlg::IDC_REMOVE) && !Enabled(dlg, CR7RTUCustCmdDlg::IDC_EDIT)
                       && !Enabled(dlg, CR7RTUCustCmdDlg::IDC_UP) && !Enabled(dlg, CR7RTUCustCmdDlg::IDC_DOWN);
        // Enter does not end the dialog.
        CUserInput::PressEnter(dlg);
        CUserInput::Press(dlg, CR7RTUCustCmdDlg::IDC_CANCEL);
    });
    CR7RTUCustCmdDlg dlg;
    dlg.LoadCmds(cmds);
    dlg.LoadResps(resps);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(bAllDisabled);
    EXPECT_TRUE(dlg.GetCmds().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Cmd and Resp array size mismatch.  Set to zero."});
}

// ---------------------------------------------------------------- the R7

class R7SheetTest : public R7DialogTest {
protected:
    void StartR7(std::vector<std::string> args = {})
    {
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/r7_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kR7SheetComNumber, sim.PtyPath());
        ResetDetectedComPorts();
        settings.GetAppProfile().m_nLastR7RTUCOMPort = kR7SheetComNumber - 1;
    }

    // Runs the sheet: connected, the configuration page active, then the
    // action; Close ends it.
    void RunSheet(const std::function<void(CR7RTUSht&, CR7RTUGenPg&)>& action)
    {
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CR7RTUSht&>(window);
            CUserInput::Press(sheet.GetConnPage(), CR7RTUConnPg::IDC_CONNECT);
            ASSERT_TRUE(sheet.IsConnected()) << ::testing::PrintToString(Messages());
            sheet.SetActivePage(1);
            action(sheet, sheet.GetGenPage());
            CUserInput::Press(sheet, IDOK);
        });
        CR7RTUSht sheet;
        sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static void SendAt(CR7RTUGenPg& gen, const char* command)
    {
        CUserInput::Type(gen, CR7RTUGenPg::IDC_AT_CMD, command);
        CUserInput::Press(gen, CR7RTUGenPg::IDC_AT_SEND);
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

TEST_F(R7SheetTest, IdentityPowerPdpSignalAndAtCommandsReachTheRtu)
{
    StartR7();
    CString detail;
    RunSheet([&](CR7RTUSht& sheet, CR7RTUGenPg& gen) {
        detail = sheet.GetConnPage().m_strPortDesc;
        auto* pKinds = static_cast<CComboBox*>(sheet.GetConnPage().GetDlgItem(CR7RTUConnPg::IDC_CONNECTION));
        ASSERT_EQ(pKinds->GetCount(), 1);
        CString kind;
        pKinds->GetLBText(0, kind);
        EXPECT_STREQ(kind.GetString(), "Direct to PC");
        EXPECT_FALSE(pKinds->IsWindowEnabled());
        quorix_test::SaveScreenshot(sheet.m_hWnd, "r7-sheet-configuration.png");
        EXPECT_STREQ(gen.m_strDevId.GetString(), "0x0010010F");
        EXPECT_STREQ(gen.m_strBaseFirmware.GetString(), "V1.15.171205");
        EXPECT_STREQ(gen.m_strBaseHardware.GetString(), "Rev C");
        EXPECT_STREQ(gen.m_strRtuFirmware.GetString(), "V2.03.000042");
        EXPECT_EQ(sheet.GetDevId(), 0x10010Fu);

        // Nothing goes to the modem before the power is switched on here.
        SendAt(gen, "AT");
        CUserInput::Press(gen, CR7RTUGenPg::IDC_POWER_ON);
        EXPECT_STREQ(gen.m_strPowerState.GetString(), "ON");

        CUserInput::Type(gen, CR7RTUGenPg::IDC_CID, "1");
        CUserInput::Type(gen, CR7RTUGenPg::IDC_PDP_TYPE, "\"IP\"");
        CUserInput::Type(gen, CR7RTUGenPg::IDC_APN, "\"internet\"");
        CUserInput::Press(gen, CR7RTUGenPg::IDC_PDP_SET);

        CUserInput::Press(gen, CR7RTUGenPg::IDC_SIGNAL_REFRESH);
        EXPECT_STREQ(gen.m_strRssi.GetString(), "-73 dBm");
        EXPECT_STREQ(gen.m_strBer.GetString(), "0.8% to 1.6%");

        SendAt(gen, "AT");
        EXPECT_STREQ(gen.m_strAtResponse.GetString(), "<CR><LF>\r\nOK<CR><LF>\r\n\r\n");
        quorix_test::SaveScreenshot(sheet.m_hWnd, "r7-sheet-commands.png");

        CUserInput::Press(gen, CR7RTUGenPg::IDC_POWER_OFF);
        EXPECT_STREQ(gen.m_strPowerState.GetString(), "OFF");
        SendAt(gen, "AT");
    });
    EXPECT_NE(std::string(detail.GetString()).find("57600"), std::string::npos) << detail.GetString();
    EXPECT_EQ(sim.EventsAfter("POWER "), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(sim.CountEvents("SLEEP"), 2);
    EXPECT_EQ(sim.EventsAfter("AT "), (std::vector<std::string>{Hex("AT+CGDCONT=1,\"IP\",\"internet\"\r"),
                                                               Hex("AT+CSQ\r"), Hex("AT\r")}));
    const std::vector<std::string> expected = {
        "RTU power is OFF.  Please turn it ON first.", "Successfully turn ON RTU power", "Successfully set PDP context",
        "Successfully turn OFF RTU power", "RTU power is OFF.  Please turn it ON first.",
    };
    EXPECT_EQ(Messages(), expected);
}

TEST_F(R7SheetTest, UnknownSignalCustomListsAndFailedCommands)
{
    StartR7({"--csq", "99,99", "--fail", "AT+BAD"});
    CAppProfile& profile = settings.GetAppProfile();
    profile.m_R7CustCmd[2].RemoveAll();
    profile.m_R7CustResp[2].RemoveAll();
    for (const auto& [cmd, resp] : {std::pair{"AT", "#HTTPRING"}, std::pair{"AT+BAD", ""}, std::pair{"AT#HTTPRING?", "#HTTPRING"}}) {
        profile.m_R7CustCmd[2].Add(cmd);
        profile.m_R7CustResp[2].Add(resp);
    }
    // A list with an empty entry stops there.
    profile.m_R7CustCmd[0].RemoveAll();
    profile.m_R7CustResp[0].RemoveAll();
    for (const char* cmd : {"AT", "  ", "AT+CSQ"}) {
        profile.m_R7CustCmd[0].Add(cmd);
        profile.m_R7CustResp[0].Add("");
    }
    RunSheet([&](CR7RTUSht&, CR7RTUGenPg& gen) {
        CUserInput::Press(gen, CR7RTUGenPg::IDC_POWER_ON);
        CUserInput::Press(gen, CR7RTUGenPg::IDC_SIGNAL_REFRESH);
        EXPECT_STREQ(gen.m_strRssi.GetString(), "Unknown: 99");
        EXPECT_STREQ(gen.m_strBer.GetString(), "Unknown: 99");
        SendAt(gen, "Custom 4");
        SendAt(gen, "Custom 3");
        EXPECT_NE(std::string(gen.m_strAtResponse.GetString()).find("#HTTPRING: 0,200"), std::string::npos)
            << gen.m_strAtResponse.GetString();
        SendAt(gen, "Custom 1");
    });
    EXPECT_EQ(sim.EventsAfter("AT "), (std::vector<std::string>{Hex("AT+CSQ\r"), Hex("AT\r"), Hex("AT+BAD\r"),
                                                               Hex("AT#HTTPRING?\r"), Hex("AT\r")}));
    const std::vector<std::string> expected = {
        "Successfully turn ON RTU power",
        "Command 'Custom 4' not supported.",
        "Respond string does not contain '#HTTPRING'.\n\nDo you want to continue?",
        "Fail sending cmd 'AT+BAD\r'.\n\nDo you want to continue with other cmd?",
        "Empty AT command.  Operation cancelled!",
    };
    EXPECT_EQ(Messages(), expected);
}

// The command page is not in the R7 sheet: a sheet of the test's own holds
// it, where it asks no R7 sheet and is never connected.
TEST_F(R7DialogTest, TheCommandPageOutsideAnR7SheetIsNotConnected)
{
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CPropertySheet&>(window);
        sheet.SetActivePage(0);
        auto& page = static_cast<CR7RTUCmdPg&>(*sheet.GetPage(0));
        EXPECT_FALSE(page.GetDlgItem(CR7RTUCmdPg::IDC_SEND)->IsWindowEnabled());
        auto* pCombo = static_cast<CComboBox*>(page.GetDlgItem(CR7RTUCmdPg::IDC_CMD));
        ASSERT_EQ(pCombo->GetCount(), 1);
        CString text;
        pCombo->GetLBText(0, text);
        EXPECT_STREQ(text.GetString(), "Read temp (Reg: 0x0006)");
        CUserInput::Type(page, CR7RTUCmdPg::IDC_ARGS, "0d9");
        CUserInput::PressEnter(page);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "r7-command-page.png");
        CUserInput::Press(sheet, IDCANCEL);
    });
    CR7RTUCmdPg page;
    CPropertySheet sheet("Modbus Command");
    sheet.AddPage(&page);
    sheet.DoModal();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Bad arg"});
}

} // namespace
