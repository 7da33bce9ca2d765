#pragma once
// An FTP client session over libcurl: log in once, change folder, store or
// append files and list the folder on the same control connection, then
// quit. The log-in goes to libcurl apart from the URL, so the password is
// never part of a URL, a response kept here or an error text.

#include "comm/InetTransfer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace inet {

constexpr std::size_t kMaxFtpListingBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxFtpListingLineBytes = 4096;

class CFtpSession {
public:
    explicit CFtpSession(bool passive, TransferLimits limits = {});
    ~CFtpSession();
    CFtpSession(const CFtpSession&) = delete;
    CFtpSession& operator=(const CFtpSession&) = delete;

    // Logs in at the address's host and port (21 when it names none).
    bool Connect(const FtpAddress& address, const std::string& user, const std::string& password);
    bool IsConnected() const { return m_connected; }
    // Changes to a folder named as on the server ("/pub/data" from the
    // server's root, "data" from the log-in folder).
    bool ChangeDirectory(const std::string& folder);
    const std::string& CurrentDirectory() const { return m_folder; }
    // Stores (or appends to) remoteName in the current folder.
    bool SendFile(const std::string& localPath, const std::string& remoteName, bool append);
    // The names of the plain files, not the folders, of the current folder.
    // A listing longer than kMaxFtpListingBytes, or with a line longer than
    // kMaxFtpListingLineBytes, is no folder this program made: the transfer
    // stops there and the call fails with ErrorText saying so.
    bool ListFiles(std::vector<std::string>& names);
    // Quits and closes the connection; false when the server did not take
    // the QUIT.
    bool Close();

    // The server's last reply line, and the lines of its greeting.
    const std::string& LastResponse() const { return m_lastResponse; }
    const std::vector<std::string>& Greeting() const { return m_greeting; }
    // libcurl's code and words for the last failure.
    int ErrorCode() const { return m_errorCode; }
    const std::string& ErrorText() const { return m_errorText; }

private:
    struct Curl;
    bool Perform();
    void Prepare(const std::string& folder, const std::string& name);
    std::string UrlFor(const std::string& folder, const std::string& name) const;
    static std::size_t OnReplyLine(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnListing(char* data, std::size_t size, std::size_t count, void* user);

    bool m_passive;
    TransferLimits m_limits;
    std::unique_ptr<Curl> m_curl;
    FtpAddress m_address;
    std::string m_user;
    std::string m_password;
    std::string m_folder;
    bool m_connected = false;
    bool m_collectGreeting = false;
    std::string m_listing;
    std::size_t m_listingLineBytes = 0;
    std::string m_listingError;
    std::string m_lastResponse;
    std::vector<std::string> m_greeting;
    int m_errorCode = 0;
    std::string m_errorText;
};

// The plain-file names of a LIST reply, in Unix or DOS form; folders, links
// and lines of neither form are left out.
std::vector<std::string> ParseFtpListing(const std::string& listing);

} // namespace inet
