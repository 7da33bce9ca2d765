#include "comm/FtpSession.h"

#include "comm/CurlSupport.h"

#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>

namespace inet {

namespace {

constexpr int kFtpDefaultPort = 21;

// A folder path escaped piece by piece. An absolute folder keeps its root as
// "%2F", so that libcurl sends it in one CWD from the server's root rather
// than from the log-in folder.
std::string EscapedFtpFolder(CURL* curl, const std::string& folder)
{
    const char* root = !folder.empty() && folder[0] == '/' ? "%2F" : "";
    return root + EscapedFtpPath(curl, folder);
}

std::string WithoutLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// The text after the first n blank-separated fields, or "" when the line
// has no more than n fields.
std::string TextAfterFields(const std::string& line, int n)
{
    std::size_t at = 0;
    for (int field = 0; field < n; ++field) {
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
        if (at == line.size())
            return {};
        while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at])))
            ++at;
    }
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
        ++at;
    return line.substr(at);
}

bool IsDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// "-rw-r--r-- 1 owner group 120 Jan 15 10:00 name": a plain file when the
// kind letter is '-'.
bool ParseUnixListLine(const std::string& line, std::string& name, bool& isFile)
{
    if (line.size() < 10 || std::string("-dlbcps").find(line[0]) == std::string::npos)
        return false;
    name = TextAfterFields(line, 8);
    isFile = line[0] == '-';
    return !name.empty();
}

// "01-15-24  10:00AM  <DIR>  name" or "01-15-24  10:00AM  120  name".
bool ParseDosListLine(const std::string& line, std::string& name, bool& isFile)
{
    std::istringstream fields(line);
    std::string date, time, sizeOrDir;
    if (!(fields >> date >> time >> sizeOrDir))
        return false;
    if (date.size() < 8 || !std::isdigit(static_cast<unsigned char>(date[0])) || date[2] != '-')
        return false;
    if (sizeOrDir != "<DIR>" && !IsDigits(sizeOrDir))
        return false;
    name = TextAfterFields(line, 3);
    isFile = sizeOrDir != "<DIR>";
    return !name.empty();
}

} // namespace

std::vector<std::string> ParseFtpListing(const std::string& listing)
{
    std::vector<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        line = WithoutLineEnd(line);
        std::string name;
        bool isFile = false;
        if (!ParseUnixListLine(line, name, isFile) && !ParseDosListLine(line, name, isFile))
            continue;
        if (isFile && name != "." && name != "..")
            names.push_back(name);
    }
    return names;
}

struct CFtpSession::Curl {
    CurlHandle handle{curl_easy_init()};
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

CFtpSession::CFtpSession(bool passive, TransferLimits limits)
    : m_passive(passive), m_limits(limits), m_curl(std::make_unique<Curl>())
{
    EnsureCurlGlobalInit();
}

CFtpSession::~CFtpSession()
{
    Close();
}

std::size_t CFtpSession::OnReplyLine(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* session = static_cast<CFtpSession*>(user);
    std::string line = WithoutLineEnd(std::string(data, size * count));
    if (line.empty())
        return size * count;
    session->m_lastResponse = line;
    if (session->m_collectGreeting) {
        if (line.compare(0, 3, "220") == 0 || !std::isdigit(static_cast<unsigned char>(line[0])))
            session->m_greeting.push_back(line);
        if (line.compare(0, 4, "220 ") == 0 || line == "220")
            session->m_collectGreeting = false;
    }
    return size * count;
}

// A server that sends an endless listing would take all memory: the
// listing stops at its cap (a short count ends the transfer).
std::size_t CFtpSession::OnListing(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* session = static_cast<CFtpSession*>(user);
    const std::size_t bytes = size * count;
    if (session->m_listing.size() + bytes > kMaxFtpListingBytes) {
        session->m_listingError = "the server's folder listing is longer than " +
                                  std::to_string(kMaxFtpListingBytes / (1024 * 1024)) + " MB";
        return 0;
    }
    for (std::size_t i = 0; i < bytes; ++i) {
        session->m_listingLineBytes = data[i] == '\n' ? 0 : session->m_listingLineBytes + 1;
        if (session->m_listingLineBytes > kMaxFtpListingLineBytes) {
            session->m_listingError = "the server's folder listing has a line longer than " +
                                      std::to_string(kMaxFtpListingLineBytes) + " bytes";
            return 0;
        }
    }
    session->m_listing.append(data, bytes);
    return bytes;
}

std::string CFtpSession::UrlFor(const std::string& folder, const std::string& name) const
{
    CURL* curl = m_curl->handle.get();
    std::string url = "ftp://" + m_address.host + ":" +
                      std::to_string(m_address.port > 0 ? m_address.port : kFtpDefaultPort) + "/";
    url += EscapedFtpFolder(curl, folder);
    CurlText escapedName(curl_easy_escape(curl, name.c_str(), static_cast<int>(name.size())));
    url += escapedName ? escapedName.get() : "";
    return url;
}

// Every request starts from a clean set of options; curl_easy_reset keeps
// the live connection, so the session stays logged in between requests.
void CFtpSession::Prepare(const std::string& folder, const std::string& name)
{
    CURL* curl = m_curl->handle.get();
    curl_easy_reset(curl);
    m_curl->errorBuffer[0] = '\0';
    const std::string url = UrlFor(folder, name);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CFtpSession::OnReplyLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_curl->errorBuffer);
    if (m_passive) {
        curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr);
        curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 1L);
    } else {
        // The address the control connection uses.
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
        // An active-mode server must connect back within the connect time.
        curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, m_limits.connectSeconds * 1000);
    }
    ApplyTransferLimits(curl, m_limits);
}

bool CFtpSession::Perform()
{
    CURLcode code = curl_easy_perform(m_curl->handle.get());
    m_errorCode = static_cast<int>(code);
    if (code == CURLE_OK) {
        m_errorText.clear();
        return true;
    }
    m_errorText = m_curl->errorBuffer[0] ? m_curl->errorBuffer : curl_easy_strerror(code);
    return false;
}

bool CFtpSession::Connect(const FtpAddress& address, const std::string& user, const std::string& password)
{
    Close();
    if (!m_curl->handle) {
        m_errorText = NoHandleText("no transfer handle");
        return false;
    }
    m_address = address;
    m_user = user;
    m_password = password;
    m_folder.clear();
    m_greeting.clear();
    m_collectGreeting = true;
    // A request for the log-in folder without a transfer: libcurl connects,
    // logs in and asks for the folder, and keeps the connection.
    Prepare("", "");
    curl_easy_setopt(m_curl->handle.get(), CURLOPT_NOBODY, 1L);
    m_connected = Perform();
    m_collectGreeting = false;
    return m_connected;
}

bool CFtpSession::ChangeDirectory(const std::string& folder)
{
    if (!m_connected) {
        m_errorText = "not connected";
        return false;
    }
    Prepare(folder, "");
    curl_easy_setopt(m_curl->handle.get(), CURLOPT_NOBODY, 1L);
    if (!Perform())
        return false;
    m_folder = folder;
    return true;
}

bool CFtpSession::SendFile(const std::string& localPath, const std::string& remoteName, bool append)
{
    if (!m_connected) {
        m_errorText = "not connected";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(localPath.c_str(), "rb"), &std::fclose);
    if (!file) {
        m_errorCode = 0;
        m_errorText = "cannot read the local file";
        return false;
    }
    Prepare(m_folder, remoteName);
    CURL* curl = m_curl->handle.get();
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_APPEND, append ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, file.get());
    return Perform();
}

bool CFtpSession::ListFiles(std::vector<std::string>& names)
{
    names.clear();
    if (!m_connected) {
        m_errorText = "not connected";
        return false;
    }
    m_listing.clear();
    m_listingLineBytes = 0;
    m_listingError.clear();
    Prepare(m_folder, "");
    curl_easy_setopt(m_curl->handle.get(), CURLOPT_WRITEFUNCTION, &CFtpSession::OnListing);
    curl_easy_setopt(m_curl->handle.get(), CURLOPT_WRITEDATA, this);
    const bool listed = Perform();
    std::string listing;
    listing.swap(m_listing);
    if (!m_listingError.empty()) {
        m_errorText = m_listingError;
        return false;
    }
    if (!listed)
        return false;
    names = ParseFtpListing(listing);
    return true;
}

bool CFtpSession::Close()
{
    // Cleaning the handle up sends QUIT on a live connection.
    m_connected = false;
    m_curl->handle.reset(curl_easy_init());
    return true;
}

} // namespace inet
