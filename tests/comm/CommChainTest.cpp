// Connection chains against the simulated loggers and modem: every shape
// (direct, TCP, modem with a route, a two-level route), and the ways an
// opening fails, each ending with the modem hung up and the port released.

#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct CHopSetup {
    int type;
    const char* number;
};

void BuildChain(CCommOption& chain, const std::vector<CHopSetup>& hops, int nTcpPort = 0)
{
    while (chain.GetConnectionCount() > 0)
        chain.RemoveConnection(0);
    for (const CHopSetup& hop : hops) {
        auto* pHop = new CCommConnection(hop.type);
        pHop->SetNumber(hop.number);
        if (pHop->IsTcp())
            pHop->SetIPPort(nTcpPort);
        chain.AddConnection(pHop);
    }
    chain.SetTimeout(2); // seconds a dial may take
}

class CommChainTest : public ::testing::Test {
protected:
    // Starts the simulator, builds the chain and opens the PC side.
    void Open(const std::vector<std::string>& simArgs, const std::vector<CHopSetup>& hops)
    {
        std::string error;
        ASSERT_TRUE(m_link.Start(simArgs, error)) << error;
        BuildChain(m_chain, hops, m_link.sim.IsTcp() ? m_link.sim.TcpPort() : 0);
        m_link.FillPortInfo(m_info);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, m_info, &m_history)) << m_history.Text();
    }

    BOOL OpenHops()
    {
        m_nError = 0;
        return OpenConnection(m_nFirstPort, m_nError, m_bNoAction, &m_comm, &m_chain, m_info, &m_history);
    }

    WORD Identify(int nAddress)
    {
        WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
        if (!m_comm.IdentifyDevice(deviceID, model, firmware, hardware, nAddress))
            return 0;
        return deviceID;
    }

    // Closes the chain and the port; the port must be free afterwards.
    void CloseAll()
    {
        CloseConnection(&m_comm, &m_chain, &m_history);
        while (m_comm.IsOpen() && m_comm.Close() != 0) {
        }
        EXPECT_EQ(CCommBase::GetPortOwner(CSimLink::ComNumber - 1), nullptr);
    }

    static std::vector<std::string> ModemArgs(std::vector<std::string> more)
    {
        std::vector<std::string> args{"--modem", "--guard-ms", std::to_string(CKorvaneTestShell::SimGuardMs),
                                      "--connect-ms", "150"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    CKorvaneTestShell m_shell;
    CSimLink m_link;
    CCommOption m_chain;
    CCommPortInfo m_info;
    CCommKorvane m_comm;
    CRecordingHistory m_history;
    int m_nFirstPort = -1;
    int m_nError = 0;
    BOOL m_bNoAction = FALSE;
};

} // namespace

TEST_F(CommChainTest, DirectLinkOpensIdentifiesAndCloses)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,id=501"}, {{CONN_DIRECT, ""}}));
    EXPECT_EQ(m_history.lines.front(), "Opening COM57...Done!");
    ASSERT_TRUE(OpenHops());
    EXPECT_TRUE(m_bNoAction); // a direct hop needs no opening action
    EXPECT_EQ(m_nFirstPort, 1);
    EXPECT_EQ(Identify(1), 501);
    CloseAll();
}

TEST_F(CommChainTest, TcpLinkOpensTheSocketAndWakesThePacketModem)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--tcp", "--device", "addr=2,id=502"}, {{CONN_CELL_TCP, "127.0.0.1"}}));
    EXPECT_EQ(m_history.lines.front(), "Opening socket to 127.0.0.1:" + std::to_string(m_link.sim.TcpPort()) + "...Done!");
    EXPECT_EQ(m_comm.GetLinkMode(), CCommBase::LINK_TCP);
    EXPECT_EQ(m_comm.GetTimingValue(CCommTiming::TX_CHAR_SPACING), 2); // the packet-data record
    ASSERT_TRUE(OpenHops());
    EXPECT_FALSE(m_bNoAction);
    EXPECT_EQ(Identify(2), 502);
    CloseAll();
}

// PC, landline modem, then logger 5 switching its port 2 through to
// logger 7: dialled, routed, relayed, then unrouted and hung up.
TEST_F(CommChainTest, ModemWithRouteReachesTheLoggerBehindAndHangsUp)
{
    ASSERT_NO_FATAL_FAILURE(Open(ModemArgs({"--device", "addr=5", "--device", "addr=7,behind=5/2,id=707"}),
                                 {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "5551234"}, {CONN_PELK_ROUTE, "5 2"}}));
    ASSERT_TRUE(OpenHops()) << m_history.Text();
    EXPECT_TRUE(m_history.Has("Loading MODEM options...Done!")) << m_history.Text();
    EXPECT_TRUE(m_history.Has("Initializing MODEM...Done!"));
    EXPECT_TRUE(m_history.Has("Dialing 5551234...CONNECT"));
    EXPECT_TRUE(m_history.Has("Opened addr '5' port '2..."));
    EXPECT_EQ(Identify(7), 707);
    EXPECT_TRUE(m_link.sim.HasEvent("PASSTHRU 5 port=2"));
    CloseAll();
    EXPECT_TRUE(m_link.sim.HasEvent("ROUTE 5 close"));
    EXPECT_TRUE(m_link.sim.HasEvent("ESCAPE"));
    EXPECT_TRUE(m_link.sim.WaitEvent("HANGUP", 1000));
    EXPECT_TRUE(m_history.Has("Hanging up modem...Done!"));
}

TEST_F(CommChainTest, TwoLevelRouteSwitchesTheSecondLoggerThroughTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=5", "--device", "addr=9,behind=5/2", "--device",
                                  "addr=11,behind=9/1,kind=orra,id=1111"},
                                 {{CONN_DIRECT, ""}, {CONN_PELK_ROUTE, "5 2 1 9 1"}}));
    ASSERT_TRUE(OpenHops()) << m_history.Text();
    EXPECT_TRUE(m_link.sim.HasEvent("ROUTE 5 open 2"));
    EXPECT_TRUE(m_link.sim.HasEvent("ROUTE 9 open 1"));
    EXPECT_EQ(m_comm.GetRelayAddr(), 5);
    EXPECT_EQ(Identify(11), 1111);
    CloseAll();
}

// A CSD cellular hop is dialled like the landline ones, and hung up too.
TEST_F(CommChainTest, CsdCellularHopIsHungUpOnClosing)
{
    ASSERT_NO_FATAL_FAILURE(Open(ModemArgs({"--device", "addr=1"}), {{CONN_DIRECT, ""}, {CONN_CSD, "5550000"}}));
    ASSERT_TRUE(OpenHops()) << m_history.Text();
    EXPECT_EQ(Identify(1), 4660);
    CloseAll();
    EXPECT_TRUE(m_link.sim.WaitEvent("HANGUP", 1000));
}

// A hop that fails after a modem connected: the modem is hung up before
// the opening returns.
TEST_F(CommChainTest, RouteFailingBehindAModemHangsTheModemUp)
{
    ASSERT_NO_FATAL_FAILURE(Open(ModemArgs({"--device", "addr=1"}),
                                 {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "5551234"}, {CONN_PELK_ROUTE, "6 2"}}));
    EXPECT_FALSE(OpenHops());
    EXPECT_TRUE(m_history.Has("Opening addr '6' port '2..."));
    EXPECT_FALSE(m_history.Has("Opened addr '6' port '2..."));
    EXPECT_TRUE(m_link.sim.WaitEvent("HANGUP", 1000));
    EXPECT_EQ(m_comm.GetOpenHopCount(), 0);
    const int nHangups = m_link.sim.CountEvents("HANGUP");
    CloseAll();
    EXPECT_EQ(m_link.sim.CountEvents("HANGUP"), nHangups); // nothing left to hang up
}

// A logger that switched its port through but whose acknowledgement never
// arrived: the failed opening closes that route as well, and only after
// the last try to open it.
TEST_F(CommChainTest, RouteSwitchedThroughWithoutAcknowledgementIsClosedAfterTheFailure)
{
    for (BOOL bReduceRetry : {TRUE, FALSE}) {
        SCOPED_TRACE(bReduceRetry ? "reduced retries" : "full retries");
        CKorvaneTestShell shell;
        shell.reducePelkRetry = bReduceRetry;
        CSimLink link;
        std::string error;
        ASSERT_TRUE(link.Start({"--device", "addr=5", "--device", "addr=7,behind=5/2", "--fault", "silence@5/2"}, error))
            << error;
        CCommOption chain;
        BuildChain(chain, {{CONN_DIRECT, ""}, {CONN_PELK_ROUTE, "5 2"}});
        CCommPortInfo info;
        link.FillPortInfo(info);
        CCommKorvane comm;
        CRecordingHistory history;
        ASSERT_TRUE(OpenCommLink(&comm, &chain, info, &history));
        int nFirstPort = 0, nError = 0;
        BOOL bNoAction = FALSE;
        EXPECT_FALSE(OpenConnection(nFirstPort, nError, bNoAction, &comm, &chain, info, &history));
        EXPECT_FALSE(history.Has("Opened addr '5' port '2..."));
        EXPECT_EQ(comm.GetOpenHopCount(), 0);

        const std::vector<std::string> events = link.sim.Events();
        const auto lastOpen = std::find(events.rbegin(), events.rend(), "ROUTE 5 open 2");
        ASSERT_NE(lastOpen, events.rend()) << "the logger never switched through";
        const auto close = std::find(events.begin(), events.end(), "ROUTE 5 close");
        ASSERT_NE(close, events.end()) << "the route was left switched through";
        EXPECT_GT(close - events.begin(), events.rend() - lastOpen - 1);
        EXPECT_EQ(comm.Close(), 1);
    }
}

TEST_F(CommChainTest, ModemThatNeverConnectsIsStoppedAndTheErrorReported)
{
    ASSERT_NO_FATAL_FAILURE(Open(ModemArgs({"--dial", "5551234=SILENT"}),
                                 {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "5551234"}}));
    m_chain.SetTimeout(1);
    EXPECT_FALSE(OpenHops());
    EXPECT_EQ(m_nError, CHAIN_TIMEOUT);
    EXPECT_TRUE(m_history.Has("Dialing 5551234...TIMEOUT"));
    EXPECT_TRUE(m_history.Has("Fail dialing modem!"));
    EXPECT_TRUE(m_link.sim.HasEvent("ABORT")); // the call attempt was ended
    CloseAll();
}

// Every other way an opening fails, with its error code and its line.
TEST_F(CommChainTest, FailingHopsReportTheirErrorAndLine)
{
    struct CFailCase {
        std::vector<std::string> simArgs;
        std::vector<CHopSetup> hops;
        const char* modemType;
        int nError;
        const char* line;
    };
    const std::vector<CFailCase> cases = {
        {ModemArgs({"--dial", "777=BUSY"}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "777"}}, "Hayes Compatible",
         CHAIN_BUSY, "Dialing 777...LINE BUSY"},
        {ModemArgs({"--dial", "778=NO CARRIER"}), {{CONN_DIRECT, ""}, {CONN_CSD, "778"}}, "Hayes Compatible",
         CHAIN_NO_CARRIER, "Dialing 778...NO CARRIER"},
        {ModemArgs({"--dial", "779=NO DIALTONE"}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "779"}}, "Hayes Compatible",
         CHAIN_NO_DIALTONE, "Dialing 779...NO DIALTONE"},
        {ModemArgs({"--dial", "780=NO ANSWER"}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "780"}}, "Hayes Compatible",
         CHAIN_NO_ANSWER, "Dialing 780...NO ANSWER"},
        {ModemArgs({}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, ""}}, "Hayes Compatible", CHAIN_NO_NUMBER,
         "No phone number specified."},
        {ModemArgs({}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "555"}}, "Custom", CHAIN_MODEM_PARAMS,
         "Bad MODEM parameters."},
        {ModemArgs({"--modem-dead"}), {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "555"}}, "Hayes Compatible",
         CHAIN_MODEM_INIT, "Reinitializing MODEM...Failed!"},
        {{}, {{CONN_DIRECT, ""}, {CONN_AMPS, "555"}}, "Hayes Compatible", 0, "Unknown connection type '3'."},
        {{}, {{CONN_DIRECT, ""}, {CONN_RADIO_7340, "1"}}, "Hayes Compatible", 0, "Unknown connection type '8'."},
        {{}, {{CONN_DIRECT, ""}, {42, "1"}}, "Hayes Compatible", 0,
         "Unknown connection type '42'."},
        {{}, {{CONN_DIRECT, ""}, {-1, "1"}}, "Hayes Compatible", 0,
         "Unknown connection type '-1'."},
    };
    for (const CFailCase& c : cases) {
        SCOPED_TRACE(c.line);
        CKorvaneTestShell shell;
        CSimLink link;
        std::string error;
        ASSERT_TRUE(link.Start(c.simArgs, error)) << error;
        CCommOption chain;
        BuildChain(chain, c.hops);
        chain.SetModemType(c.modemType);
        CCommPortInfo info;
        link.FillPortInfo(info);
        CCommKorvane comm;
        CRecordingHistory history;
        ASSERT_TRUE(OpenCommLink(&comm, &chain, info, &history));
        int nFirstPort = 0, nError = 0;
        BOOL bNoAction = FALSE;
        EXPECT_FALSE(OpenConnection(nFirstPort, nError, bNoAction, &comm, &chain, info, &history));
        EXPECT_EQ(nError, c.nError);
        EXPECT_TRUE(history.Has(c.line)) << history.Text();
        EXPECT_FALSE(link.sim.HasEvent("HANGUP"));
        EXPECT_TRUE(CloseConnection(&comm, &chain, &history));
        EXPECT_EQ(comm.Close(), 1);
        EXPECT_EQ(CCommBase::GetPortOwner(CSimLink::ComNumber - 1), nullptr);
    }
}

TEST_F(CommChainTest, RouteTextsAndQuietRadiosOpenAsTheyMay)
{
    // No integers: logger 1, port 0. A radio that never answers "OK" is
    // taken to be open already.
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}, {{CONN_RADIO, "12"}, {CONN_PELK_ROUTE, "none"}}));
    ASSERT_TRUE(OpenHops()) << m_history.Text();
    EXPECT_TRUE(m_history.Has("Fail to parse Pelk address/port string 'none'"));
    EXPECT_TRUE(m_history.Has("Opened addr '1' port '0..."));
    EXPECT_TRUE(m_link.sim.HasEvent("ROUTE 1 open 0"));
    EXPECT_EQ(m_comm.GetRelayPort(), 0);
    CloseAll();
}

// A route the logger will not close is released by broadcast only when
// the settings ask for it.
TEST_F(CommChainTest, UnclosableRouteIsReleasedByBroadcastOnlyWhenAsked)
{
    for (BOOL bBroadcast : {FALSE, TRUE}) {
        SCOPED_TRACE(bBroadcast ? "broadcast" : "no broadcast");
        CKorvaneTestShell shell;
        CSimLink link;
        std::string error;
        ASSERT_TRUE(link.Start({"--device", "addr=4", "--fault", "silence@5/255"}, error)) << error;
        CCommOption chain;
        BuildChain(chain, {{CONN_DIRECT, ""}, {CONN_PELK_ROUTE, "4 3"}});
        CCommPortInfo info;
        link.FillPortInfo(info);
        CCommKorvane comm;
        ASSERT_TRUE(OpenCommLink(&comm, &chain, info, nullptr));
        int nFirstPort = 0, nError = 0;
        BOOL bNoAction = FALSE;
        ASSERT_TRUE(OpenConnection(nFirstPort, nError, bNoAction, &comm, &chain, info, nullptr));
        shell.broadcastClose = bBroadcast;
        EXPECT_TRUE(CloseConnection(&comm, &chain, nullptr));
        EXPECT_TRUE(link.sim.HasEvent("RX 4 cmd=5 n=1 dst=4"));
        EXPECT_EQ(link.sim.HasEvent("RX 4 cmd=5 n=1 dst=0"), bBroadcast == TRUE);
        EXPECT_EQ(comm.Close(), 1);
    }
}

TEST_F(CommChainTest, PortThatCannotOpenTellsTheUserWhatToCheck)
{
    CCommOption chain;
    CCommPortInfo info;
    info.SetPortIndex(78);
    CScopedComPort missing(79, "/nonexistent/quorix-port");
    CCommKorvane comm;
    CRecordingHistory history;
    EXPECT_FALSE(OpenCommLink(&comm, &chain, info, &history));
    EXPECT_EQ(history.lines.at(0), "Opening COM79...Failed!");
    EXPECT_TRUE(history.Has("Make sure COM79 is available in your "));
    EXPECT_TRUE(history.Has("   any other application."));
}
