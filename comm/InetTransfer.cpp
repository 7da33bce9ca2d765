#include "comm/InetTransfer.h"

#include "comm/CurlSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace inet {

namespace {


std::string UrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text)
        return {};
    CurlText owned(text);
    return owned.get();
}

FtpAddress ParseAs(const std::string& url)
{
    FtpAddress address;
    CurlUrl handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return address;
    address.scheme = UrlPart(handle.get(), CURLUPART_SCHEME);
    address.host = UrlPart(handle.get(), CURLUPART_HOST);
    address.path = UrlPart(handle.get(), CURLUPART_PATH);
    std::string port = UrlPart(handle.get(), CURLUPART_PORT);
    address.port = port.empty() ? 0 : std::atoi(port.c_str());
    address.ok = true;
    return address;
}

// libcurl asks for the log-in folder right after logging in, so without one
// the failure came while connecting or logging in.
FtpStatus FtpStatusOf(CURL* curl, CURLcode code)
{
    char* entryPath = nullptr;
    curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entryPath);
    if (code != CURLE_OK && entryPath == nullptr)
        return FtpStatus::ConnectFailed;
    switch (code) {
    case CURLE_OK:
        return FtpStatus::Stored;
    case CURLE_REMOTE_ACCESS_DENIED:  // a CWD the server refused
        return FtpStatus::DirectoryFailed;
    default:
        // Lost after logging in: the connection went while storing.
        return FtpStatus::StoreFailed;
    }
}

} // namespace

FtpAddress ParseFtpAddress(const std::string& url)
{
    FtpAddress address = ParseAs(url);
    // Only a URL without any scheme is completed; "ftp:///x" stays wrong.
    if (!address.ok && url.find("://") == std::string::npos)
        address = ParseAs("ftp://" + url);
    if (!address.ok || address.scheme != "ftp" || address.host.empty())
        return FtpAddress{};
    if (address.path.empty())
        address.path = "/";
    return address;
}

std::string MaskUrlPassword(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t userStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t at = url.rfind('@');
    if (at == std::string::npos || at < userStart)
        return url;
    const std::size_t colon = url.find(':', userStart);
    if (colon == std::string::npos || colon > at)
        return url;
    return url.substr(0, colon + 1) + "****" + url.substr(at);
}

FtpOutcome StoreFileByFtp(const FtpUpload& upload)
{
    FtpOutcome outcome;
    EnsureCurlGlobalInit();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(upload.localPath.c_str(), "rb"), &std::fclose);
    if (!file) {
        outcome.status = FtpStatus::LocalFileFailed;
        outcome.errorText = "cannot read the local file";
        return outcome;
    }
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        outcome.errorText = NoHandleText("no transfer handle");
        return outcome;
    }
    std::string url = "ftp://" + upload.address.host;
    if (upload.address.port > 0)
        url += ":" + std::to_string(upload.address.port);
    url += "/" + EscapedFtpPath(curl.get(), upload.remoteDir);
    CurlText name(curl_easy_escape(curl.get(), upload.remoteName.c_str(), static_cast<int>(upload.remoteName.size())));
    url += name ? name.get() : "";

    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, upload.user.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, upload.password.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_READDATA, file.get());
    curl_easy_setopt(curl.get(), CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(curl.get(), CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    if (upload.passive) {
        curl_easy_setopt(curl.get(), CURLOPT_FTPPORT, nullptr);
        curl_easy_setopt(curl.get(), CURLOPT_FTP_USE_EPSV, 1L);
    } else {
        // The address the control connection uses.
        curl_easy_setopt(curl.get(), CURLOPT_FTPPORT, "-");
        // An active-mode server must connect back within the connect time.
        curl_easy_setopt(curl.get(), CURLOPT_ACCEPTTIMEOUT_MS, upload.limits.connectSeconds * 1000);
    }
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    ApplyTransferLimits(curl.get(), upload.limits);

    CURLcode code = curl_easy_perform(curl.get());
    outcome.status = FtpStatusOf(curl.get(), code);
    outcome.errorCode = static_cast<int>(code);
    outcome.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    return outcome;
}

bool IsWebAddress(const std::string& url)
{
    CurlUrl handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    std::string scheme = UrlPart(handle.get(), CURLUPART_SCHEME);
    return (scheme == "http" || scheme == "https") && !UrlPart(handle.get(), CURLUPART_HOST).empty();
}

namespace {

struct HttpContext {
    const HttpSink* sink;
    const HttpProgress* progress;
    bool cancelled = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* context = static_cast<HttpContext*>(user);
    if (!(*context->sink)(data, size * count)) {
        context->cancelled = true;
        return 0;
    }
    return size * count;
}

int ReportProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* context = static_cast<HttpContext*>(user);
    if (*context->progress && !(*context->progress)(received)) {
        context->cancelled = true;
        return 1;
    }
    return 0;
}

} // namespace

HttpOutcome HttpGet(const std::string& url, const HttpSink& sink, const HttpProgress& progress,
                    const TransferLimits& limits)
{
    HttpOutcome outcome;
    if (!IsWebAddress(url)) {
        outcome.status = HttpStatus::Refused;
        outcome.errorText = "only http and https addresses are used";
        return outcome;
    }
    EnsureCurlGlobalInit();
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        outcome.errorText = NoHandleText("no transfer handle");
        return outcome;
    }
    HttpContext context{&sink, &progress};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &context);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    ApplyTransferLimits(curl.get(), limits);

    CURLcode code = curl_easy_perform(curl.get());
    if (context.cancelled) {
        outcome.status = HttpStatus::Cancelled;
        return outcome;
    }
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code == CURLE_OK && status >= 300) {
        // A redirect is not followed: the body is not the file asked for.
        outcome.errorText = "the server answered with status " + std::to_string(status);
        return outcome;
    }
    if (code != CURLE_OK) {
        outcome.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        return outcome;
    }
    outcome.status = HttpStatus::Done;
    return outcome;
}

WebAddress ParseWebAddress(const std::string& url)
{
    const bool hasScheme = url.find("://") != std::string::npos;
    FtpAddress parsed = ParseAs(hasScheme ? url : "http://" + url);
    WebAddress address;
    if (!parsed.ok || (parsed.scheme != "http" && parsed.scheme != "https") || parsed.host.empty())
        return address;
    address.ok = true;
    address.scheme = parsed.scheme;
    address.host = parsed.host;
    address.port = parsed.port;
    address.path = parsed.path.empty() || parsed.path[0] != '/' ? parsed.path : parsed.path.substr(1);
    return address;
}

namespace {

// The whole request's deadline, in receive time-outs.
constexpr long kPostDeadlineTimeouts = 3;

struct PostContext {
    HttpPostOutcome* outcome;
    std::size_t maxReplyBytes;
    long receiveTimeoutMs;
    bool capped = false;
    bool timedOut = false;
    curl_off_t lastSent = 0;
    curl_off_t lastReceived = 0;
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
};

// The receive time-out: no byte sent or received for that long ends the
// request. libcurl's own speed limit averages over several seconds, and the
// bytes of the request would hide a silent server from it.
int WatchActivity(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto* context = static_cast<PostContext*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (received != context->lastReceived || sent != context->lastSent) {
        context->lastReceived = received;
        context->lastSent = sent;
        context->lastActivity = now;
        return 0;
    }
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - context->lastActivity).count();
    if (idle < context->receiveTimeoutMs)
        return 0;
    context->timedOut = true;
    return 1;
}

std::size_t KeepReply(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* context = static_cast<PostContext*>(user);
    std::string& reply = context->outcome->reply;
    const std::size_t room = context->maxReplyBytes - reply.size();
    const std::size_t bytes = size * count;
    reply.append(data, std::min(bytes, room));
    if (bytes > room) {
        // Enough was read: the rest is left unread, as the caller asked.
        context->capped = true;
        return 0;
    }
    return bytes;
}

// Keeps the words of the last status line ("HTTP/1.0 200 OK" gives "OK").
std::size_t KeepStatusText(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* context = static_cast<PostContext*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        const std::size_t code = line.find(' ');
        const std::size_t words = code == std::string::npos ? std::string::npos : line.find(' ', code + 1);
        context->outcome->statusText = words == std::string::npos ? std::string() : line.substr(words + 1);
    }
    return size * count;
}

// The request URL from its pieces, so that nothing in the configured text
// but the scheme, host, port and path reaches the request.
std::string PostUrl(const WebAddress& address, const std::string& objectPath)
{
    CurlUrl handle(curl_url());
    if (!handle)
        return {};
    const std::string path = "/" + objectPath;
    if (curl_url_set(handle.get(), CURLUPART_SCHEME, address.scheme.c_str(), 0) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_HOST, address.host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK)
        return {};
    if (address.port > 0 &&
        curl_url_set(handle.get(), CURLUPART_PORT, std::to_string(address.port).c_str(), 0) != CURLUE_OK)
        return {};
    return UrlPart(handle.get(), CURLUPART_URL);
}

} // namespace

HttpPostOutcome HttpPostForm(const HttpPostRequest& request)
{
    HttpPostOutcome outcome;
    const std::string url = request.address.ok ? PostUrl(request.address, request.objectPath) : std::string();
    if (url.empty()) {
        outcome.errorCode = CURLE_URL_MALFORMAT;
        outcome.errorText = "not an http or https address";
        return outcome;
    }
    EnsureCurlGlobalInit();
    CurlHandle curl(curl_easy_init());
    if (!curl) {
        outcome.errorCode = CURLE_FAILED_INIT;
        outcome.errorText = NoHandleText("no transfer handle");
        return outcome;
    }
    const long timeoutMs = std::max(1L, request.receiveTimeoutMs);
    PostContext context{&outcome, request.maxReplyBytes, timeoutMs};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CurlList headers(curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str()));
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, KeepReply);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &context);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, KeepStatusText);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &context);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    // The receive time-out bounds the connection and every wait for reply
    // bytes: a server that goes silent for that long is taken as gone.
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // The activity watch starts over with every byte, so a server that
    // trickles a few bytes a second would hold the request for ever.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, kPostDeadlineTimeouts * timeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, WatchActivity);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &context);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);

    const CURLcode code = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &outcome.status);
    if (code != CURLE_OK && !context.capped) {
        outcome.errorCode = context.timedOut ? CURLE_OPERATION_TIMEDOUT : code;
        outcome.errorText = context.timedOut ? "no reply within the receive time-out"
                                             : errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        return outcome;
    }
    outcome.answered = outcome.status > 0;
    return outcome;
}

} // namespace inet
