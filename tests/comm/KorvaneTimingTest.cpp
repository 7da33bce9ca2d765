// The timing table and how a communication object takes its record from
// the hops of its chain.

#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Values = std::array<int, 8>;

Values ValuesOf(const CCommTiming& timing)
{
    Values values{};
    for (int i = 0; i < 8; ++i)
        values[static_cast<size_t>(i)] = timing.GetValue(i);
    return values;
}

void SetChain(CCommOption& chain, const std::vector<int>& types)
{
    while (chain.GetConnectionCount() > 0)
        chain.RemoveConnection(0);
    for (int type : types)
        chain.AddConnection(new CCommConnection(type));
}

// Settings that answer the built-in table unchanged.
class CBuiltInTimingShell : public CKorvaneTestShell {
public:
    CCommTiming GetTimingRecord(int nDevice, int nConnType) override
    {
        return CCommTimingTable::GetBuiltInRecord(nDevice, nConnType);
    }
};

} // namespace

TEST(KorvaneTimingTest, BuiltInTableHoldsTheMakersRows)
{
    struct {
        int device;
        std::vector<int> types;
        Values values;
    } const rows[] = {
        {0, {0, 1, 2, 4, 5, 6, 10, 12, 16, 18, 22, 24, 32, 34, 36, 38, 40}, {1, 1100, 751, 0, 251, 2510, 100, 0}},
        {0, {3, 14, 15}, {2, 2510, 751, 0, 251, 4510, 100, 0}},
        {0, {7}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0, {8}, {1, 1100, 751, 0, 251, 1510, 100, 0}},
        {0, {9, 11, 13, 17, 19, 23, 25, 33, 35, 37, 39, 41}, {2, 1100, 751, 0, 251, 2510, 100, 0}},
        {0, {20, 21, 26, 27, 28, 29, 30, 31}, {2, 2510, 1550, 2, 250, 4510, 100, 0}},
        {1, {0, 12, 34}, {1, 1100, 751, 0, 251, 1510, 9150, 7050}},
        {1, {7}, {0, 0, 0, 0, 0, 0, 0, 7050}},
        {1, {22, 23, 32, 33, 36, 37, 40, 41}, {2, 2510, 2751, 2, 2251, 4510, 9150, 7050}},
        {3, {0}, {2, 310, 20, 2, 150, 1510, 2048, 0}},
        {4, {0}, {1, 1100, 100, 2, 50, 1510, 100, 0}},
    };
    for (const auto& row : rows) {
        for (int type : row.types) {
            EXPECT_EQ(ValuesOf(CCommTimingTable::GetBuiltInRecord(row.device, type)), row.values)
                << row.device << "/" << type;
        }
    }
    // Device kinds without records of their own time as the logger does.
    for (int device : {2, 3, 5, 16}) {
        for (int type : {3, 7, 20, 41}) {
            EXPECT_EQ(ValuesOf(CCommTimingTable::GetBuiltInRecord(device, type)),
                      ValuesOf(CCommTimingTable::GetBuiltInRecord(0, type)))
                << device << "/" << type;
        }
    }
    EXPECT_STREQ(CCommTimingTable::GetSectionName(13), "In-Situ");
    EXPECT_STREQ(CCommTimingTable::GetDeviceDisplayName(1), "Korvane Orra Sensors");
    EXPECT_STREQ(CCommTimingTable::GetConnTypeKey(27), "M7335PelkRadioPSDModem");
    EXPECT_EQ(CCommTimingTable::GetConnTypeKey(42), nullptr);

    CCommTimingTable table;
    table.GetRecord(2, 14)->SetValue(4, -1);
    table.GetRecord(2, 14)->SetValue(1, 900);
    table.ApplyDefaults();
    EXPECT_EQ(table.GetRecord(2, 14)->GetValue(4), 251);
    EXPECT_EQ(table.GetRecord(2, 14)->GetValue(1), 900);
    EXPECT_EQ(table.GetRecord(17, 0), nullptr);
}

TEST(KorvaneTimingTest, ChainRecordIsTheLastHopsOrTheMaximumOfAll)
{
    CBuiltInTimingShell shell;
    CCommOption chain;
    CCommKorvane comm;
    comm.SetCommOption(&chain);

    SetChain(chain, {0});
    comm.LoadCommTiming();
    EXPECT_EQ(ValuesOf(comm.GetTiming()), (Values{1, 1100, 751, 0, 251, 2510, 100, 0}));

    SetChain(chain, {8}); // a legacy radio times as type 16
    comm.LoadCommTiming();
    EXPECT_EQ(ValuesOf(comm.GetTiming()), ValuesOf(CCommTimingTable::GetBuiltInRecord(0, 16)));

    SetChain(chain, {0, 14}); // copy mode: the last hop wins
    comm.LoadCommTiming();
    EXPECT_EQ(ValuesOf(comm.GetTiming()), (Values{2, 2510, 751, 0, 251, 4510, 100, 0}));

    SetChain(chain, {20, 50, 0}); // an unknown type is skipped
    comm.LoadCommTiming();
    EXPECT_EQ(ValuesOf(comm.GetTiming()), (Values{1, 1100, 751, 0, 251, 2510, 100, 0}));
    EXPECT_TRUE(shell.DiagHas("Invalid commopt ID: '50'\r\n"));

    SetChain(chain, {0, 20});
    comm.LoadCommTimingFor(0, 0);
    comm.LoadCommTimingFor(1, 1); // raised to the sensor records of every hop
    EXPECT_EQ(ValuesOf(comm.GetTiming()), (Values{2, 2510, 1550, 2, 2250, 4510, 9150, 7050}));
}

// The logger route's own record is all zeros. Taken as the chain's record
// it would give a relayed reply 1 ms; the link's record stays instead.
TEST(KorvaneTimingTest, RouteHopKeepsTheLinksReplyTimeOut)
{
    CBuiltInTimingShell shell;
    CCommOption chain;
    SetChain(chain, {0, 7});
    CCommKorvane comm;
    comm.SetCommOption(&chain);
    comm.LoadCommTiming();
    EXPECT_EQ(ValuesOf(comm.GetTiming()), (Values{1, 1100, 751, 0, 251, 2510, 100, 0}));
    EXPECT_TRUE(shell.DiagHas("A route hop times no reply of its own: the link's timing is kept."));

    CCommOrra orra;
    orra.SetCommOption(&chain);
    orra.LoadCommTiming();
    EXPECT_EQ(ValuesOf(orra.GetTiming()), (Values{1, 1100, 751, 0, 251, 2510, 9150, 7050}));

    SetChain(chain, {7}); // nothing else to time the link: the device's direct record
    comm.LoadCommTiming();
    EXPECT_EQ(comm.GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT), 751);
}

// With the built-in records and a relay that takes a few milliseconds per
// hop, a logger behind a route answers within the chain's reply time-out.
TEST(KorvaneTimingTest, RelayedReplyMeetsTheBuiltInTiming)
{
    CBuiltInTimingShell shell;
    CSimLink link;
    std::string error;
    ASSERT_TRUE(link.Start({"--device", "addr=1", "--device", "addr=7,behind=1/2,id=4242", "--hop", "8",
                            "--latency", "5"},
                           error))
        << error;
    CCommOption chain;
    SetChain(chain, {0, 7});
    chain.GetConnection(1)->SetNumber("1 2");
    CCommPortInfo info;
    link.FillPortInfo(info);
    CCommKorvane comm;
    ASSERT_TRUE(OpenCommLink(&comm, &chain, info, nullptr));
    int nFirstPort = 0, nError = 0;
    BOOL bNoAction = FALSE;
    ASSERT_TRUE(OpenConnection(nFirstPort, nError, bNoAction, &comm, &chain, info, nullptr));
    WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
    int address = 7;
    EXPECT_TRUE(comm.IdentifyDevice(deviceID, model, firmware, hardware, address));
    EXPECT_EQ(deviceID, 4242);
    CloseConnection(&comm, &chain, nullptr);
}

TEST(KorvaneTimingTest, OverridesChangeOnlyTheirValues)
{
    CBuiltInTimingShell shell;
    CCommKorvane comm;
    const int pairs[] = {2, 751, 3, 0, 4, 251, 9, 5, 1};
    comm.SetCommTiming(pairs, 9); // index 9 ignored, the odd last element too
    EXPECT_EQ(ValuesOf(comm.GetTiming()), (Values{2, 250, 751, 0, 251, 1510, 0, 0}));
    comm.GetTiming().SetValue(2, 5);
    comm.ApplyHW4Timing();
    EXPECT_EQ(ValuesOf(comm.GetTiming()), (Values{2, 250, 751, 0, 251, 1510, 0, 0}));

    CCommOption chain;
    SetChain(chain, {0});
    comm.SetCommOption(&chain);
    comm.GetTiming().SetValue(3, 4);
    EXPECT_EQ(comm.GetTxCharSpace(), 0);
    SetChain(chain, {0, 7});
    EXPECT_EQ(comm.GetTxCharSpace(), 4);
}

TEST(KorvaneTimingTest, TimingLoadsAreLoggedWhileAskedFor)
{
    CBuiltInTimingShell shell;
    CCommOption chain;
    SetChain(chain, {0, 12});
    CCommKorvane comm;
    comm.SetCommOption(&chain);
    comm.LoadCommTiming();
    EXPECT_FALSE(shell.DiagHas("[Dev="));
    shell.SetTimingLogCount(1);
    comm.LoadCommTiming();
    EXPECT_TRUE(shell.DiagHas("[Dev=0;Conn=0-0,12-12,]: Retry(n,ms)=1,1100; PauseAfterCmd(ms)=751; "
                              "TxCharSpace(ms) =0; RxCharTimeout(ms)=251; Var5=2510; Var6=100; Var7=0\r\n"));
    EXPECT_EQ(shell.GetTimingLogCount(), 0);
    shell.diag.clear();
    comm.LoadCommTiming();
    EXPECT_FALSE(shell.DiagHas("[Dev="));
    shell.logTiming = TRUE;
    SetChain(chain, {2});
    comm.LoadCommTiming();
    EXPECT_TRUE(shell.DiagHas("[Dev=0;Conn=2-12,]")) << shell.diag;
}
