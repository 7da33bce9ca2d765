#include "comm/CIridium.h"

#include "comm/CurlSupport.h"
#include "comm/OrraSettings.h"
#include "core/Base64.h"
#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/win/WinFiles.h"

#include <curl/curl.h>

#include <cctype>
#include <ctime>
#include <string>

namespace {

constexpr const char* kSubjectPrefix = "SBD Msg From Unit: ";
constexpr long kConnectTimeoutSec = 20;
constexpr long kTransferTimeoutSec = 120;

struct CappedReply {
    std::string* pBody;
    bool bTooLarge = false;
};

size_t CollectBody(char* pData, size_t nSize, size_t nCount, void* pUser)
{
    auto* pReply = static_cast<CappedReply*>(pUser);
    const size_t nBytes = nSize * nCount;
    if (pReply->pBody->size() + nBytes > CIridium::kMaxReplyBytes) {
        // Returning short makes the transfer stop with a write error.
        pReply->bTooLarge = true;
        return 0;
    }
    pReply->pBody->append(pData, nBytes);
    return nBytes;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Header block and body of a message or of a MIME part.
void SplitHead(const std::string& text, std::string& head, std::string& body)
{
    size_t nEnd = text.find("\r\n\r\n");
    size_t nSkip = 4;
    const size_t nLf = text.find("\n\n");
    if (nEnd == std::string::npos || (nLf != std::string::npos && nLf < nEnd)) {
        nEnd = nLf;
        nSkip = 2;
    }
    if (nEnd == std::string::npos) {
        head = text;
        body.clear();
        return;
    }
    head = text.substr(0, nEnd);
    body = text.substr(nEnd + nSkip);
}

// The value of a header, folded lines joined; empty when absent.
std::string HeaderValue(const std::string& head, const std::string& name)
{
    const std::string lower = Lower(head);
    const std::string key = Lower(name) + ":";
    size_t nPos = 0;
    while ((nPos = lower.find(key, nPos)) != std::string::npos) {
        if (nPos == 0 || lower[nPos - 1] == '\n')
            break;
        ++nPos;
    }
    if (nPos == std::string::npos)
        return std::string();
    std::string value;
    size_t i = nPos + key.size();
    for (;;) {
        const size_t nEol = head.find('\n', i);
        value += head.substr(i, nEol == std::string::npos ? std::string::npos : nEol - i);
        if (nEol == std::string::npos || nEol + 1 >= head.size() || (head[nEol + 1] != ' ' && head[nEol + 1] != '\t'))
            break;
        i = nEol + 1;
    }
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back())))
        value.pop_back();
    size_t nStart = 0;
    while (nStart < value.size() && std::isspace(static_cast<unsigned char>(value[nStart])))
        ++nStart;
    return value.substr(nStart);
}

// A parameter (boundary=, filename=, name=) of a header value.
std::string HeaderParam(const std::string& value, const std::string& name)
{
    const std::string lower = Lower(value);
    const size_t nPos = lower.find(Lower(name) + "=");
    if (nPos == std::string::npos)
        return std::string();
    size_t i = nPos + name.size() + 1;
    if (i < value.size() && value[i] == '"') {
        const size_t nEnd = value.find('"', i + 1);
        return value.substr(i + 1, nEnd == std::string::npos ? std::string::npos : nEnd - i - 1);
    }
    size_t nEnd = i;
    while (nEnd < value.size() && value[nEnd] != ';' && !std::isspace(static_cast<unsigned char>(value[nEnd])))
        ++nEnd;
    return value.substr(i, nEnd - i);
}

void ParsePart(const std::string& part, CSbdMail& mail)
{
    std::string head;
    std::string body;
    SplitHead(part, head, body);
    const std::string disposition = HeaderValue(head, "Content-Disposition");
    const std::string type = HeaderValue(head, "Content-Type");
    std::string name = HeaderParam(disposition, "filename");
    if (name.empty())
        name = HeaderParam(type, "name");
    if (name.empty()) {
        if (mail.body.IsEmpty() && Lower(type).rfind("multipart", 0) != 0)
            mail.body = body.c_str();
        return;
    }
    if (!mail.attachmentName.IsEmpty())
        return;
    mail.attachmentName = name.c_str();
    if (Lower(HeaderValue(head, "Content-Transfer-Encoding")) == "base64") {
        mail.bAttachmentGood = DecodeBase64(body, mail.attachment);
        return;
    }
    mail.attachment = body;
    mail.bAttachmentGood = true;
}

} // namespace

bool ParseSbdMail(const std::string& message, CSbdMail& mail)
{
    std::string head;
    std::string body;
    SplitHead(message, head, body);
    if (body.empty() && message.find("\n\n") == std::string::npos && message.find("\r\n\r\n") == std::string::npos)
        return false;
    mail.subject = HeaderValue(head, "Subject").c_str();
    const std::string type = HeaderValue(head, "Content-Type");
    const std::string boundary = HeaderParam(type, "boundary");
    if (boundary.empty()) {
        mail.body = body.c_str();
        return true;
    }
    const std::string marker = "--" + boundary;
    size_t nPos = body.find(marker);
    while (nPos != std::string::npos) {
        size_t nStart = body.find('\n', nPos);
        if (nStart == std::string::npos || body.compare(nPos + marker.size(), 2, "--") == 0)
            break;
        ++nStart;
        const size_t nNext = body.find(marker, nStart);
        std::string part = body.substr(nStart, nNext == std::string::npos ? std::string::npos : nNext - nStart);
        // The line end before the next boundary belongs to the boundary.
        if (part.size() >= 2 && part.compare(part.size() - 2, 2, "\r\n") == 0)
            part.resize(part.size() - 2);
        else if (!part.empty() && part.back() == '\n')
            part.pop_back();
        ParsePart(part, mail);
        nPos = nNext;
    }
    return true;
}

// ---------------------------------------------------------------- mailbox

CIridium::CIridium() = default;

CIridium::CIridium(LPCTSTR server, int nPort, LPCTSTR user, LPCTSTR password)
    : m_strServer(server)
    , m_nPort(nPort)
    , m_strUser(user)
    , m_strPassword(password)
    , m_bConfigured(true)
{
}

CIridium::~CIridium()
{
    // A session that was not closed keeps every message.
    CloseMailbox(FALSE);
}

CIridium::Outcome CIridium::Perform(const CString& url, const char* pCustom, bool bNoBody, std::string* pBody)
{
    CURL* pCurl = static_cast<CURL*>(m_pCurl);
    curl_easy_setopt(pCurl, CURLOPT_URL, static_cast<LPCTSTR>(url));
    curl_easy_setopt(pCurl, CURLOPT_CUSTOMREQUEST, pCustom);
    curl_easy_setopt(pCurl, CURLOPT_NOBODY, bNoBody ? 1L : 0L);
    curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, CollectBody);
    std::string sink;
    CappedReply reply{pBody ? pBody : &sink};
    curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, &reply);
    const CURLcode code = curl_easy_perform(pCurl);
    if (reply.bTooLarge) {
        GetDebugObj().DiagPrintf("POP3: reply larger than %zu bytes, not read.\r\n", kMaxReplyBytes);
        return Outcome::TooLarge;
    }
    if (code != CURLE_OK) {
        GetDebugObj().DiagPrintf("POP3: %s\r\n", curl_easy_strerror(code));
        return Outcome::Failed;
    }
    return Outcome::Done;
}

BOOL CIridium::OpenMailbox(int& nCount)
{
    nCount = 0;
    if (!m_bConfigured)
        m_bConfigured = GetOrraSettings().GetSatelliteMailbox(m_strServer, m_nPort, m_strUser, m_strPassword) != FALSE;
    if (!m_bConfigured || m_strServer.IsEmpty()) {
        GetDebugObj().DiagLine("POP3: no satellite mailbox is configured.");
        return FALSE;
    }
    if (m_pCurl == nullptr) {
        m_pCurl = curl_easy_init();
        if (m_pCurl == nullptr) {
            GetDebugObj().DiagPrintf("POP3: %s\r\n", inet::NoHandleText("no transfer handle").c_str());
            return FALSE;
        }
        CURL* pCurl = static_cast<CURL*>(m_pCurl);
        curl_easy_setopt(pCurl, CURLOPT_USERNAME, static_cast<LPCTSTR>(m_strUser));
        curl_easy_setopt(pCurl, CURLOPT_PASSWORD, static_cast<LPCTSTR>(m_strPassword));
        curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSec);
        curl_easy_setopt(pCurl, CURLOPT_TIMEOUT, kTransferTimeoutSec);
        curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
    }
    std::string listing;
    CString url;
    url.Format("pop3://%s:%d/", static_cast<LPCTSTR>(m_strServer), m_nPort);
    if (Perform(url, nullptr, false, &listing) != Outcome::Done) {
        CString text;
        text.Format("Fail connecting to POP3 server '%s', Port '%d', User '%s'.", static_cast<LPCTSTR>(m_strServer),
                    m_nPort, static_cast<LPCTSTR>(m_strUser));
        GetDebugObj().DiagLine(text);
        CloseMailbox(FALSE);
        return FALSE;
    }
    // One "number size" line per message; nothing else starts with a digit.
    int nLines = 0;
    for (size_t i = 0; i < listing.size(); ++i) {
        if ((i == 0 || listing[i - 1] == '\n') && std::isdigit(static_cast<unsigned char>(listing[i])))
            ++nLines;
    }
    m_nCount = nLines;
    m_nNext = 1;
    m_bExhausted = false;
    m_flagged.clear();
    m_strClearedFolder.Empty();
    nCount = m_nCount;
    return TRUE;
}

CString CIridium::MessageFolder(LPCTSTR projectName)
{
    CString folder = projectName != nullptr && projectName[0] != '\0' ? GetProjectIridiumFolder(projectName)
                                                                       : GetTempFolder() + "Iridium";
    if (folder.Right(1) != "/")
        folder += "/";
    return folder;
}

// Each message file has a name of its own (unit, time, message number): a
// read killed while saving one leaves a temporary that no later save of
// that name would meet. The first save of a read into a folder clears those
// of every message file there.
void CIridium::ClearKilledSaves(const CString& folder, const CString& attachmentName, const CString& bodyName)
{
    if (m_strClearedFolder == folder)
        return;
    RemoveStaleTemporariesOfKind(attachmentName.GetStdString());
    RemoveStaleTemporariesOfKind(bodyName.GetStdString());
    m_strClearedFolder = folder;
}

BOOL CIridium::ReadNextMsg(CString& fileName, int& nMsgNo, LPCTSTR imei, LPCTSTR projectName)
{
    if (m_pCurl == nullptr)
        return FALSE;
    while (m_nNext <= m_nCount) {
        const int nMsg = m_nNext++;
        std::string message;
        CString url;
        url.Format("pop3://%s:%d/%d", static_cast<LPCTSTR>(m_strServer), m_nPort, nMsg);
        const Outcome outcome = Perform(url, nullptr, false, &message);
        if (outcome == Outcome::TooLarge) {
            // Kept in the mailbox, like any message this reader cannot use.
            GetDebugObj().DiagPrintf("Message %d is too large to be a satellite message.\r\n", nMsg);
            continue;
        }
        if (outcome != Outcome::Done)
            return FALSE;
        CSbdMail mail;
        if (!ParseSbdMail(message, mail))
            continue;
        const CString prefix = kSubjectPrefix;
        if (mail.subject.Left(prefix.GetLength()) != prefix) {
            GetDebugObj().DiagPrintf("Message is not MO SBD message.  Subject: '%s'.\r\n", static_cast<LPCTSTR>(mail.subject));
            continue;
        }
        CString unit = mail.subject.Mid(prefix.GetLength());
        unit.Trim();
        if (unit != imei)
            continue;
        // The service names the attachment after the unit and the message
        // ("<imei>_<momsn>.sbd"); a name that is only the extension is not one.
        if (mail.attachmentName.Find(".sbd") < 1) {
            GetDebugObj().DiagPrintf("Message %d of unit %s carries no .sbd attachment.\r\n", nMsg, imei);
            continue;
        }
        if (!mail.bAttachmentGood) {
            // Kept in the mailbox: a later reader may make sense of it.
            GetDebugObj().DiagPrintf("Message %d of unit %s has a corrupt attachment.\r\n", nMsg, imei);
            continue;
        }
        const CString folder = MessageFolder(projectName);
        CreateDirectoryTree(folder);
        const time_t now = std::time(nullptr);
        struct tm local {};
        localtime_r(&now, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%y%m%d_%H%M%S", &local);
        CString name;
        name.Format("%s_%s_%03d", imei, stamp, nMsg);
        fileName = folder + name + ".sbd";
        const CString bodyName = folder + name + ".msg";
        ClearKilledSaves(folder, fileName, bodyName);
        // The message is flagged for deletion from the mailbox once read:
        // its file appears whole or not at all.
        if (!ReplaceFileContent(fileName.GetStdString(), mail.attachment))
            return FALSE;
        ReplaceFileContent(bodyName.GetStdString(),
                           std::string_view(mail.body.GetString(), static_cast<size_t>(mail.body.GetLength())));
        nMsgNo = nMsg;
        return TRUE;
    }
    m_bExhausted = true;
    return FALSE;
}

BOOL CIridium::FlagMessageForDeletion(int nMsgNo)
{
    if (nMsgNo < 1 || nMsgNo > m_nCount)
        return FALSE;
    m_flagged.push_back(nMsgNo);
    return TRUE;
}

void CIridium::CloseMailbox(BOOL bDelete)
{
    if (m_pCurl == nullptr)
        return;
    if (bDelete) {
        for (int nMsg : m_flagged) {
            CString url;
            url.Format("pop3://%s:%d/%d", static_cast<LPCTSTR>(m_strServer), m_nPort, nMsg);
            if (Perform(url, "DELE", true, nullptr) != Outcome::Done)
                GetDebugObj().DiagPrintf("POP3: delete message %d error: '%s'\r\n", nMsg, "no acknowledgement");
        }
    }
    m_flagged.clear();
    // Cleaning up the handle ends the session with QUIT, which commits the
    // deletions; without a QUIT the server keeps every message.
    curl_easy_cleanup(static_cast<CURL*>(m_pCurl));
    m_pCurl = nullptr;
}

BOOL CIridium::EndRead()
{
    CloseMailbox(TRUE);
    return TRUE;
}

int CIridium::GetMessageCount()
{
    int nCount = 0;
    if (!OpenMailbox(nCount))
        return 0;
    CloseMailbox(TRUE);
    return nCount;
}

BOOL CIridium::DownloadToFile(LPCTSTR destination, LPCTSTR imei)
{
    int nCount = 0;
    if (!BeginRead(nCount))
        return FALSE;
    const BOOL bDone = nCount > 0 && DownloadMessages(destination, imei, nullptr);
    EndRead();
    return bDone;
}

BOOL CIridium::DownloadMessages(LPCTSTR destination, LPCTSTR imei, LPCTSTR projectName)
{
    CString file;
    int nMsgNo = 0;
    bool bFirst = true;
    while (ReadNextMsg(file, nMsgNo, imei, projectName)) {
        const bool bStored = bFirst ? CopyFileBlocks(destination, file, FALSE, FALSE) != 0
                                    : AppendFileData(destination, file, FALSE) != 0;
        if (!bStored) {
            CString text;
            text.Format(bFirst ? "Download Iridium Message: fail to copy file '%s' to '%s'"
                               : "Download Iridium Message: fail to append file '%s' to '%s'",
                        static_cast<LPCTSTR>(file), destination);
            GetDebugObj().DiagLine(text);
            return FALSE;
        }
        bFirst = false;
    }
    // No more messages is the end of a good read; a message that could not
    // be read is not, and the caller must not take a part for the whole.
    return m_bExhausted;
}
