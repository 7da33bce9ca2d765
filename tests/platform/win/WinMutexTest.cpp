#include "platform/win/WinError.h"
#include "platform/win/WinMutex.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr DWORD kDeadlineMs = 10000;

// The result of a wait on mutex from another thread.
DWORD WaitFromAnotherThread(HANDLE mutex, DWORD timeoutMs, bool release)
{
    DWORD result = WAIT_FAILED;
    std::thread other([&] {
        result = WaitForSingleObject(mutex, timeoutMs);
        if (release && (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED)) {
            ReleaseMutex(mutex);
        }
    });
    other.join();
    return result;
}

TEST(WinMutex, NamedMutexIsSharedOwnedRecursivelyAndReleasedByItsOwnerOnly)
{
    HANDLE first = CreateMutex(nullptr, FALSE, "QUORIX_TEST_MUTEX");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutex(nullptr, TRUE, "QUORIX_TEST_MUTEX");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitFromAnotherThread(first, 0, true), WAIT_OBJECT_0) << "an existing mutex is not taken on create";

    EXPECT_EQ(WaitForSingleObject(first, kDeadlineMs), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, kDeadlineMs), WAIT_OBJECT_0) << "the owner may wait again";
    EXPECT_EQ(WaitFromAnotherThread(second, 30, false), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_EQ(WaitFromAnotherThread(first, 30, false), WAIT_TIMEOUT) << "held until every wait is released";
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_FALSE(ReleaseMutex(second));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    EXPECT_EQ(WaitFromAnotherThread(first, kDeadlineMs, true), WAIT_OBJECT_0);

    CloseHandle(first);
    CloseHandle(second);
}

TEST(WinMutex, AThreadEndingWhileOwningAbandonsTheMutex)
{
    HANDLE mutex = CreateMutex(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitFromAnotherThread(mutex, kDeadlineMs, false), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(mutex, kDeadlineMs), WAIT_ABANDONED);
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(WaitForSingleObject(mutex, kDeadlineMs), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
    EXPECT_FALSE(ReleaseMutex(INVALID_HANDLE_VALUE));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

} // namespace
