// The typed-edit time-out: after a pause the single-key time-out, while
// the user types on a multiple of the running average interval (kept
// across bursts and across the tick count's wrap), expiring exactly once.

#include "reports/sidebar/CPendingEdit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DWORD g_pendingEditTick = 0;
DWORD PendingEditTestTicks()
{
    return g_pendingEditTick;
}

class PendingEditTest : public ::testing::Test {
protected:
    void SetUp() override { CPendingEdit::SetTickSource(&PendingEditTestTicks); }
    void TearDown() override { CPendingEdit::SetTickSource(nullptr); }

    void KeyAt(DWORD dwTick)
    {
        g_pendingEditTick = dwTick;
        edit.OnKey(kSingle, kMultiplier);
    }

    static constexpr DWORD kSingle = 2000;
    static constexpr int kMultiplier = 2;
    CPendingEdit edit;
};

struct KeyBurstCase {
    const char* what = "";
    std::vector<DWORD> keys;
    DWORD dwAverage = 0;
    DWORD dwTimeout = 0;
};

TEST_F(PendingEditTest, TimeOutFollowsTheTypingRhythm)
{
    const KeyBurstCase cases[] = {
        {"one key after a pause", {1000}, 0, kSingle},
        {"a second key 200 ms later", {1000, 1200}, 100, 200},
        {"a third key 200 ms later", {1000, 1200, 1400}, 150, 300},
        {"slower keys", {1000, 1600, 2600}, 650, 1300},
        {"keys across the tick count's wrap", {0xFFFFFF00u, 0x00000040u}, 0xA0, 0x140},
    };
    for (const KeyBurstCase& c : cases) {
        SCOPED_TRACE(c.what);
        edit = CPendingEdit();
        for (DWORD dwTick : c.keys)
            KeyAt(dwTick);
        EXPECT_TRUE(edit.IsPending());
        EXPECT_EQ(edit.GetAverageInterval(), c.dwAverage);
        EXPECT_EQ(edit.GetTimeout(), c.dwTimeout);
    }
}

TEST_F(PendingEditTest, ExpiresOnceAtItsTimeOutAndKeepsTheRhythmForTheNextBurst)
{
    KeyAt(1000);
    KeyAt(1200);
    g_pendingEditTick = 1200 + 199;
    EXPECT_FALSE(edit.TakeExpired());
    g_pendingEditTick = 1200 + 200;
    EXPECT_TRUE(edit.TakeExpired());
    EXPECT_FALSE(edit.IsPending());
    EXPECT_FALSE(edit.TakeExpired());

    // A new burst starts with the single-key time-out; its second key
    // averages with the rhythm of the first burst.
    KeyAt(9000);
    EXPECT_EQ(edit.GetTimeout(), kSingle);
    KeyAt(9300);
    EXPECT_EQ(edit.GetAverageInterval(), (100u + 300u) / 2);
}

TEST_F(PendingEditTest, ClearedEditAndKeyAtTickZero)
{
    KeyAt(0);
    EXPECT_TRUE(edit.IsPending());
    edit.Clear();
    g_pendingEditTick = 50000;
    EXPECT_FALSE(edit.TakeExpired());
}

} // namespace
