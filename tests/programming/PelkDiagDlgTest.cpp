// The logger diagnostic terminal driven as a user would, against the
// simulated logger of tests/sim/prog_sim.py: commands typed or chosen,
// argument lists good and bad, the request bytes shown and the logger's
// answer decoded.

#include "comm/PelkCommandList.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/diag/CPelkDiagDlg.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kDiagComNumber = 72;

// The port settings dialog as the user fills it: the simulator's port.
class CDiagPortEditor : public CPortSettingsEditor {
public:
    BOOL EditPortSettings(CCommPortInfo& portInfo, CWnd*) override
    {
        portInfo.SetPortIndex(kDiagComNumber - 1);
        portInfo.SetBaudRate(9600);
        return TRUE;
    }
};

class PelkDiagDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        SetPortSettingsEditor(&editor);
        ASSERT_TRUE(StartProgSim(sim, port, kDiagComNumber, {"--device", "addr=5,id=4660,model=612"}));
    }
    void TearDown() override
    {
        SetPortSettingsEditor(nullptr);
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the terminal: port chosen, address 5, opened; then the action,
    // then Exit.
    void RunTerminal(const std::function<void(CPelkDiagDlg&)>& action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            auto& dlg = static_cast<CPelkDiagDlg&>(window);
            CUserInput::Press(dlg, CPelkDiagDlg::IDC_PORT_SETTINGS);
            CUserInput::Type(dlg, CPelkDiagDlg::IDC_ADDRESS, "5");
            CUserInput::Press(dlg, CPelkDiagDlg::IDC_OPEN_CLOSE);
            action(dlg);
            CUserInput::Press(dlg, CPelkDiagDlg::IDC_EXIT);
        });
        CPelkDiagDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static void Send(CPelkDiagDlg& dlg, const char* cmd, const char* args)
    {
        CUserInput::Type(dlg, CPelkDiagDlg::IDC_CMD, cmd);
        CUserInput::Type(dlg, CPelkDiagDlg::IDC_ARGS, args);
        CUserInput::Press(dlg, CPelkDiagDlg::IDC_SEND);
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settings;
    CDiagPortEditor editor;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

// The terminal offers the logger's one command list: every mnemonic once,
// each item naming its own row (the drop-down sorts its items), and a chosen
// row shows its code and its description as stored.
TEST_F(PelkDiagDlgTest, EveryRowOfTheCommandListIsOfferedWithItsInfo)
{
    std::vector<std::string> offered;
    std::vector<int> itemRows;
    std::vector<std::string> infos;
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = static_cast<CPelkDiagDlg&>(window);
        auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(CPelkDiagDlg::IDC_CMD));
        for (int i = 0; i < pCombo->GetCount(); ++i) {
            CString text;
            pCombo->GetLBText(i, text);
            offered.emplace_back(text.GetString());
            itemRows.push_back(static_cast<int>(pCombo->GetItemData(i)));
        }
        for (const char* mnemonic : {"SETPUARTBAUD", "UNACKSNDBUF_SUART", "CFG", "TEST10MSTIMER"}) {
            CUserInput::Choose(dlg, CPelkDiagDlg::IDC_CMD, pCombo->FindStringExact(-1, mnemonic));
            infos.emplace_back(dlg.m_strCmdInfo.GetString());
        }
        CUserInput::Press(dlg, CPelkDiagDlg::IDC_EXIT);
    });
    CPelkDiagDlg dlg;
    dlg.DoModal();

    ASSERT_EQ(static_cast<int>(offered.size()), GetPelkCommandCount());
    const CPelkCmdInfo* pRows = GetPelkCommandList();
    std::vector<int> rowsSeen;
    for (size_t i = 0; i < offered.size(); ++i) {
        ASSERT_GE(itemRows[i], 0);
        ASSERT_LT(itemRows[i], GetPelkCommandCount());
        EXPECT_EQ(offered[i], pRows[itemRows[i]].mnemonic) << i;
        rowsSeen.push_back(itemRows[i]);
    }
    std::sort(rowsSeen.begin(), rowsSeen.end());
    EXPECT_EQ(std::unique(rowsSeen.begin(), rowsSeen.end()), rowsSeen.end()) << "each row offered once";
    const std::vector<std::string> expected{
        "0x06: temporary set primary COM baud. 0=1200,1=2400,2=4800,3=9600,4=19200,5-38400,6=57600,7=115200",
        "0x0a: send buf data to suart (don't wait for ack)", "0x02: ", "0xf1: "};
    EXPECT_EQ(infos, expected);
}

struct DiagSendCase {
    const char* name;
    const char* cmd;
    const char* args;
    const char* message; // the refusal, or null when the request goes out
    const char* sentTail; // command, count and arguments as the request shows them
};

// Values past a byte and lists past 128 bytes are refused: sent cut, they
// would be another command or other arguments.
const DiagSendCase kDiagSendCases[] = {
    {"hexadecimal command", "0x2a", "", nullptr, "2a 00 "},
    {"decimal command", "42", "", nullptr, "2a 00 "},
    {"short hexadecimal command", "0x5", "", nullptr, "05 00 "},
    {"arguments in both notations", "0x2a", "1 0x10 255", nullptr, "2a 03 01 10 ff "},
    {"a command that is no number", "x5", "", "Bad cmd.", nullptr},
    {"a command past a byte", "256", "", "Bad cmd.", nullptr},
    {"an argument that is no number", "42", "1 0xzz", "Bad arg", nullptr},
    {"an argument past a byte", "42", "1 256", "Bad arg: '256' does not fit in one byte (0 to 255).", nullptr},
    {"a negative argument", "42", "-1", "Bad arg: '-1' does not fit in one byte (0 to 255).", nullptr},
};

TEST_F(PelkDiagDlgTest, TypedCommandsAndArgumentsGoOutAsTypedOrAreRefused)
{
    for (const DiagSendCase& c : kDiagSendCases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        std::string sent;
        RunTerminal([&](CPelkDiagDlg& dlg) {
            Send(dlg, c.cmd, c.args);
            sent = dlg.m_strSend.GetString();
        });
        if (c.message != nullptr) {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
            EXPECT_TRUE(sent.empty()) << sent;
            continue;
        }
        EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        // '!', the logger's address, the host, the sequence, then the tail
        // and the checksum.
        ASSERT_GE(sent.size(), 12u) << sent;
        EXPECT_EQ(sent.substr(0, 6), "21 05 ");
        EXPECT_EQ(sent.substr(12, std::string(c.sentTail).size()), c.sentTail) << sent;
    }
}

TEST_F(PelkDiagDlgTest, ListsOfMoreThan128BytesAreRefusedAnd128GoOut)
{
    std::string list128;
    for (int i = 0; i < 128; ++i)
        list128 += std::to_string(i) + " ";
    const std::string list129 = list128 + "7";
    std::string sent128;
    std::string sent129;
    RunTerminal([&](CPelkDiagDlg& dlg) {
        Send(dlg, "42", list128.c_str());
        sent128 = dlg.m_strSend.GetString();
        Send(dlg, "42", list129.c_str());
        sent129 = dlg.m_strSend.GetString();
    });
    // Header of six bytes, 128 arguments and the checksum, three characters each.
    EXPECT_EQ(sent128.size(), 3u * (6 + 128 + 1));
    EXPECT_EQ(sent128.substr(12, 6), "2a 80 ");
    EXPECT_EQ(sent129, sent128) << "the request shown is still the last one sent";
    EXPECT_EQ(sim.CountEvents("RX 5 cmd=42 n="), 1) << "nothing more was sent";
    EXPECT_EQ(Messages(), std::vector<std::string>{"Bad arg: a command carries at most 128 argument bytes."});
}

TEST_F(PelkDiagDlgTest, OpeningReadsTheIdAndAChosenCommandGetsTheLoggersAnswer)
{
    std::string id;
    std::string info;
    std::string result;
    std::string recv;
    bool bOpenAfterKeys = false;
    RunTerminal([&](CPelkDiagDlg& dlg) {
        id = dlg.m_strID.GetString();
        auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(CPelkDiagDlg::IDC_CMD));
        EXPECT_EQ(pCombo->GetCount(), 118);
        CUserInput::Choose(dlg, CPelkDiagDlg::IDC_CMD, pCombo->FindStringExact(-1, "ID"));
        info = dlg.m_strCmdInfo.GetString();
        CUserInput::Type(dlg, CPelkDiagDlg::IDC_ARGS, "");
        CUserInput::Press(dlg, CPelkDiagDlg::IDC_SEND);
        result = dlg.m_strResult.GetString();
        recv = dlg.m_strRecv.GetString();
        CUserInput::PressEnter(dlg);
        CUserInput::PressEscape(dlg);
        bOpenAfterKeys = dlg.m_hWnd->isVisible();
        dlg.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "pelk-diagnostic.png"));
    });
    EXPECT_EQ(id, "4660");
    EXPECT_EQ(info, "0x01: Pelk ID");
    // The identification: id 4660 (34 12), model 612 (64 02) and more.
    EXPECT_EQ(result.rfind("ACK:\r\n34 12 64 02 ", 0), 0u) << result;
    EXPECT_EQ(recv.substr(0, 3), "21 ") << recv;
    EXPECT_TRUE(bOpenAfterKeys) << "Enter and Esc leave the terminal open";
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(PelkDiagDlgTest, SendingBeforeOpeningSaysSoAndSendsNothing)
{
    responder.ExpectWindow([](CWnd& window) {
        auto& dlg = static_cast<CPelkDiagDlg&>(window);
        // Send starts disabled; the command is sent to the dialog itself.
        EXPECT_FALSE(dlg.GetDlgItem(CPelkDiagDlg::IDC_SEND)->IsWindowEnabled());
        CUserInput::Type(dlg, CPelkDiagDlg::IDC_CMD, "1");
        dlg.SendMessage(WM_COMMAND, CPelkDiagDlg::IDC_SEND, 0);
        CUserInput::Press(dlg, CPelkDiagDlg::IDC_EXIT);
    });
    CPelkDiagDlg dlg;
    dlg.DoModal();
    EXPECT_EQ(Messages(), std::vector<std::string>{"COM port not opened."});
    EXPECT_FALSE(sim.HasEvent("RX 5 cmd=1"));
}

} // namespace
