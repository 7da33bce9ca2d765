#include "platform/win/MessagePump.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(MessagePump, DefaultPumpReportsReadableDescriptor)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    EXPECT_FALSE(AfxGetMessagePump().WaitEvents(fds[0], 10));
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(AfxGetMessagePump().WaitEvents(fds[0], 1000));
    close(fds[0]);
    close(fds[1]);
}
