#pragma once
// FTP upload and HTTP(S) download through libcurl, for the web-post queue
// and the software update. Every transfer has a connect time-out, a server
// reply time-out, a stall limit and an overall deadline, so a dead, silent
// or trickling server ends the call instead of holding the caller's timer. Log-ins go to libcurl apart
// from the URL, so a password never appears in a URL or an error text.

#include <cstddef>
#include <functional>
#include <string>

namespace inet {

// How long a transfer waits, in seconds: for the connection, for each
// server reply, and while under one byte a second arrives; and how long the
// whole transfer may take. A server that trickles a few bytes a second
// passes the stall limit, so only the overall deadline ends it; ten minutes
// leave room for the largest file the program sends or fetches.
struct TransferLimits {
    long connectSeconds = 20;
    long replySeconds = 30;
    long stallSeconds = 30;
    long overallSeconds = 600;
};

// The pieces of an "ftp://" address; a URL of another scheme or without
// a host gives ok false.
struct FtpAddress {
    bool ok = false;
    std::string scheme;
    std::string host;
    int port = 0;
    std::string path;  // the object path, "/" when the URL has none
};
// Parses a URL as it stands, then, when that fails, "ftp://" followed by it.
FtpAddress ParseFtpAddress(const std::string& url);

struct FtpUpload {
    FtpAddress address;
    std::string remoteDir;  // the folder to change into; never created
    std::string remoteName;
    std::string user;
    std::string password;
    std::string localPath;
    bool passive = false;
    TransferLimits limits;
};

enum class FtpStatus { Stored, LocalFileFailed, ConnectFailed, DirectoryFailed, StoreFailed };

struct FtpOutcome {
    FtpStatus status = FtpStatus::ConnectFailed;
    int errorCode = 0;        // libcurl's code
    std::string errorText;    // libcurl's words, without the log-in
};

FtpOutcome StoreFileByFtp(const FtpUpload& upload);

enum class HttpStatus { Done, Refused, Failed, Cancelled };

struct HttpOutcome {
    HttpStatus status = HttpStatus::Failed;
    std::string errorText;
};

// Receives each block of the body; false stops the transfer as cancelled.
using HttpSink = std::function<bool(const char* data, std::size_t size)>;
// Called while the transfer runs with the bytes received so far; false
// cancels it.
using HttpProgress = std::function<bool(long long received)>;

// An http or https address only; certificates and host names are checked,
// a redirect is not followed and a status of 400 or more is a failure.
HttpOutcome HttpGet(const std::string& url, const HttpSink& sink, const HttpProgress& progress = {},
                    const TransferLimits& limits = {});

// The URL as it may be shown: a password in its log-in part ("user:pw@")
// becomes "****". Works on text that does not parse as a URL as well,
// taking everything from the first ':' after the user name to the last '@'
// as the password, so a malformed address shows no more than a good one.
std::string MaskUrlPassword(const std::string& url);

// True for an "http://" or "https://" address with a host.
bool IsWebAddress(const std::string& url);

// The pieces of a web address: "http://" or "https://", a host, an optional
// port and path; a text without a scheme is taken as an http address
// ("host", "host:8080/a/b"). Any other scheme, or no host, gives ok false.
struct WebAddress {
    bool ok = false;
    std::string scheme;
    std::string host;
    int port = 0;          // 0: the scheme's own
    std::string path;      // without its leading "/"; empty when the URL has none
};
WebAddress ParseWebAddress(const std::string& url);

// One form POST over HTTP/1.0 to address, at objectPath in place of the
// address's path. https checks the certificate and the host name; a
// redirect is not followed. The reply is kept up to maxReplyBytes, the rest
// is not read.
struct HttpPostRequest {
    WebAddress address;
    std::string objectPath;
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    // The longest wait for the connection and for each piece of the reply.
    // The whole request may take three times as long (connecting, sending,
    // receiving), however steadily a slow server keeps it busy.
    long receiveTimeoutMs = 60000;
    std::size_t maxReplyBytes = 65536;
};

struct HttpPostOutcome {
    bool answered = false;    // a status line came back and the reply was read
    long status = 0;
    std::string statusText;   // the words after the code in the status line
    std::string reply;
    int errorCode = 0;        // libcurl's code when not answered
    std::string errorText;
};

HttpPostOutcome HttpPostForm(const HttpPostRequest& request);

} // namespace inet
