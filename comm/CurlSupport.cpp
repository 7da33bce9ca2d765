#include "comm/CurlSupport.h"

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
