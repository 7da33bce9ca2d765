// The parameter source's per-hop channel walk over a real loopback TCP
// connection: hop 0 opens and closes the communication object around its
// hop, later hops only walk the chain.

#include "drivers/base/CBaseParmSrc.h"

#include "comm/CCommBase.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/TcpPeer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kAcceptMs = 2000;
constexpr int kParmSrcChannelPeerMs = 2000;

// Records the hops walked, and opens each hop as told; checks that hop 0
// is walked only on an open communication object.
class CHopParmSrc : public CBaseParmSrc {
public:
    BOOL openConnectionHop(CCommBase* pComm, int nHop) override
    {
        hops += "open" + std::to_string(nHop) + (pComm->IsOpen() ? "+" : "-") + ";";
        return openResult;
    }
    BOOL closeConnectionHop(CCommBase* pComm, int nHop) override
    {
        hops += "close" + std::to_string(nHop) + (pComm->IsOpen() ? "+" : "-") + ";";
        return closeResult;
    }

    std::string hops;
    BOOL openResult = TRUE;
    BOOL closeResult = TRUE;
};

class ParmSrcChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell.logDiagnosticData = TRUE;
        std::string error;
        ASSERT_TRUE(peer.Listen(error)) << error;
        UseTcpFirstHop(parmSrc);
    }

    // A cellular-modem first hop whose address is the peer's.
    void UseTcpFirstHop(CBaseParmSrc& src)
    {
        auto* pHop = new CCommConnection(CONN_CELL_TCP);
        pHop->SetNumber("127.0.0.1");
        pHop->SetIPPort(peer.Port());
        src.GetCommOption().SetSingleConnection(pHop);
    }

    CParmTestShell shell;
    CTcpPeer peer;
    CCommBase comm;
    CHopParmSrc parmSrc;
};

TEST_F(ParmSrcChannel, WalksHopsOutAndBackOnOneConnection)
{
    EXPECT_FALSE(parmSrc.isCommOpen(&comm));
    ASSERT_TRUE(parmSrc.doOpenCommChannelTo(&comm, 0));
    ASSERT_TRUE(peer.Accept(kAcceptMs));
    EXPECT_TRUE(parmSrc.isCommOpen(&comm));
    ASSERT_TRUE(parmSrc.doOpenCommChannelTo(&comm, 1));
    EXPECT_EQ(comm.GetOpenCount(), 1); // later hops share the one open
    EXPECT_EQ(comm.WriteString("ping", 0), 0);
    EXPECT_EQ(peer.Read(4, kParmSrcChannelPeerMs), "ping");

    EXPECT_TRUE(parmSrc.doCloseCommChannelTo(&comm, 1));
    EXPECT_TRUE(parmSrc.isCommOpen(&comm));
    peer.CloseConnection(); // lets the close's drain end at once
    EXPECT_TRUE(parmSrc.doCloseCommChannelTo(&comm, 0));
    EXPECT_FALSE(parmSrc.isCommOpen(&comm));
    EXPECT_EQ(parmSrc.hops, "open0+;open1+;close1+;close0+;");
}

// A first hop that fails leaves no port held; a later one leaves the port
// to the walk back.
TEST_F(ParmSrcChannel, AFailedHopReleasesOnlyWhatItOpened)
{
    parmSrc.openResult = FALSE;
    EXPECT_FALSE(parmSrc.doOpenCommChannelTo(&comm, 0));
    EXPECT_TRUE(peer.Accept(kAcceptMs));
    EXPECT_TRUE(peer.WaitEndOfStream(kParmSrcChannelPeerMs));
    EXPECT_FALSE(parmSrc.isCommOpen(&comm));

    parmSrc.openResult = TRUE;
    ASSERT_TRUE(parmSrc.doOpenCommChannelTo(&comm, 0));
    ASSERT_TRUE(peer.Accept(kAcceptMs));
    parmSrc.openResult = FALSE;
    EXPECT_FALSE(parmSrc.doOpenCommChannelTo(&comm, 1));
    EXPECT_TRUE(parmSrc.isCommOpen(&comm));

    // A hop that will not close does not stop the port from closing.
    parmSrc.closeResult = FALSE;
    peer.CloseConnection();
    EXPECT_TRUE(parmSrc.doCloseCommChannelTo(&comm, 0));
    EXPECT_FALSE(parmSrc.isCommOpen(&comm));
}

TEST_F(ParmSrcChannel, APortThatWillNotOpenWalksNoHop)
{
    peer.StopListening();
    EXPECT_FALSE(parmSrc.doOpenCommChannelTo(&comm, 0));
    EXPECT_EQ(parmSrc.hops, "");
    EXPECT_FALSE(parmSrc.isCommOpen(&comm));
}

// Without a communication object each says so and fails.
TEST_F(ParmSrcChannel, NoCommunicationObject)
{
    EXPECT_FALSE(parmSrc.doOpenCommChannelTo(nullptr, 0));
    EXPECT_FALSE(parmSrc.doCloseCommChannelTo(nullptr, 0));
    EXPECT_FALSE(parmSrc.isCommOpen(nullptr));
    EXPECT_EQ(parmSrc.hops, "");
    EXPECT_TRUE(shell.DiagHas("CBaseParmSrc::isCommOpen() - no communication object."));
}

// The base's own hop 0: the cellular modem behind the socket is woken with
// four zero bytes.
TEST_F(ParmSrcChannel, TheBaseWakesACellularModemFirstHop)
{
    CBaseParmSrc base;
    UseTcpFirstHop(base);
    ASSERT_TRUE(base.doOpenCommChannelTo(&comm, 0));
    ASSERT_TRUE(peer.Accept(kAcceptMs));
    EXPECT_EQ(peer.Read(4, kParmSrcChannelPeerMs), std::string(4, '\0'));
    peer.CloseConnection();
    EXPECT_TRUE(base.doCloseCommChannelTo(&comm, 0));
    EXPECT_FALSE(base.isCommOpen(&comm));
}

} // namespace
