// The parameter source's connection chain against the simulated loggers and
// modem of tests/sim/pelk_sim.py (a pseudo-terminal reached as a COM port, or
// a loopback TCP port), and against a plain TCP peer where only the bytes on
// the wire matter. The chain's dial and hang-up waits are real, so only a
// few tests dial.

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"

#include "comm/CCommConnection.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CCommTiming.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/drivers/base/TestAcqStatus.h"
#include "tests/sim/TcpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kPeerMs = 2000;

// Logger settings with hardware-revision-4 timing values of its own.
class CChainTestShell : public CKorvaneTestShell {
public:
    int GetDefaultHW4PauseAfterCmdMs() override { return hw4PauseAfterCmdMs; }
    int GetDefaultHW4PauseBetweenTxCharMs() override { return hw4PauseBetweenTxCharMs; }
    int GetDefaultHW4RxCharTimeoutMs() override { return hw4RxCharTimeoutMs; }

    int hw4PauseAfterCmdMs = 751;
    int hw4PauseBetweenTxCharMs = 0;
    int hw4RxCharTimeoutMs = 251;
};

struct CHopSetup {
    int type;
    const char* number;
};

void BuildChain(CBaseParmSrc& src, const std::vector<CHopSetup>& hops, int nTcpPort)
{
    CCommOption& chain = src.GetCommOption();
    while (chain.GetConnectionCount() > 0)
        chain.RemoveConnection(0);
    for (const CHopSetup& setup : hops) {
        auto* pHop = new CCommConnection(setup.type);
        pHop->SetNumber(setup.number);
        if (pHop->IsTcp())
            pHop->SetIPPort(nTcpPort);
        chain.AddConnection(pHop);
    }
    chain.SetTimeout(2); // seconds a dial may take
}

std::vector<std::string> ModemArgs(std::vector<std::string> more)
{
    std::vector<std::string> args{"--modem", "--guard-ms", std::to_string(CKorvaneTestShell::SimGuardMs),
                                  "--connect-ms", "150"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Starts the simulator and gives the source its port and chain.
void StartChain(CSimLink& link, CBaseParmSrc& src, const std::vector<std::string>& simArgs,
                const std::vector<CHopSetup>& hops)
{
    std::string error;
    ASSERT_TRUE(link.Start(simArgs, error)) << error;
    CCommPortInfo info;
    link.FillPortInfo(info);
    src.CopyPortInfo(info);
    BuildChain(src, hops, link.sim.IsTcp() ? link.sim.TcpPort() : 0);
}

class ParmSrcChain : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& simArgs, const std::vector<CHopSetup>& hops)
    {
        StartChain(link, src, simArgs, hops);
    }

    WORD Identify(int nAddress)
    {
        WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
        if (!comm.IdentifyDevice(deviceID, model, firmware, hardware, nAddress))
            return 0;
        return deviceID;
    }

    // The position of the first event that holds the text; -1 for none.
    int EventIndex(const std::string& text) const
    {
        const std::vector<std::string> events = link.sim.Events();
        const auto found = std::find_if(events.begin(), events.end(),
                                        [&](const std::string& e) { return e.find(text) != std::string::npos; });
        return found == events.end() ? -1 : static_cast<int>(found - events.begin());
    }

    std::string Statuses() const
    {
        std::string all;
        for (const std::string& line : shell.statuses)
            all += line + "|";
        return all;
    }

    CChainTestShell shell;
    CTestAcqStatus acqStatus;
    CSimLink link;
    CBaseParmSrc src;
    CCommKorvane comm;
};

} // namespace

// PC, landline modem, then logger 12 switching its port 3 through to
// logger 5: dialled, routed, relayed; closing unroutes before hanging up.
TEST_F(ParmSrcChain, DialUpThenRouteDialsRoutesRelaysAndClosesInReverse)
{
    ASSERT_NO_FATAL_FAILURE(Start(ModemArgs({"--device", "addr=12", "--device", "addr=5,behind=12/3,id=505"}),
                                  {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "5551234"}, {CONN_PELK_ROUTE, "12 3"}}));
    ASSERT_TRUE(src.doOpenCommChannel(&comm)) << shell.diag;
    EXPECT_TRUE(link.sim.HasEvent("DIAL 5551234"));
    EXPECT_TRUE(link.sim.HasEvent("ROUTE 12 open 3"));
    EXPECT_EQ(comm.GetRelayAddr(), 12);
    EXPECT_EQ(comm.GetRelayPort(), 3);
    EXPECT_EQ(src.GetChainOpenCount(), 1);
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    EXPECT_TRUE(shell.StatusHas("Dialing 5551234...")) << Statuses();
    EXPECT_TRUE(shell.StatusHas("CONNECT"));
    EXPECT_TRUE(shell.DiagHas("Dial modem status = 1; 'CONNECT'\r\n")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Opened addr '12' port '3..."));
    EXPECT_EQ(Identify(5), 505);

    EXPECT_TRUE(src.doCloseCommChannel(&comm));
    ASSERT_TRUE(link.sim.WaitEvent("HANGUP", CSimLink::EventWaitMs));
    EXPECT_LT(EventIndex("ROUTE 12 close"), EventIndex("HANGUP"));
    EXPECT_NE(EventIndex("ROUTE 12 close"), -1);
    EXPECT_TRUE(shell.StatusHas("Hangup modem"));
    EXPECT_EQ(src.GetChainOpenCount(), 0);
    EXPECT_FALSE(comm.IsOpen());
}

// A hop that fails behind a dialled modem and an opened route: the route
// is closed and the modem hung up, last first, before the port closes.
TEST_F(ParmSrcChain, FailedOpenClosesRoutesAndHangsUpWhatItOpened)
{
    ASSERT_NO_FATAL_FAILURE(Start(ModemArgs({"--device", "addr=5"}), {{CONN_DIRECT, ""},
                                                                      {CONN_LANDLINE_PELK, "5551234"},
                                                                      {CONN_PELK_ROUTE, "5 2"},
                                                                      {CONN_PELK_ROUTE, "6 1"}}));
    EXPECT_FALSE(src.doOpenCommChannel(&comm));
    EXPECT_TRUE(link.sim.HasEvent("ROUTE 5 open 2"));
    EXPECT_FALSE(shell.DiagHas("Opened addr '6' port '1..."));
    ASSERT_TRUE(link.sim.WaitEvent("HANGUP", CSimLink::EventWaitMs)) << shell.diag;
    EXPECT_NE(EventIndex("ROUTE 5 close"), -1);
    EXPECT_LT(EventIndex("ROUTE 5 close"), EventIndex("HANGUP"));
    EXPECT_EQ(src.GetChainOpenCount(), 0);
    EXPECT_FALSE(comm.IsOpen());
}

TEST_F(ParmSrcChain, BusyLineFailsWithLastErrorSevenAndItsStatusText)
{
    ASSERT_NO_FATAL_FAILURE(
        Start(ModemArgs({"--dial", "777=BUSY"}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "777"}}));
    EXPECT_FALSE(src.doOpenCommChannel(&comm));
    EXPECT_EQ(src.GetLastError(), PARMSRC_LINE_BUSY);
    EXPECT_TRUE(shell.StatusHas("Unable to dial modem.\nLINE BUSY")) << Statuses();
    EXPECT_TRUE(shell.DiagHas("Dial modem status = 5; 'LINE BUSY'\r\n")) << shell.diag;
    EXPECT_EQ(src.GetChainOpenCount(), 0);
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_FALSE(link.sim.HasEvent("HANGUP")); // nothing was connected
}

// The modem never gets as far as dialling.
TEST_F(ParmSrcChain, ModemThatCannotDialReportsWhy)
{
    struct CCase {
        std::vector<std::string> simArgs;
        const char* modemType;
        const char* number;
        int nLastError;
        const char* status; // in the status bar, or empty
        const char* diag;   // in the diagnostic output, or empty
    };
    const std::vector<CCase> cases = {
        {ModemArgs({}), "Custom", "555", PARMSRC_MODEM_PARAMS, "Bad MODEM parameters.", ""},
        {ModemArgs({"--modem-dead"}), "Hayes Compatible", "555", PARMSRC_MODEM_INIT, "Fail initialized MODEM.",
         "Fail initializing modem. Retry!"},
        {ModemArgs({}), "Hayes Compatible", "", PARMSRC_NO_PHONE_NUMBER, "", "No phone number specified."},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.nLastError);
        CChainTestShell caseShell;
        CTestAcqStatus caseStatus;
        CSimLink caseLink;
        CBaseParmSrc caseSrc;
        ASSERT_NO_FATAL_FAILURE(
            StartChain(caseLink, caseSrc, c.simArgs, {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, c.number}}));
        caseSrc.GetCommOption().SetModemType(c.modemType);
        CCommKorvane caseComm;

        EXPECT_FALSE(caseSrc.doOpenCommChannel(&caseComm));
        EXPECT_EQ(caseSrc.GetLastError(), c.nLastError);
        if (*c.status != '\0') {
            EXPECT_TRUE(caseShell.StatusHas(c.status));
        }
        if (*c.diag != '\0') {
            EXPECT_TRUE(caseShell.DiagHas(c.diag)) << caseShell.diag;
        }
        EXPECT_FALSE(caseLink.sim.HasEvent("DIAL"));
        EXPECT_FALSE(caseComm.IsOpen());
    }
}

TEST_F(ParmSrcChain, LettersOnlyRouteOpensLoggerOnePortZero)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1"}, {{CONN_PELK_ROUTE, "abc"}}));
    ASSERT_TRUE(src.doOpenCommChannel(&comm)) << shell.diag;
    EXPECT_TRUE(shell.StatusHas("Fail to parse Pelk address/port string 'abc'"));
    EXPECT_TRUE(shell.DiagHas("Fail to parse Pelk address/port string 'abc'"));
    EXPECT_TRUE(link.sim.HasEvent("ROUTE 1 open 0"));
    EXPECT_EQ(comm.GetRelayAddr(), 1);
    EXPECT_EQ(comm.GetRelayPort(), 0);
    // Closing takes the same address as the opening did.
    EXPECT_TRUE(src.doCloseCommChannel(&comm));
    EXPECT_TRUE(link.sim.HasEvent("ROUTE 1 close"));
}

// An inner user shares the open chain; its close sends nothing, and the
// outer close takes the chain down.
TEST_F(ParmSrcChain, NestedOpenSharesTheChainAndOnlyTheLastCloseSends)
{
    ASSERT_NO_FATAL_FAILURE(
        Start({"--device", "addr=1", "--device", "addr=7,behind=1/2,id=707"}, {{CONN_PELK_ROUTE, "1 2"}}));
    ASSERT_TRUE(src.doOpenCommChannel(&comm));
    ASSERT_TRUE(src.doOpenCommChannel(&comm));
    EXPECT_EQ(link.sim.CountEvents("ROUTE 1 open"), 1);
    EXPECT_EQ(src.GetChainOpenCount(), 2);

    const int nRouteCommands = link.sim.CountEvents("cmd=5 ");
    EXPECT_TRUE(src.doCloseCommChannel(&comm));
    EXPECT_TRUE(comm.IsOpen());
    EXPECT_EQ(src.GetChainOpenCount(), 1);
    // The logger answers through the route still open; everything sent
    // before that has reached the simulator.
    EXPECT_EQ(Identify(7), 707);
    EXPECT_EQ(link.sim.CountEvents("cmd=5 "), nRouteCommands);
    EXPECT_FALSE(link.sim.HasEvent("ROUTE 1 close"));

    EXPECT_TRUE(src.doCloseCommChannel(&comm));
    EXPECT_TRUE(link.sim.HasEvent("ROUTE 1 close"));
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(src.GetChainOpenCount(), 0);
    // A close too many changes nothing.
    EXPECT_FALSE(src.closeConnectionChain(&comm));
    EXPECT_EQ(src.GetChainOpenCount(), 0);
}

// A radio that answers nothing to its dial command is taken to pass the
// link through already.
TEST_F(ParmSrcChain, SilentRadioHopDoesNotFailTheChain)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=1,id=321"}, {{CONN_RADIO, "12"}}));
    ASSERT_TRUE(src.doOpenCommChannel(&comm)) << shell.diag;
    EXPECT_EQ(src.GetChainOpenCount(), 1);
    EXPECT_EQ(Identify(1), 321);
    EXPECT_TRUE(src.doCloseCommChannel(&comm));
}

// Without ReducePelkRetry a route the logger does not acknowledge is asked
// for once more; with it, once only. One packet try per request.
TEST_F(ParmSrcChain, UnacknowledgedRouteIsRetriedOnlyWithoutReducePelkRetry)
{
    for (BOOL bReduce : {TRUE, FALSE}) {
        SCOPED_TRACE(bReduce ? "ReducePelkRetry on" : "ReducePelkRetry off");
        CChainTestShell caseShell;
        caseShell.reducePelkRetry = bReduce;
        caseShell.numPelkRetry = 1;
        CTestAcqStatus caseStatus;
        CSimLink caseLink;
        CBaseParmSrc caseSrc;
        ASSERT_NO_FATAL_FAILURE(StartChain(caseLink, caseSrc, {"--device", "addr=5", "--fault", "silence@5/2"},
                                           {{CONN_PELK_ROUTE, "5 2"}}));
        CCommKorvane caseComm;

        EXPECT_FALSE(caseSrc.doOpenCommChannel(&caseComm));
        EXPECT_EQ(caseLink.sim.CountEvents("ROUTE 5 open 2"), bReduce ? 1 : 2);
        EXPECT_EQ(caseShell.DiagHas("Retrying addr '5' port '2..."), !bReduce);
        EXPECT_FALSE(caseShell.DiagHas("Opened addr"));
        // The logger switched its port through though its answer was lost:
        // the failed open closes that route again.
        EXPECT_TRUE(caseLink.sim.WaitEvent("ROUTE 5 close", CSimLink::EventWaitMs)) << caseShell.diag;
        EXPECT_FALSE(caseComm.IsOpen());
    }
}

// A route the logger will not close: the per-hop close always broadcasts
// the port release; the whole-chain close only when BroadcastCloseCmd is on.
TEST_F(ParmSrcChain, UnclosableRouteFallsBackToTheBroadcastRelease)
{
    struct CCase {
        bool bPerHop;
        BOOL bBroadcastSetting;
        bool bBroadcast;
    };
    for (const CCase& c : {CCase{true, FALSE, true}, CCase{false, FALSE, false}, CCase{false, TRUE, true}}) {
        SCOPED_TRACE(std::string(c.bPerHop ? "per hop" : "whole chain") + (c.bBroadcastSetting ? ", setting on" : ""));
        CChainTestShell caseShell;
        caseShell.broadcastClose = c.bBroadcastSetting;
        caseShell.numPelkRetry = 1;
        CTestAcqStatus caseStatus;
        CSimLink caseLink;
        CBaseParmSrc caseSrc;
        ASSERT_NO_FATAL_FAILURE(StartChain(caseLink, caseSrc, {"--device", "addr=5", "--fault", "silence@5/255"},
                                           {{CONN_PELK_ROUTE, "5 2"}}));
        CCommKorvane caseComm;

        // With the setting on, opening a route releases the port first.
        int nBroadcasts = 0;
        if (c.bPerHop) {
            ASSERT_TRUE(caseSrc.doOpenCommChannelTo(&caseComm, 0));
            nBroadcasts = caseLink.sim.CountEvents("dst=0");
            EXPECT_TRUE(caseSrc.doCloseCommChannelTo(&caseComm, 0));
            EXPECT_TRUE(caseShell.DiagHas("Closing port addr '5'..."));
            EXPECT_TRUE(caseShell.DiagHas("Broadcasting close port..."));
        } else {
            ASSERT_TRUE(caseSrc.doOpenCommChannel(&caseComm));
            nBroadcasts = caseLink.sim.CountEvents("dst=0");
            EXPECT_TRUE(caseSrc.doCloseCommChannel(&caseComm));
        }
        EXPECT_TRUE(caseLink.sim.HasEvent("ROUTE 5 close"));
        EXPECT_EQ(caseLink.sim.CountEvents("dst=0") > nBroadcasts, c.bBroadcast);
        EXPECT_FALSE(caseComm.IsOpen());
    }
}

// The port settings the communication object gets: a TCP first hop gives
// the host and TCP port, any other first hop empties the host. The source's
// own settings stay as they are.
TEST_F(ParmSrcChain, FirstHopDecidesBetweenSocketAndComPort)
{
    for (bool bTcp : {true, false}) {
        SCOPED_TRACE(bTcp ? "TCP first hop" : "direct first hop");
        CChainTestShell caseShell;
        CTestAcqStatus caseStatus;
        CSimLink caseLink;
        std::string error;
        std::vector<std::string> args{"--device", "addr=2,id=502"};
        if (bTcp)
            args.insert(args.begin(), "--tcp");
        ASSERT_TRUE(caseLink.Start(args, error)) << error;
        CBaseParmSrc caseSrc;
        CCommPortInfo info;
        caseLink.FillPortInfo(info);
        info.SetIPAddr("192.0.2.1"); // not where the device is
        info.SetIPPort(1);
        caseSrc.CopyPortInfo(info);
        BuildChain(caseSrc, {{bTcp ? CONN_CELL_TCP : CONN_DIRECT, "127.0.0.1"}}, caseLink.sim.TcpPort());
        CCommKorvane caseComm;

        ASSERT_TRUE(caseSrc.doOpenCommChannel(&caseComm)) << caseShell.diag;
        EXPECT_EQ(caseComm.GetLinkMode(), bTcp ? CCommBase::LINK_TCP : CCommBase::LINK_SERIAL);
        EXPECT_EQ(std::string(caseComm.GetPortInfo().GetIPAddr()), bTcp ? "127.0.0.1" : "");
        if (bTcp) {
            EXPECT_EQ(caseComm.GetPortInfo().GetIPPort(), caseLink.sim.TcpPort());
        }
        EXPECT_EQ(caseComm.GetCommOption(), &caseSrc.GetCommOption());
        EXPECT_EQ(std::string(caseSrc.GetPortInfo().GetIPAddr()), "192.0.2.1");
        EXPECT_EQ(caseSrc.GetPortInfo().GetIPPort(), 1);
        WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
        int nAddress = 2;
        EXPECT_TRUE(caseComm.IdentifyDevice(deviceID, model, firmware, hardware, nAddress));
        EXPECT_EQ(deviceID, 502);
        EXPECT_TRUE(caseSrc.doCloseCommChannel(&caseComm));
    }
}

// A port that will not open: its name in the diagnostic output, and the
// application's status code for the data source's message.
TEST_F(ParmSrcChain, PortThatWillNotOpenIsReportedWithItsStatusCode)
{
    {
        CScopedComPort missing(58, "/nonexistent/quorix-tty");
        CCommPortInfo info;
        info.SetPortIndex(57);
        src.CopyPortInfo(info);
        BuildChain(src, {{CONN_DIRECT, ""}}, 0);
        EXPECT_FALSE(src.doOpenCommChannel(&comm));
        EXPECT_TRUE(shell.DiagHas("Fail to open 'COM58'.\r\n")) << shell.diag;
        EXPECT_EQ(acqStatus.code, CAcqStatusServices::kComPortNotOpen);
    }
    CTcpPeer closed;
    std::string error;
    ASSERT_TRUE(closed.Listen(error)) << error;
    const int nPort = closed.Port();
    closed.StopListening();
    BuildChain(src, {{CONN_KESTA80_CELL, "127.0.0.1"}}, nPort);
    EXPECT_FALSE(src.doOpenCommChannel(&comm));
    EXPECT_TRUE(shell.DiagHas("Fail to open TCP/IP socket '127.0.0.1:" + std::to_string(nPort) + "'.\r\n"))
        << shell.diag;
    EXPECT_EQ(acqStatus.code, CAcqStatusServices::kSocketNotOpen);
    EXPECT_EQ(src.GetChainOpenCount(), 0);
}

// A COM port that another window of the program holds: the log names the
// port and the holder, by its caption when the holder gave one, while the
// status code stays the plain port failure.
TEST_F(ParmSrcChain, PortHeldByAnotherWindowIsLoggedWithItsHolder)
{
    struct Case {
        const char* holderName;
        const char* logged;
    };
    const Case cases[] = {
        {"Pelk Quick Data Upload", "Fail to open 'COM57': the port is in use by the window 'Pelk Quick Data Upload'."},
        {"", "Fail to open 'COM57': the port is in use by another window of this program."},
    };
    const std::string logPath = ::testing::TempDir() + "quorix-held-port.log";
    shell.logFile.SetFileName(logPath.c_str());
    shell.logFile.SetEnabled(TRUE);
    ASSERT_NO_FATAL_FAILURE(Start({"--device", "addr=5"}, {{CONN_DIRECT, ""}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        std::remove(logPath.c_str());
        CBaseParmSrc holderSrc;
        holderSrc.CopyPortInfo(src.GetPortInfo());
        BuildChain(holderSrc, {{CONN_DIRECT, ""}}, 0);
        CCommKorvane holder;
        holder.SetHolderName(c.holderName);
        ASSERT_TRUE(holderSrc.doOpenCommChannel(&holder)) << shell.diag;

        EXPECT_FALSE(src.doOpenCommChannel(&comm));
        EXPECT_EQ(acqStatus.code, CAcqStatusServices::kComPortNotOpen);
        std::ifstream log(logPath);
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        EXPECT_TRUE(holderSrc.doCloseCommChannel(&holder));
    }
    // Once the holder has let go, the port opens.
    EXPECT_TRUE(src.doOpenCommChannel(&comm)) << shell.diag;
    EXPECT_TRUE(src.doCloseCommChannel(&comm));
}

// Hops that only write to the link, seen by a plain TCP peer: a cellular
// modem woken with four zero bytes, an addressable converter with the low
// byte of the device id, and the cellular submersible-logger link (36),
// which only the whole-chain open knows.
TEST_F(ParmSrcChain, WakeUpHopsWriteTheirBytesAndType36IsChainOnly)
{
    CTcpPeer peer;
    std::string error;
    ASSERT_TRUE(peer.Listen(error)) << error;
    src.SetDeviceID(0x1A2B);
    BuildChain(src, {{CONN_CELL_TCP, "127.0.0.1"}, {CONN_ADDR_CONVERTER, ""}}, peer.Port());
    ASSERT_TRUE(src.doOpenCommChannel(&comm)) << shell.diag;
    ASSERT_TRUE(peer.Accept(kPeerMs));
    EXPECT_EQ(peer.Read(7, kPeerMs), std::string(4, '\0') + "*2B");
    peer.CloseConnection();
    EXPECT_TRUE(src.doCloseCommChannel(&comm));

    BuildChain(src, {{CONN_KESTA80_CELL, "127.0.0.1"}}, peer.Port());
    ASSERT_TRUE(src.doOpenCommChannel(&comm)) << shell.diag;
    ASSERT_TRUE(peer.Accept(kPeerMs));
    EXPECT_EQ(peer.Read(4, kPeerMs), std::string(4, '\0'));
    peer.CloseConnection();
    EXPECT_TRUE(src.doCloseCommChannel(&comm));

    EXPECT_FALSE(src.doOpenCommChannelTo(&comm, 0));
    EXPECT_TRUE(shell.StatusHas("Unknown connection type '36'."));
    EXPECT_TRUE(shell.DiagHas("Unknown connection type '36'.\r\n"));
    EXPECT_FALSE(comm.IsOpen());
}

// Hardware-revision-4 devices override three timing entries with the
// settings' values; the rest of the record stays.
TEST_F(ParmSrcChain, HardwareRevision4TimingOverridesThreeEntries)
{
    shell.hw4PauseAfterCmdMs = 777;
    shell.hw4PauseBetweenTxCharMs = 9;
    shell.hw4RxCharTimeoutMs = 333;
    BuildChain(src, {{CONN_DIRECT, ""}}, 0);
    src.copyPortInfoToComm(&comm);
    std::vector<int> plain;
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        plain.push_back(comm.GetTimingValue(i));

    src.SetHW4Timing(TRUE);
    src.copyPortInfoToComm(&comm);
    for (int i = 0; i < CCommTiming::NumValues; ++i) {
        SCOPED_TRACE(i);
        switch (i) {
        case CCommTiming::RESPONSE_START_TIMEOUT:
            EXPECT_EQ(comm.GetTimingValue(i), 777);
            break;
        case CCommTiming::TX_CHAR_SPACING:
            EXPECT_EQ(comm.GetTimingValue(i), 9);
            break;
        case CCommTiming::RX_CHAR_TIMEOUT:
            EXPECT_EQ(comm.GetTimingValue(i), 333);
            break;
        default:
            EXPECT_EQ(comm.GetTimingValue(i), plain[static_cast<size_t>(i)]);
        }
    }
}

// Closing on a port that is not open touches nothing.
TEST_F(ParmSrcChain, ClosingOnAClosedPortChangesNothing)
{
    BuildChain(src, {{CONN_PELK_ROUTE, "5 2"}}, 0);
    EXPECT_FALSE(src.closeConnectionChain(&comm));
    EXPECT_FALSE(src.closeConnectionHop(&comm, 0));
    EXPECT_TRUE(shell.DiagHas("Unopened port.  Skip closing connection.\r\n"));
    EXPECT_FALSE(src.openConnectionHop(&comm, 0));
}
