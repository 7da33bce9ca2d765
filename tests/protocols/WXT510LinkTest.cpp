// The WXT510 link against the transmitter of tests/sim/wxt_sim.py on a
// pseudo-terminal: the address query in both modes, the command exchange
// with its echo check, replies that are late, cut, too long or from another
// address, the mode switches, and the search over the COM ports.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "comm/ComPortProbe.h"
#include "protocols/CCommWXT510.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWXTLinkCom = 63;
constexpr int kWXTSilentCom = 61;
// What the simulated transmitter notes comes late on a loaded machine.
constexpr int kWXTEventMs = 10000;

class CWXTLinkShell : public CKorvaneTestShell {
public:
    int GetDetectCOMPort() override { return detectSetting; }
    int detectSetting = 0;
};

class WXT510LinkTest : public ::testing::Test {
protected:
    WXT510LinkTest() { chain.AddConnection(new CCommConnection(CONN_DIRECT)); }
    void SetUp() override { ResetDetectedComPorts(); }
    void TearDown() override { ResetDetectedComPorts(); }

    void StartSim(const std::vector<std::string>& args)
    {
        link.reset();
        port.reset();
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/wxt_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kWXTLinkCom, sim->PtyPath());
    }

    // A new link on the transmitter's port at the mode's preset.
    void OpenLink(bool bSDI12)
    {
        link = std::make_unique<CCommWXT510>();
        CCommPortInfo info;
        if (bSDI12)
            info.SetDefaultsWXT510SDI12(kWXTLinkCom - 1);
        else
            info.SetDefaultsWXT510(kWXTLinkCom - 1);
        ASSERT_TRUE(OpenCommLink(link.get(), &chain, info, nullptr));
    }

    void Start(const std::vector<std::string>& args, bool bSDI12 = false)
    {
        ASSERT_NO_FATAL_FAILURE(StartSim(args));
        ASSERT_NO_FATAL_FAILURE(OpenLink(bSDI12));
    }

    std::vector<std::string> Commands() const { return sim->EventsAfter("CMD "); }

    bool DiagBefore(const std::string& first, const std::string& second) const
    {
        const size_t a = shell.diag.find(first);
        const size_t b = shell.diag.find(second);
        return a != std::string::npos && b != std::string::npos && a < b;
    }

    CWXTLinkShell shell;
    CCommOption chain;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CCommWXT510> link;
};

TEST_F(WXT510LinkTest, AddressQueryTakesTheDigitTheTransmitterAnswers)
{
    struct Case {
        const char* addr;
        int nResult;
        char cAddress;
    } const cases[] = {{"0", 1, '0'}, {"7", 1, '7'}, {"A", 0, '-'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addr);
        ASSERT_NO_FATAL_FAILURE(Start({"--addr", c.addr}));
        char cAddress = '-';
        EXPECT_EQ(link->QueryAddress(cAddress, FALSE), c.nResult) << shell.diag;
        EXPECT_EQ(cAddress, c.cAddress);
        ASSERT_TRUE(sim->WaitEvent("CMD ?", kWXTEventMs));
        EXPECT_EQ(Commands(), std::vector<std::string>{"?"});
    }
    EXPECT_TRUE(shell.DiagHas("Send: '?'; Recv: '7'\r\n")) << shell.diag;
}

TEST_F(WXT510LinkTest, SDI12ModeIsAskedInItsOwnFormAndSpeed)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--mode", "sdi12", "--addr", "4"}, true));
    char cAddress = '-';
    EXPECT_EQ(link->QueryAddress(cAddress, TRUE), 1) << shell.diag;
    EXPECT_EQ(cAddress, '4');
    EXPECT_EQ(Commands(), std::vector<std::string>{"?!"});

    // The RS-232 query at 19200 baud is not heard: two reads, then <NUL>.
    ASSERT_NO_FATAL_FAILURE(OpenLink(false));
    shell.diag.clear();
    EXPECT_EQ(link->QueryAddress(cAddress, FALSE), 0);
    EXPECT_TRUE(sim->WaitEvent("DEAF ?", kWXTEventMs));
    EXPECT_TRUE(shell.DiagHas("Send: '?'; Recv: <NUL>\r\n")) << shell.diag;
}

TEST_F(WXT510LinkTest, CommandIsSentAfterTheAddressAndItsEchoChecked)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    char reply[CCommWXT510::ReplyBufferSize] = {};
    ASSERT_EQ(link->SendCommand("WU", '0', reply), 1);
    EXPECT_EQ(std::string(reply).rfind("0WU,R=11111100&01001000,I=5,", 0), 0U) << reply;

    struct Case {
        const char* command;
        int nResult;
    } const cases[] = {
        // The selection is repeated with '&' between its halves.
        {"WU,R=0100100001001000", 1},
        {"WU,I=4", 1},
        {"TU,P=M,T=C", 1},
        // A refused setting is answered, but not repeated.
        {"WU,Q=1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(link->SendCommand(c.command, '0', nullptr), c.nResult) << shell.diag;
    }
    EXPECT_TRUE(shell.DiagHas("Send: '0WU,I=4'; Recv: '0WU,I=4'")) << shell.diag;
    // A command for another address gets no answer.
    EXPECT_EQ(link->SendCommand("WU,I=4", '5', nullptr), 0);
    ASSERT_TRUE(sim->WaitEvent("CMD 5WU,I=4", kWXTEventMs));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"0WU", "0WU,R=0100100001001000", "0WU,I=4", "0TU,P=M,T=C",
                                                    "0WU,Q=1", "5WU,I=4"}));
}

// Replies that come late, in parts, without a line end, too long, for
// another address or byte by byte without end: each exchange ends, and
// only a whole, repeated echo counts.
TEST_F(WXT510LinkTest, FaultyRepliesEndTheExchangeWithoutAnEcho)
{
    struct Case {
        const char* fault;
        int nEcho;
    } const cases[] = {
        {"split", 1},        {"no-line-end", 1}, {"overlong", 0},
        {"other-address", 0}, {"trickle", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_NO_FATAL_FAILURE(Start({"--fault", c.fault}));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(link->SendCommand("WU,I=4", '0', nullptr), c.nEcho) << shell.diag;
        // The reply wait ends at its time-out after the last byte, and
        // within a few seconds whatever the transmitter sends.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    }
    // A long reply is cut to the caller's buffer.
    ASSERT_NO_FATAL_FAILURE(Start({"--fault", "overlong"}));
    char reply[CCommWXT510::ReplyBufferSize + 8];
    std::memset(reply, 'x', sizeof(reply));
    ASSERT_EQ(link->SendCommand("R0", '0', reply), 1);
    EXPECT_EQ(std::strlen(reply), static_cast<size_t>(CCommWXT510::ReplyBufferSize - 1));
    EXPECT_EQ(reply[CCommWXT510::ReplyBufferSize], 'x');
}

TEST_F(WXT510LinkTest, SwitchesGoThroughTheResetIntoTheOtherMode)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    ASSERT_EQ(link->SwitchToSDI12('0'), 1) << shell.diag;
    ASSERT_TRUE(sim->WaitEvent("MODE sdi12", kWXTEventMs));
    EXPECT_EQ(Commands(), (std::vector<std::string>{"0XU,M=S,C=1,B=1200,D=7,P=E,S=1", "0XZ"}));

    ASSERT_NO_FATAL_FAILURE(OpenLink(true));
    char cAddress = '-';
    ASSERT_EQ(link->QueryAddress(cAddress, TRUE), 1) << shell.diag;
    ASSERT_EQ(link->SwitchToRS232(cAddress), 1) << shell.diag;
    ASSERT_TRUE(sim->WaitEvent("MODE rs232", kWXTEventMs));
    EXPECT_EQ(sim->CountEvents("CMD 0XXU,M=P,C=2,B=19200,D=8,P=N,S=1!"), 1);
    // The second reset comes at the old speed, which the restarted
    // transmitter no longer hears.
    EXPECT_TRUE(sim->WaitEvent("DEAF 0XZ!", kWXTEventMs));

    ASSERT_NO_FATAL_FAILURE(OpenLink(false));
    EXPECT_EQ(link->QueryAddress(cAddress, FALSE), 1);
}

TEST_F(WXT510LinkTest, SwitchAnsweredByAnotherAddressLeavesTheMode)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--fault", "other-address"}));
    EXPECT_EQ(link->SwitchToSDI12('0'), 0);
    EXPECT_TRUE(shell.DiagHas("Switch from RS232 to SDI12: respond SDI-12 address mismatch.")) << shell.diag;
    EXPECT_FALSE(sim->HasEvent("MODE"));
    EXPECT_FALSE(sim->HasEvent("CMD 0XZ"));

    ASSERT_NO_FATAL_FAILURE(Start({"--mode", "sdi12", "--silent", "0XXU,M=P,C=2,B=19200,D=8,P=N,S=1!"}, true));
    shell.diag.clear();
    EXPECT_EQ(link->SwitchToRS232('0'), 0);
    EXPECT_TRUE(shell.DiagHas("Recv: <NUL>")) << shell.diag;
}

// COM61 is a line nobody answers on; the transmitter waits on COM63 in
// SDI-12 mode.
TEST_F(WXT510LinkTest, SearchFindsTheTransmitterInSDI12ModeAndSwitchesIt)
{
    CPtyPair silent;
    std::string error;
    ASSERT_TRUE(silent.Start(error)) << error;
    CScopedComPort silentPort(kWXTSilentCom, silent.EndA());
    ASSERT_NO_FATAL_FAILURE(StartSim({"--mode", "sdi12"}));

    CCommPortInfo info;
    CTestProgress progress;
    int bSwitch = 1;
    ASSERT_EQ(FindWXT510Port(info, bSwitch, &progress), 1) << shell.diag;
    EXPECT_EQ(bSwitch, 0);
    EXPECT_EQ(info.GetPortIndex(), kWXTLinkCom - 1);
    EXPECT_EQ(info.GetBaudRate(), 1200);
    ASSERT_TRUE(sim->WaitEvent("MODE rs232", kWXTEventMs));
    // Both passes tried the silent port first; the first found nothing at
    // 19200 baud on the transmitter's port.
    EXPECT_TRUE(DiagBefore("Searching for WXT510/WXT520 on COM61...", "Searching for WXT510/WXT520 on COM63..."));
    EXPECT_TRUE(DiagBefore("Searching for WXT510/WXT520 on COM63...",
                           "Searching for WXT510/WXT520 SDI-12 mode on COM61..."));
    EXPECT_TRUE(DiagBefore("Searching for WXT510/WXT520 SDI-12 mode on COM61...",
                           "Found WXT510/WXT520 SDI-12 mode on COM63."));
    EXPECT_TRUE(shell.DiagHas("Switching WXT510/WXT520 on COM63 from SDI-12 to RS232 mode...")) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("DEAF ? (19200)"));

    // Found in RS-232 mode now, in the first pass.
    shell.diag.clear();
    bSwitch = 1;
    ASSERT_EQ(FindWXT510Port(info, bSwitch, nullptr), 1) << shell.diag;
    EXPECT_EQ(bSwitch, 0);
    EXPECT_EQ(info.GetBaudRate(), 19200);
    EXPECT_FALSE(shell.DiagHas("SDI-12 mode"));
}

TEST_F(WXT510LinkTest, SearchWithoutASwitchLeavesTheWishAndWithoutPortsEndsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(StartSim({"--mode", "sdi12"}));
    CCommPortInfo info;
    int bSwitch = 0;
    ASSERT_EQ(FindWXT510Port(info, bSwitch, nullptr), 1);
    EXPECT_EQ(bSwitch, 0);
    EXPECT_FALSE(sim->HasEvent("MODE"));

    ResetDetectedComPorts();
    shell.detectSetting = -1; // nothing is probed: no port at all
    shell.diag.clear();
    bSwitch = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FindWXT510Port(info, bSwitch, nullptr), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(shell.DiagHas("No COM port detected.")) << shell.diag;
    EXPECT_EQ(bSwitch, 1);
    EXPECT_EQ(FindWXT510Fallback(info), 0);
}

} // namespace
