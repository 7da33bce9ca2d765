#pragma once
// What every libcurl transfer of the communication layer shares: owning
// handles, the one-time library set-up and the time limits.

#include "comm/InetTransfer.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace inet {

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    void operator()(char* text) const { curl_free(text); }
};
// CURL and CURLM are the same type to the compiler: the multi handle has a
// deleter of its own.
struct CurlMultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using CurlUrl = std::unique_ptr<CURLU, CurlDeleter>;
using CurlMime = std::unique_ptr<curl_mime, CurlDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlDeleter>;
using CurlText = std::unique_ptr<char, CurlDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

// Why libcurl could not be opened (it is opened when a transfer first needs
// it, CurlOnDemand.cpp); empty when it was, or was not yet asked for.
std::string CurlLibraryError();

// What a transfer whose handle could not be made says: text, and where
// libcurl is missing, why.
std::string NoHandleText(const std::string& text);

// Sets libcurl up once for the process.
void EnsureCurlGlobalInit();

// A server that does not answer a connect, a command or a request in time,
// stalls a transfer or keeps it going past its overall deadline, is taken
// as gone.
void ApplyTransferLimits(CURL* curl, const TransferLimits& limits);

// Runs the transfer to its end as curl_easy_perform does, while the
// program's events keep being handled: a conversation with a slow or
// silent server, bounded by the transfer's own limits, never freezes the
// window that started it. Without an event loop it simply blocks.
CURLcode PerformWhileEventsRun(CURL* curl);

// A folder path in the URL form of FTP: each folder escaped on its own, each
// followed by one slash (empty pieces dropped), taken from the log-in folder.
std::string EscapedFtpPath(CURL* curl, const std::string& path);

} // namespace inet
