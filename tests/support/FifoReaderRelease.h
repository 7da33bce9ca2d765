#pragma once
// Running code that meets a FIFO named like a file, to show that it does not
// wait on it. The code runs on a thread of its own. When it has not returned
// within the limit, a writer keeps coming and going on each FIFO until it
// does: that lets a reader held in its open (or read) go on, so a test of
// code that hangs fails instead of hanging with it.

#include <chrono>
#include <fcntl.h>
#include <future>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorix_test {

// Polling the FIFOs is only the failing test's way out: how often it tries.
inline constexpr std::chrono::milliseconds kFifoReleaseTick{50};

// Runs fn; bInTime tells whether it returned within nLimitMs without help.
template <class Fn>
auto RunBesideFifos(const std::vector<std::string>& fifos, int nLimitMs, bool& bInTime, Fn&& fn)
{
    auto done = std::async(std::launch::async, std::forward<Fn>(fn));
    bInTime = done.wait_for(std::chrono::milliseconds(nLimitMs)) == std::future_status::ready;
    while (done.wait_for(kFifoReleaseTick) != std::future_status::ready) {
        for (const std::string& fifo : fifos) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    }
    return done.get();
}

}  // namespace quorix_test
