#include "comm/CurlSupport.h"

#include "platform/win/MessagePump.h"

#include <sys/select.h>

#include <algorithm>

namespace inet {

std::string NoHandleText(const std::string& text)
{
    const std::string missing = CurlLibraryError();
    return missing.empty() ? text : text + " (" + missing + ")";
}

void EnsureCurlGlobalInit()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

void ApplyTransferLimits(CURL* curl, const TransferLimits& limits)
{
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits.replySeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.overallSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

namespace {

// The longest wait before libcurl's own timers are looked at again; events
// and the server's bytes end the wait at once.
constexpr long kReadWaitMs = 100;
// While libcurl waits to write or to finish connecting, which the event
// wait cannot watch, it polls its sockets in slices this short between
// turns of the event loop.
constexpr int kWriteSliceMs = 10;

// The one socket libcurl waits to read, or -1 when it waits for anything
// else (writing, connecting, several sockets, or none).
int OnlyReadSocket(CURLM* multi)
{
    fd_set readable;
    fd_set writable;
    fd_set failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    int maxFd = -1;
    if (curl_multi_fdset(multi, &readable, &writable, &failed, &maxFd) != CURLM_OK || maxFd < 0)
        return -1;
    int only = -1;
    for (int fd = 0; fd <= maxFd; ++fd) {
        if (FD_ISSET(fd, &writable))
            return -1;
        if (!FD_ISSET(fd, &readable))
            continue;
        if (only >= 0)
            return -1;
        only = fd;
    }
    return only;
}

// The transfer's result once libcurl says it is done.
bool TakeResult(CURLM* multi, CURL* curl, CURLcode& result)
{
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
            result = message->data.result;
            return true;
        }
    }
    return false;
}

void WaitForCurlOrEvents(CURLM* multi)
{
    long timerMs = -1;
    curl_multi_timeout(multi, &timerMs);
    const long capMs = timerMs < 0 ? kReadWaitMs : std::min(timerMs, kReadWaitMs);
    const int fd = OnlyReadSocket(multi);
    if (fd >= 0) {
        AfxGetMessagePump().WaitEvents(fd, static_cast<DWORD>(capMs));
        return;
    }
    curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<long>(capMs, kWriteSliceMs)), nullptr);
    AfxGetMessagePump().WaitEvents(-1, 0);
}

} // namespace

CURLcode PerformWhileEventsRun(CURL* curl)
{
    CurlMulti multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_FAILED_INIT;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        if (TakeResult(multi.get(), curl, result) || running == 0)
            break;
        WaitForCurlOrEvents(multi.get());
    }
    curl_multi_remove_handle(multi.get(), curl);
    return result;
}

std::string EscapedFtpPath(CURL* curl, const std::string& path)
{
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start) {
            CurlText piece(curl_easy_escape(curl, path.data() + start, static_cast<int>(end - start)));
            out += piece ? piece.get() : "";
            out += '/';
        }
        start = end + 1;
    }
    return out;
}

} // namespace inet
