#include "platform/win/WinTime.h"

#include <gtest/gtest.h>

namespace {

TEST(WinTime, TickCountIsTheLowHalfOfAMonotonicMillisecondCount)
{
    ULONGLONG first64 = GetTickCount64();
    DWORD first = GetTickCount();
    Sleep(20);
    DWORD second = GetTickCount();
    ULONGLONG second64 = GetTickCount64();
    // Differences are taken modulo 2^32, as callers do across the wrap.
    EXPECT_GE(static_cast<DWORD>(second - first), 20u);
    EXPECT_GE(second64 - first64, 20u);

    // The 32-bit count is the low half of the 64-bit one.
    ULONGLONG around = GetTickCount64();
    DWORD low = GetTickCount();
    ULONGLONG after = GetTickCount64();
    EXPECT_LE(static_cast<DWORD>(low - static_cast<DWORD>(around)), after - around);
}

TEST(WinTime, PerformanceCounterAdvancesAtItsFrequency)
{
    LARGE_INTEGER frequency{};
    LARGE_INTEGER before{};
    LARGE_INTEGER after{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    ASSERT_TRUE(QueryPerformanceCounter(&before));
    Sleep(10);
    ASSERT_TRUE(QueryPerformanceCounter(&after));
    EXPECT_GE(after.QuadPart - before.QuadPart, frequency.QuadPart / 100);
    EXPECT_EQ(static_cast<ULONGLONG>(after.QuadPart) >> 32, static_cast<ULONGLONG>(static_cast<DWORD>(after.HighPart)));
    EXPECT_FALSE(QueryPerformanceCounter(nullptr));
}

} // namespace
