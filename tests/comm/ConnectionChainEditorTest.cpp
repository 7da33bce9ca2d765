#include "comm/CConnectionChainEditor.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LongChains = CConnectionChainEditor::LongChains;

constexpr int kRelay = CONN_PELK_ROUTE;

void Empty(CCommOption& chain)
{
    while (chain.GetConnectionCount() > 0)
        chain.RemoveConnection(0);
}

// A chain of just the hops of the given types (a new chain has a direct
// hop), each numbered "hop<i>".
void MakeChain(CCommOption& chain, const std::vector<int>& types)
{
    Empty(chain);
    for (size_t i = 0; i < types.size(); ++i) {
        auto* pHop = new CCommConnection(types[i]);
        pHop->SetNumber(("hop" + std::to_string(i)).c_str());
        chain.AddConnection(pHop);
    }
}

std::vector<std::string> Numbers(const CCommOption& chain)
{
    std::vector<std::string> numbers;
    for (int i = 0; i < chain.GetConnectionCount(); ++i)
        numbers.emplace_back(chain.GetConnection(i)->GetNumber().GetString());
    return numbers;
}

TEST(ConnectionChainEditorTest, FirstHopIsMadeOnceWithTheNewHopType)
{
    CCommOption chain;
    Empty(chain);
    CCommConnectionPtrArray remembered;
    CConnectionChainEditor editor(chain, remembered, CONN_DIRECT_RELAY);
    CCommConnection* pFirst = editor.FirstHop();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->GetType(), CONN_DIRECT_RELAY);
    EXPECT_EQ(editor.FirstHop(), pFirst);
    EXPECT_EQ(chain.GetConnectionCount(), 1);
}

// Choosing a kind brings back the number typed for it last time; the
// number typed for the kind left is kept for it.
TEST(ConnectionChainEditorTest, KindChangeSwapsRememberedNumbers)
{
    CCommOption chain;
    CCommConnectionPtrArray remembered;
    MakeChain(chain, {0});
    RememberedHop(remembered, 20).SetNumber("10.0.0.5");
    CConnectionChainEditor editor(chain, remembered);

    CString number = "typed";
    EXPECT_FALSE(editor.ChangeFirstHopKind(20, number));
    EXPECT_STREQ(number.GetString(), "10.0.0.5");
    EXPECT_EQ(chain.GetConnection(0)->GetType(), 20);
    EXPECT_STREQ(RememberedHop(remembered, 0).GetNumber().GetString(), "typed");
    // The hop's own number is the page's to set.
    EXPECT_STREQ(chain.GetConnection(0)->GetNumber().GetString(), "hop0");

    number = "10.0.0.6";
    EXPECT_TRUE(editor.ChangeFirstHopKind(20, number));
    EXPECT_STREQ(number.GetString(), "10.0.0.6");
    EXPECT_STREQ(RememberedHop(remembered, 20).GetNumber().GetString(), "10.0.0.6");

    const int nPort = 4001;
    editor.SetFirstHopNumber(number, &nPort);
    EXPECT_STREQ(chain.GetConnection(0)->GetNumber().GetString(), "10.0.0.6");
    EXPECT_EQ(chain.GetConnection(0)->GetIPPort(), 4001);
    editor.SetFirstHopNumber("10.0.0.7");
    EXPECT_EQ(chain.GetConnection(0)->GetIPPort(), 4001);

    editor.SetFirstHop(12, "5551234");
    EXPECT_EQ(chain.GetConnection(0)->GetType(), 12);
    EXPECT_STREQ(chain.GetConnection(0)->GetNumber().GetString(), "5551234");
    EXPECT_EQ(chain.GetConnectionCount(), 1);
}

// A modem kind takes the hardware handshake at 9600 baud; any other kind
// drops the handshake and keeps the port's speed.
TEST(ConnectionChainEditorTest, PortFollowsTheKindOfLink)
{
    struct Case {
        int nKind;
        BOOL bModem;
        int nBaud;
        int nHandshake;
    };
    const Case cases[] = {{2, TRUE, 9600, HANDSHAKE_RTSCTS},
                          {12, TRUE, 9600, HANDSHAKE_RTSCTS},
                          {0, FALSE, 19200, HANDSHAKE_NONE},
                          {20, FALSE, 19200, HANDSHAKE_NONE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        CCommPortInfo port;
        port.SetBaudRate(19200);
        port.SetHandshake(HANDSHAKE_BOTH);
        EXPECT_EQ(CConnectionChainEditor::SetPortForKind(port, c.nKind), c.bModem);
        EXPECT_EQ(port.GetBaudRate(), c.nBaud);
        EXPECT_EQ(port.GetHandshake(), c.nHandshake);
    }
}

// The relay edits over chains of every length and both rules for chains
// longer than a connection page makes.
struct RelayCase {
    const char* name;
    LongChains rule;
    std::vector<int> types;
    // After AddRelayHop: whether it returned the hop, and the numbers.
    bool bAdded;
    std::vector<std::string> afterAdd;
    // After RemoveRelayHop on the chain as it was.
    bool bRemoved;
    std::vector<std::string> afterRemove;
};

const RelayCase kRelayCases[] = {
    {"one hop", LongChains::Untouched, {0}, true, {"hop0", "route"}, false, {"hop0"}},
    {"two hops", LongChains::Untouched, {0, 3}, true, {"hop0", "route"}, true, {"hop0"}},
    {"three hops kept",
     LongChains::Untouched,
     {0, 7, 7},
     false,
     {"hop0", "hop1", "hop2"},
     false,
     {"hop0", "hop1", "hop2"}},
    {"one hop, second is relay", LongChains::SecondHopIsRelay, {0}, true, {"hop0", "route"}, false, {"hop0"}},
    {"three hops, second is relay",
     LongChains::SecondHopIsRelay,
     {0, 3, 7},
     true,
     {"hop0", "route", "hop2"},
     true,
     {"hop0", "hop2"}},
    {"no hops yet", LongChains::Untouched, {}, true, {"", "route"}, false, {}},
};

TEST(ConnectionChainEditorTest, RelayHopFollowsTheRuleForLongChains)
{
    for (const RelayCase& c : kRelayCases) {
        SCOPED_TRACE(c.name);
        CCommConnectionPtrArray remembered;
        RememberedHop(remembered, kRelay).SetNumber("route");
        {
            CCommOption chain;
            MakeChain(chain, c.types);
            CConnectionChainEditor editor(chain, remembered, 0, c.rule);
            CCommConnection* pRelay = editor.AddRelayHop(kRelay);
            EXPECT_EQ(pRelay != nullptr, c.bAdded);
            if (pRelay != nullptr) {
                EXPECT_EQ(pRelay, chain.GetConnection(1));
                EXPECT_EQ(pRelay->GetType(), kRelay);
            }
            EXPECT_EQ(Numbers(chain), c.afterAdd);
        }
        {
            CCommOption chain;
            MakeChain(chain, c.types);
            CConnectionChainEditor editor(chain, remembered, 0, c.rule);
            EXPECT_EQ(editor.RemoveRelayHop(kRelay, "1 2 0 0 0") != FALSE, c.bRemoved);
            EXPECT_EQ(Numbers(chain), c.afterRemove);
            EXPECT_STREQ(RememberedHop(remembered, kRelay).GetNumber().GetString(), c.bRemoved ? "1 2 0 0 0" : "route");
            RememberedHop(remembered, kRelay).SetNumber("route");
        }
    }
}

TEST(ConnectionChainEditorTest, RouteGoesOnlyToARelayHop)
{
    CCommConnectionPtrArray remembered;
    CCommOption single;
    MakeChain(single, {0});
    EXPECT_FALSE(CConnectionChainEditor(single, remembered).SetRelayRoute("3 1"));
    EXPECT_EQ(Numbers(single), std::vector<std::string>{"hop0"});

    CCommOption pair;
    MakeChain(pair, {0, kRelay});
    EXPECT_TRUE(CConnectionChainEditor(pair, remembered).SetRelayRoute("3 1"));
    EXPECT_EQ(Numbers(pair), (std::vector<std::string>{"hop0", "3 1"}));

    CCommOption longer;
    MakeChain(longer, {0, kRelay, kRelay});
    EXPECT_FALSE(CConnectionChainEditor(longer, remembered).SetRelayRoute("3 1"));
    EXPECT_TRUE(CConnectionChainEditor(longer, remembered, 0, LongChains::SecondHopIsRelay).SetRelayRoute("3 1"));
    EXPECT_EQ(Numbers(longer), (std::vector<std::string>{"hop0", "3 1", "hop2"}));
}

} // namespace
