// The Z-Node FR string tools driven as a user would, against the simulated
// string of tests/sim/znode_sim.py on a pseudo-terminal: the nodes of a new
// string take consecutive addresses, each once; the verification reads the
// nodes' ADC counts, judges their temperatures against a reference and
// writes both CSV files, which Python's csv module reads back.

#include "comm/ComPortProbe.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/znode/CZNodeFRAutoAddrDlg.h"
#include "programming/znode/CZNodeFRTestInputDlg.h"
#include "programming/znode/CZNodeFRVerificationDlg.h"
#include "programming/znode/ZNodeFRReading.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kZNodeComNumber = 69;
constexpr int kZNodeEventWaitMs = 20000;
constexpr const char* kZNodeCmdWord = "0x5A5AA5A5";

// ---------------------------------------------------------------- values

TEST(ZNodeFRReadingTest, HalfTheReferenceIsTenKiloOhmAndAbout25Degrees)
{
    // 2^27 counts: 0.6 V over a 10 kOhm thermistor.
    EXPECT_NEAR(znodefr::AdcToCelsius(134217728), 25.0, 0.005);
    // More counts, a higher resistance: a colder node.
    EXPECT_LT(znodefr::AdcToCelsius(134300000), znodefr::AdcToCelsius(134217728));
}

struct JudgeCase {
    float fDistance;
    BYTE status;
    int nFail075;
    int nFail01;
    int nFail015;
};

// Each limit sits a little above the label the node is counted under.
const JudgeCase kJudgeCases[] = {
    {0.05f, znodefr::StatusPass, 0, 0, 0},   {0.075f, znodefr::StatusPass, 0, 0, 0},
    {0.1f, znodefr::StatusFail075, 1, 0, 0}, {0.16f, znodefr::StatusFail015, 1, 1, 0},
    {-0.16f, znodefr::StatusFail015, 1, 1, 0}, {0.2f, znodefr::StatusFail015, 1, 1, 1},
};

TEST(ZNodeFRReadingTest, DistanceFromTheReferenceCountsUnderEachLimitItReaches)
{
    for (const JudgeCase& c : kJudgeCases) {
        SCOPED_TRACE(c.fDistance);
        znodefr::FailCounts counts;
        EXPECT_EQ(znodefr::Judge(20.0f + c.fDistance, 20.0f, counts), c.status);
        EXPECT_EQ(counts.nFail075, c.nFail075);
        EXPECT_EQ(counts.nFail01, c.nFail01);
        EXPECT_EQ(counts.nFail015, c.nFail015);
    }
}

TEST(ZNodeFRAutoAddrFrameTest, TheBroadcastCarriesTheWordHighByteFirstAndTheModbusCrc)
{
    BYTE frame[13] = {};
    CZNodeFRAutoAddrDlg::BuildAutoAddrFrame(0x5A5AA5A5, frame);
    const BYTE expected[11] = {0x00, 0x10, 0x50, 0x00, 0x00, 0x02, 0x04, 0x5A, 0x5A, 0xA5, 0xA5};
    EXPECT_EQ(std::vector<BYTE>(frame, frame + 11), std::vector<BYTE>(expected, expected + 11));
    // CRC-16/MODBUS of the eleven bytes, low byte first, computed apart.
    WORD crc = 0xFFFF;
    for (BYTE b : expected) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<WORD>((crc >> 1) ^ 0xA001) : static_cast<WORD>(crc >> 1);
    }
    EXPECT_EQ(frame[11], crc & 0xFF);
    EXPECT_EQ(frame[12], crc >> 8);
}

// ---------------------------------------------------------------- dialogs

class ZNodeFRToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
        // Replies within half a second; two tries or broadcasts.
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d)
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                shell.timing.GetRecord(d, t)->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 500);
                shell.timing.GetRecord(d, t)->SetValue(CCommTiming::RETRY_COUNT, 2);
            }
        settings.GetAppProfile().m_strZNodeAutoAddrCmdWord = kZNodeCmdWord;
        char pattern[] = "/tmp/znode-test-XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    void StartString(std::vector<std::string> args)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/znode_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kZNodeComNumber, sim.PtyPath());
        ResetDetectedComPorts();
        settings.GetAppProfile().m_nLastAx485COMPort = kZNodeComNumber - 1;
    }

    void SetRetryCount(int nCount)
    {
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d)
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
                shell.timing.GetRecord(d, t)->SetValue(CCommTiming::RETRY_COUNT, nCount);
    }

    // Runs the auto-address dialog with the node count and first address
    // typed, RUN pressed, then Exit.
    void RunAutoAddress(const char* nodes, const char* first, const char* shot = nullptr)
    {
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, CZNodeFRAutoAddrDlg::IDC_NODE_COUNT, nodes);
            CUserInput::Type(window, CZNodeFRAutoAddrDlg::IDC_FIRST_ADDR, first);
            CUserInput::Press(window, CZNodeFRAutoAddrDlg::IDC_RUN);
            if (shot != nullptr)
                quorix_test::SaveScreenshot(window.m_hWnd, shot);
            CUserInput::Press(window, CZNodeFRAutoAddrDlg::IDC_EXIT);
        });
        CZNodeFRAutoAddrDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static bool WaitFor(const std::function<bool()>& condition, int nTimeoutMs = 60000)
    {
        return quorix_test::WaitUntil(condition, nTimeoutMs);
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    // What Python's csv module reads in the file (see znode_csv_read.py).
    static std::vector<std::string> ReadCsv(const std::string& path)
    {
        const std::string command = "python3 '" QUORIX_SOURCE_DIR "/tests/sim/znode_csv_read.py' '" + path + "' 2>&1";
        std::vector<std::string> lines;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
                std::string line = buffer;
                while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                    line.pop_back();
                lines.push_back(line);
            }
            pclose(pipe);
        }
        return lines;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settings;
    CScriptedResponder responder;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    std::string folder;
};

TEST_F(ZNodeFRToolsTest, ThreeNodesFromAddressTenTakeTenElevenAndTwelveEachOnce)
{
    StartString({"--unaddressed", "3", "--cmd-word", "5A5AA5A5"});
    RunAutoAddress("3", "10", "znode-auto-address.png");
    EXPECT_EQ(sim.EventsAfter("ADDRESSED "), (std::vector<std::string>{"0 10", "1 11", "2 12"}));
    // Three broadcasts, each with the word and its CRC, then one write per
    // node to slave 248.
    EXPECT_EQ(sim.CountEvents("REQ 001050000002045a5aa5a5"), 3);
    EXPECT_EQ(sim.CountEvents("ARMED 3"), 3);
    EXPECT_EQ(sim.CountEvents("REQ f8"), 3);
    EXPECT_EQ(sim.CountEvents("BADCRC"), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Successfully set Modbus addresses for all 3 nodes."});
    EXPECT_EQ(settings.GetAppProfile().m_nLastAx485COMPort, kZNodeComNumber - 1);
}

// A node that never answers is tried twice; the run stops there and the
// nodes after it stay unaddressed.
TEST_F(ZNodeFRToolsTest, ANodeThatNeverAnswersStopsTheRunAfterItsTries)
{
    StartString({"--unaddressed", "1", "--cmd-word", "5A5AA5A5"});
    RunAutoAddress("3", "20");
    EXPECT_EQ(sim.EventsAfter("ADDRESSED "), std::vector<std::string>{"0 20"});
    EXPECT_EQ(sim.CountEvents("REQ f81050040001020014"), 1) << "node 1's write";
    EXPECT_EQ(sim.CountEvents("REQ f81050040001020015"), 2) << "node 2's two tries";
    EXPECT_EQ(sim.CountEvents("REQ f81050040001020016"), 0) << "node 3 is never tried";
    EXPECT_EQ(Messages(), std::vector<std::string>{"Fail to set node 2 Modbus address."});
}

// Without the nodes' command word no node would listen: nothing is sent.
// A wrong word reaches the string, which ignores it.
TEST_F(ZNodeFRToolsTest, AnUnsetCommandWordIsToldAndNothingIsSent)
{
    StartString({"--unaddressed", "1", "--cmd-word", "5A5AA5A5"});
    settings.GetAppProfile().m_strZNodeAutoAddrCmdWord = "";
    RunAutoAddress("1", "1");
    EXPECT_EQ(sim.CountEvents("REQ"), 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("auto-address command word is not set"), std::string::npos) << Messages()[0];

    for (const char* bad : {"12x", "0x1FFFFFFFF", "-1"}) {
        SCOPED_TRACE(bad);
        settings.GetAppProfile().m_strZNodeAutoAddrCmdWord = bad;
        DWORD word = 0;
        EXPECT_FALSE(CZNodeFRAutoAddrDlg::GetCmdWord(word));
    }
}

// Each field has its own range, 1 to 247: the dialog refuses 250 and 248
// before the port is opened.
TEST_F(ZNodeFRToolsTest, EachFieldIsRefusedOutsideItsRange)
{
    StartString({"--unaddressed", "1", "--cmd-word", "5A5AA5A5"});
    for (const auto& [nodes, first] : {std::pair{"1", "250"}, std::pair{"248", "1"}, std::pair{"0", "1"}}) {
        SCOPED_TRACE(std::string(nodes) + " from " + first);
        responder.ClearMessageBoxes();
        RunAutoAddress(nodes, first);
        EXPECT_EQ(Messages().size(), 1u);
    }
    EXPECT_EQ(sim.CountEvents("REQ"), 0);
}

// A verification run: node 1 converts each cycle, node 2 repeats its count
// (no new reading from the second cycle on), node 3 never answers.
TEST_F(ZNodeFRToolsTest, VerificationJudgesNodesAndWritesBothCsvFiles)
{
    StartString({"--node", "1=134217728:134218000", "--node", "2=134217728", "--silent", "3"});
    const std::string output = folder + "/verify.csv";
    const std::string raw = folder + "/raw.csv";
    int nFailWithoutReference = 0;
    BYTE node2AfterTwo = 0;
    DWORD node2Errors = 0;
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = static_cast<CZNodeFRVerificationDlg&>(window);
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_RUN);
        ASSERT_TRUE(dlg.IsRunning()) << ::testing::PrintToString(Messages());
        ASSERT_TRUE(WaitFor([&] { return dlg.m_nReadings >= 1; }));
        nFailWithoutReference = dlg.m_nFail075;
        CUserInput::Type(dlg, CZNodeFRVerificationDlg::IDC_REF_TEMP, "25.0");
        ASSERT_TRUE(WaitFor([&] { return dlg.m_nReadings >= 2; }));
        node2AfterTwo = dlg.GetNodeStatus(1);
        node2Errors = dlg.GetNodeErrors(1);
        quorix_test::SaveScreenshot(dlg.m_hWnd, "znode-verification-running.png");
        // Two nodes without a reading: the log asks first.
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_LOG_DATA);
        CUserInput::Type(dlg, CZNodeFRVerificationDlg::IDC_REF_TEMP, "25.0");
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_LOG_DATA);
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_RUN);
        ASSERT_TRUE(WaitFor([&] { return !dlg.IsRunning(); }));
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_EXIT);
    });
    CZNodeFRVerificationDlg dlg;
    dlg.SetTestMode(TRUE);
    for (int i = 1; i <= 3; ++i)
        dlg.AddNode(static_cast<DWORD>(i), static_cast<BYTE>(i));
    dlg.SetOutputFile(output.c_str());
    dlg.SetRawFile(raw.c_str());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(responder.PendingWindowActions(), 0);

    EXPECT_EQ(nFailWithoutReference, -1);
    EXPECT_EQ(node2AfterTwo, znodefr::StatusComm);
    EXPECT_GE(node2Errors, 1u);
    EXPECT_TRUE(sim.HasEvent("CONVERT"));

    const std::vector<std::string> messages = Messages();
    ASSERT_GE(messages.size(), 5u) << ::testing::PrintToString(messages);
    const std::string question = "There are 2 nodes failed to communicate.  Do you want to log data anyway?";
    EXPECT_EQ(messages[0], question);
    EXPECT_EQ(messages[1], "Finished loging data!");
    EXPECT_EQ(messages[2], question);
    EXPECT_EQ(messages[3], "Finished loging data!");
    EXPECT_EQ(messages.back(), "Do you want to exit?");

    // One header for two logs; node 1 passes at about 25.0 degrees.
    const std::vector<std::string> logged = ReadCsv(output);
    const std::vector<std::string> expectedLog = {
        "CRLF yes", "HEADERS 1", "COMMENTS 9",
        "ROW T|1|25.000|25.000|PASS", "ROW Comm error on node '00002'.", "ROW Comm error on node '00003'.",
        "ROW T|1|25.000|25.000|PASS", "ROW Comm error on node '00002'.", "ROW Comm error on node '00003'.",
    };
    EXPECT_EQ(logged, expectedLog);

    // Every cycle's counts: node 1 always new, node 2 new only in the first
    // cycle, node 3 never.
    const std::vector<std::string> rawRows = ReadCsv(raw);
    ASSERT_GE(rawRows.size(), 5u) << ::testing::PrintToString(rawRows);
    EXPECT_EQ(rawRows[0], "CRLF yes");
    EXPECT_EQ(rawRows[1], "HEADERS 1");
    EXPECT_EQ(rawRows[3], "ROW T|134218000|134217728|FAIL");
    EXPECT_EQ(rawRows[4], "ROW T|134217728|FAIL|FAIL");
}

// With no broadcast allowed no node converts: every node is a
// communication error. An empty string or a missing technician stop RUN.
TEST_F(ZNodeFRToolsTest, NoBroadcastMeansEveryNodeIsACommErrorAndBadStartsAreRefused)
{
    StartString({"--node", "1=134217728"});
    SetRetryCount(0);
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = static_cast<CZNodeFRVerificationDlg&>(window);
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_RUN);
        EXPECT_FALSE(dlg.IsRunning());
        CUserInput::Type(dlg, CZNodeFRVerificationDlg::IDC_TECHNICIAN, "Ana");
        CUserInput::Type(dlg, CZNodeFRVerificationDlg::IDC_NOTE, "bath 2");
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_RUN);
        ASSERT_TRUE(dlg.IsRunning());
        ASSERT_TRUE(WaitFor([&] { return dlg.m_nReadings >= 1; }));
        EXPECT_EQ(dlg.GetNodeStatus(0), znodefr::StatusComm);
        EXPECT_EQ(dlg.m_nCommErrors, 1);
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_RUN);
        ASSERT_TRUE(WaitFor([&] { return !dlg.IsRunning(); }));
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_EXIT);
    });
    CZNodeFRVerificationDlg dlg;
    dlg.AddNode(1, 1);
    dlg.SetOutputFile((folder + "/out.csv").c_str());
    dlg.SetRawFile((folder + "/raw.csv").c_str());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(sim.CountEvents("CONVERT"), 0);
    EXPECT_EQ(sim.CountEvents("REQ 000400060002901b"), 0);
    ASSERT_GE(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Please enter technician name.");

    responder.ClearMessageBoxes();
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Press(window, CZNodeFRVerificationDlg::IDC_RUN);
        CUserInput::Press(window, CZNodeFRVerificationDlg::IDC_EXIT);
    });
    CZNodeFRVerificationDlg empty;
    empty.DoModal();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Empty Z-Node FR string.", "Do you want to exit?"}));
}

TEST_F(ZNodeFRToolsTest, TheTestInputTakesAFirstAddressAndUpTo240Nodes)
{
    struct InputCase {
        const char* first;
        const char* nodes;
        bool bAccepted;
    };
    const InputCase cases[] = {{"5", "240", true}, {"248", "3", false}, {"5", "241", false}, {"5", "0", false}};
    for (const InputCase& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "/" + c.nodes);
        responder.ClearMessageBoxes();
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, CZNodeFRTestInputDlg::IDC_FIRST_ADDR, c.first);
            CUserInput::Type(window, CZNodeFRTestInputDlg::IDC_NODE_COUNT, c.nodes);
            CUserInput::Press(window, CZNodeFRTestInputDlg::IDC_OK);
            if (!c.bAccepted)
                CUserInput::Press(window, CZNodeFRTestInputDlg::IDC_CANCEL);
        });
        CZNodeFRTestInputDlg dlg;
        EXPECT_EQ(dlg.DoModal(), c.bAccepted ? IDOK : IDCANCEL);
        EXPECT_EQ(Messages().empty(), c.bAccepted);
        if (c.bAccepted) {
            EXPECT_EQ(dlg.m_nFirstAddr, 5);
            EXPECT_EQ(dlg.m_nNodes, 240u);
        }
    }
}

} // namespace
