#include "drivers/base/sampledb/CLogDataQ.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CTimeStampData LogDataQSample(long time)
{
    return CTimeStampData(0, CTime(time), time / 10.0);
}

long PopTime(CLogDataQ& q)
{
    CTimeStampData out;
    if (!q.Pop(out))
        return -1;
    return static_cast<long>(out.GetTime().GetTime());
}

TEST(LogDataQ, UninitialisedQueueRefusesEverything)
{
    CLogDataQ q;
    CTimeStampData out(7, CTime(7), 7.0);
    EXPECT_FALSE(q.IsValid());
    EXPECT_EQ(q.Push(LogDataQSample(10)), 0);
    EXPECT_EQ(q.Pop(out), 0);
    EXPECT_EQ(q.Get(out, 0), 0);
    EXPECT_EQ(q.Set(LogDataQSample(10), 0), 0);
    EXPECT_EQ(out.GetStatus(), 7u);
}

TEST(LogDataQ, HoldsOneLessThanItsCapacity)
{
    CLogDataQ q;
    ASSERT_EQ(q.Init(4), 1);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.Push(LogDataQSample(10)), 1);
    EXPECT_EQ(q.Push(LogDataQSample(20)), 1);
    EXPECT_EQ(q.Push(LogDataQSample(30)), 1);
    EXPECT_TRUE(q.IsFull());
    EXPECT_EQ(q.Push(LogDataQSample(40)), 0);
    EXPECT_EQ(PopTime(q), 10);
    EXPECT_EQ(PopTime(q), 20);
    EXPECT_EQ(PopTime(q), 30);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(PopTime(q), -1);
}

TEST(LogDataQ, StaysFirstInFirstOutAcrossManyWraps)
{
    CLogDataQ q;
    ASSERT_EQ(q.Init(3), 1);
    long next = 0;
    long expected = 0;
    for (int round = 0; round < 20; ++round) {
        while (q.Push(LogDataQSample(++next))) {
        }
        --next;  // the refused one
        EXPECT_EQ(PopTime(q), ++expected) << round;
        if (round % 3 == 0) {
            EXPECT_EQ(PopTime(q), ++expected) << round;
        }
    }
    while (!q.IsEmpty())
        EXPECT_EQ(PopTime(q), ++expected);
    EXPECT_EQ(expected, next);
}

TEST(LogDataQ, InitWithNoCapacityChangesNothing)
{
    for (int capacity : {0, -1, -100}) {
        CLogDataQ q;
        ASSERT_EQ(q.Init(3), 1);
        ASSERT_EQ(q.Push(LogDataQSample(10)), 1);
        EXPECT_EQ(q.Init(capacity), 0) << capacity;
        EXPECT_TRUE(q.IsValid()) << capacity;
        EXPECT_EQ(q.GetCapacity(), 3) << capacity;
        EXPECT_EQ(PopTime(q), 10) << capacity;
    }
    CLogDataQ never;
    EXPECT_EQ(never.Init(0), 0);
    EXPECT_FALSE(never.IsValid());
}

TEST(LogDataQ, InitAgainEmptiesTheQueue)
{
    CLogDataQ q;
    ASSERT_EQ(q.Init(4), 1);
    q.Push(LogDataQSample(10));
    q.Push(LogDataQSample(20));
    ASSERT_EQ(q.Init(6), 1);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.GetCapacity(), 6);
    CTimeStampData slot;
    ASSERT_EQ(q.Get(slot, 0), 1);
    EXPECT_EQ(slot.GetStatus(), 0u);
    EXPECT_DOUBLE_EQ(slot.GetValue(), -1.0);
}

TEST(LogDataQ, RawSlotAccessStaysInsideTheBuffer)
{
    CLogDataQ q;
    ASSERT_EQ(q.Init(3), 1);
    struct Case {
        int slot;
        int result;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{2, 1}, Case{3, 0}, Case{1000, 0}}) {
        EXPECT_EQ(q.Set(LogDataQSample(100 + c.slot), c.slot), c.result) << c.slot;
        CTimeStampData out;
        EXPECT_EQ(q.Get(out, c.slot), c.result) << c.slot;
        if (c.result) {
            EXPECT_EQ(out.GetTime().GetTime(), 100 + c.slot);
        }
    }
    // Set writes the slot that Pop reads next.
    ASSERT_EQ(q.Push(LogDataQSample(1)), 1);
    ASSERT_EQ(q.Set(LogDataQSample(55), 0), 1);
    EXPECT_EQ(PopTime(q), 55);
}

// A project opens a queue per parameter of every logger: an empty queue
// holds no memory, one in use no more than its samples need, and a drained
// one gives its memory back, all at the full capacity.
TEST(LogDataQ, MemoryFollowsTheSamplesHeldNotTheCapacity)
{
    constexpr int kCapacity = 1441;
    CLogDataQ q;
    ASSERT_EQ(q.Init(kCapacity), 1);
    EXPECT_EQ(q.GetBackedSlots(), 0);
    EXPECT_EQ(q.GetCapacity(), kCapacity);
    for (long t = 1; t <= 3; ++t)
        ASSERT_EQ(q.Push(LogDataQSample(t)), 1);
    EXPECT_EQ(q.GetBackedSlots(), 3);
    EXPECT_EQ(PopTime(q), 1);
    EXPECT_EQ(PopTime(q), 2);
    EXPECT_EQ(PopTime(q), 3);
    EXPECT_EQ(q.GetBackedSlots(), 0);

    // A full upload fills the whole ring, which still holds one less than
    // its capacity and wraps as before.
    long pushed = 0;
    while (q.Push(LogDataQSample(++pushed))) {
    }
    EXPECT_EQ(pushed - 1, kCapacity - 1);
    EXPECT_EQ(q.GetBackedSlots(), kCapacity - 1);
    EXPECT_EQ(PopTime(q), 1);
    ASSERT_EQ(q.Push(LogDataQSample(5000)), 1);
    EXPECT_EQ(q.GetBackedSlots(), kCapacity);
    for (long t = 2; t < kCapacity; ++t)
        ASSERT_EQ(PopTime(q), t);
    EXPECT_EQ(PopTime(q), 5000);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.GetBackedSlots(), 0);
}

// A reader that walks the ring itself (the ISCO flow queue follows its
// velocity queue) sets the indexes; slots never written read as empty
// samples, and an index outside the ring is refused.
TEST(LogDataQ, IndexesSetFromOutsideStayInsideTheRing)
{
    CLogDataQ q;
    ASSERT_EQ(q.Init(8), 1);
    EXPECT_EQ(q.SetHead(8), 0);
    EXPECT_EQ(q.SetTail(-1), 0);
    EXPECT_EQ(q.NextPos(7), 0);
    ASSERT_EQ(q.SetHead(5), 1);
    ASSERT_EQ(q.SetTail(3), 1);
    EXPECT_EQ(q.GetHead(), 5);
    EXPECT_EQ(q.GetTail(), 3);
    ASSERT_EQ(q.Set(LogDataQSample(44), 4), 1);
    CTimeStampData out;
    ASSERT_EQ(q.Pop(out), 1);
    EXPECT_EQ(out.GetValue(), CTimeStampData().GetValue());
    EXPECT_EQ(PopTime(q), 44);
    EXPECT_TRUE(q.IsEmpty());

    // Past every written slot.
    CLogDataQ fresh;
    ASSERT_EQ(fresh.Init(8), 1);
    ASSERT_EQ(fresh.SetHead(7), 1);
    ASSERT_EQ(fresh.SetTail(6), 1);
    ASSERT_EQ(fresh.Pop(out), 1);
    EXPECT_EQ(out.GetTime().GetTime(), CTimeStampData().GetTime().GetTime());
}

} // namespace
