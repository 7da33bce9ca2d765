#include "services/CFloxwebLIVE.h"

#include "comm/CProgressBoxFactory.h"
#include "comm/InetTransfer.h"
#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/afx/CException.h"
#include "platform/win/WinUser.h"
#include "project/CQuorixDoc.h"
#include "comm/TimeZoneOffset.h"
#include "services/CFloxwebLIVEXMLFile.h"
#include "services/CURLEncode.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

namespace {

// How much of a reply the client reads: characters (line feeds not counted)
// and the length of one line, read in 11 pieces of 127.
constexpr int kMaxReplyChars = 10240;
constexpr int kReplyPiece = 127;
constexpr int kReplyPiecesPerLine = 11;
// Enough raw bytes for kMaxReplyChars however the lines are cut; the rest of
// a longer reply is not read.
constexpr std::size_t kMaxReplyBytes = 65536;
// What a reply line's braces may hold, and what a diagnostic shows of a
// transfer error.
constexpr int kMaxBraceText = 128;
constexpr int kMaxCauseChars = 255;
constexpr LONG kDefaultRxTimeoutMs = 60000;

constexpr const char* kMask = "****";

void ReplaceAll(CString& text, const CString& what, LPCTSTR with)
{
    if (what.IsEmpty())
        return;
    std::string s = text.GetString();
    const std::string needle = what.GetString();
    for (std::size_t at = s.find(needle); at != std::string::npos; at = s.find(needle, at + std::strlen(with)))
        s.replace(at, needle.size(), with);
    text = s.c_str();
}

// The text between two double quotes from position from on; npos when no
// closed pair follows.
std::size_t TakeQuoted(const std::string& text, std::size_t from, std::string& quoted)
{
    const std::size_t open = text.find('"', from);
    if (open == std::string::npos)
        return std::string::npos;
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos)
        return std::string::npos;
    quoted = text.substr(open + 1, close - open - 1);
    return close + 1;
}

// The device id of the node's data source; 0xFFFF when it is gone.
int NodeDataSrcDeviceID(CQuorixDoc& doc, const CKiv_DevNode& node)
{
    CBaseDataSrc* pDataSrc = doc.GetDataSrc(node.GetDataSrcIdx());
    return pDataSrc ? pDataSrc->GetDeviceID() : 0xFFFF;
}

} // namespace

CString MakeFloxwebDevUID(LPCTSTR projectUUID, int nDeviceID)
{
    CString uid;
    uid.Format("%s_0x%04x", projectUUID ? projectUUID : "", static_cast<unsigned>(nDeviceID) & 0xFFFFu);
    return uid;
}

BOOL ParseFloxwebTStamp(LPCTSTR text, time_t& out)
{
    if (!text)
        return FALSE;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Field widths keep an overlong number from overflowing its int.
    if (std::sscanf(text, "%5d-%3d-%3d %3d:%3d:%3d", &year, &month, &day, &hour, &minute, &second) != 6)
        return FALSE;
    if (year < 1970 || year > 9999)
        return FALSE;
    std::tm broken{};
    broken.tm_year = year - 1900;
    broken.tm_mon = month - 1;
    broken.tm_mday = day;
    broken.tm_hour = hour;
    broken.tm_min = minute;
    broken.tm_sec = second;
    const time_t utc = timegm(&broken);
    // timegm folds fields out of range into others (the 31st of June is the
    // 1st of July): such a value is not a time the service meant.
    std::tm back{};
    if (utc == static_cast<time_t>(-1) || !gmtime_r(&utc, &back) || back.tm_year != year - 1900 ||
        back.tm_mon != month - 1 || back.tm_mday != day || back.tm_hour != hour || back.tm_min != minute ||
        back.tm_sec != second)
        return FALSE;
    out = utc;
    return TRUE;
}

BOOL FindFloxwebReplyValue(LPCTSTR line, LPCTSTR key, CString& value)
{
    if (!line || !key)
        return FALSE;
    const std::string text = line;
    const std::size_t brace = text.find('{');
    if (brace == std::string::npos)
        return FALSE;
    std::string inside = text.substr(brace + 1, kMaxBraceText);
    const std::size_t close = inside.find('}');
    if (close != std::string::npos)
        inside.resize(close);
    std::string name;
    const std::size_t after = TakeQuoted(inside, 0, name);
    if (after == std::string::npos || name != key)
        return FALSE;
    std::string found;
    if (TakeQuoted(inside, after, found) == std::string::npos || found.empty())
        return FALSE;
    value = found.c_str();
    return TRUE;
}

std::vector<CString> SplitFloxwebReplyLines(const std::string& reply)
{
    std::vector<CString> lines;
    std::size_t pos = 0;
    int taken = 0;
    while (taken < kMaxReplyChars) {
        std::string line;
        bool ended = false;
        for (int piece = 0; piece < kReplyPiecesPerLine && !ended; ++piece) {
            // A piece that finds no more data ends the reading; the text
            // gathered for this line is not used.
            if (pos >= reply.size())
                return lines;
            std::size_t end = reply.find('\n', pos);
            const std::size_t limit = std::min(reply.size(), pos + kReplyPiece);
            if (end != std::string::npos && end < limit) {
                line.append(reply, pos, end - pos);
                pos = end + 1;
                ended = true;
            } else {
                line.append(reply, pos, limit - pos);
                pos = limit;
            }
        }
        taken += static_cast<int>(line.size());
        lines.emplace_back(line.c_str());
    }
    return lines;
}

CFloxwebLIVE::CFloxwebLIVE()
{
    m_pMsgDlg = CreateProgressBox();
    if (!m_pMsgDlg)
        return;
    m_pMsgDlg->ShowProgressWindow(FALSE);
    m_pMsgDlg->SetMsg(0, "FloxwebLIVE");
    m_pMsgDlg->SetMsg(1, "Status");
    m_pMsgDlg->SetMsg(2, "Body");
}

CFloxwebLIVE::~CFloxwebLIVE() = default;

void CFloxwebLIVE::SetUserName(LPCTSTR userName)
{
    m_strUserName = userName;
}

void CFloxwebLIVE::SetPassword(LPCTSTR password)
{
    m_strPassword = password;
}

void CFloxwebLIVE::SetProjectUUID(LPCTSTR projectUUID)
{
    m_strProjectUUID = projectUUID;
}

void CFloxwebLIVE::ShowMsg(int nLine, LPCTSTR text)
{
    if (!m_pMsgDlg)
        return;
    m_pMsgDlg->SetMsg(nLine, text);
    m_pMsgDlg->ShowProgressWindow(TRUE);
}

void CFloxwebLIVE::HideMsg()
{
    if (m_pMsgDlg)
        m_pMsgDlg->ShowProgressWindow(FALSE);
}

void CFloxwebLIVE::Diag(LPCTSTR text, BOOL bVerbose, BOOL bLineEnd)
{
    if (bVerbose && !GetAppProfile().m_bFloxwebLIVELogDiagnostic)
        return;
    // A reply may carry the account password back (a server that echoes
    // the form): it is never shown, plain or escaped.
    CString shown = text ? text : "";
    ReplaceAll(shown, m_strPassword, kMask);
    ReplaceAll(shown, CURLEncode().EncodeString(m_strPassword), kMask);
    if (bLineEnd)
        GetDebugObj().DiagLine(shown);
    else
        GetDebugObj().DiagText(shown);
}

BOOL CFloxwebLIVE::PostToOneTarget(const CString& url, LPCTSTR label, LPCTSTR body, LPCTSTR endpoint,
                                   LPCTSTR replyKey, CString& reply)
{
    CString line;
    if (url.IsEmpty()) {
        line.Format("Empty URL. SKIP Posting to ---------------> %s", label);
        Diag(line, TRUE);
        return TRUE;
    }
    // An address with a log-in of its own is shown without its password.
    const std::string shownUrl = inet::MaskUrlPassword(url.GetString());
    line.Format("Posting to ---------------> '%s'...", shownUrl.c_str());
    Diag(line, TRUE);
    if (floxwebLIVE_POST(url, body, endpoint, replyKey, reply))
        return TRUE;
    line.Format("FAIL Posting to '%s'...", shownUrl.c_str());
    Diag(line);
    return FALSE;
}

BOOL CFloxwebLIVE::PostToFloxwebURLs(LPCTSTR body, LPCTSTR endpoint, LPCTSTR replyKey, CString& reply)
{
    CAppProfile& profile = GetAppProfile();
    CString url = profile.m_strFloxwebLIVEURL;
    url.Trim();
    CString replica = profile.m_strReplicateURL;
    replica.Trim();
    // The replica is posted whatever the first target gave.
    const BOOL bFirst = PostToOneTarget(url, "'<floxweblive>'", body, endpoint, replyKey, reply);
    const BOOL bSecond = PostToOneTarget(replica, "<replicate floxweblive>", body, endpoint, replyKey, reply);
    return bFirst && bSecond;
}

BOOL CFloxwebLIVE::floxwebLIVE_POST(LPCTSTR url, LPCTSTR body, LPCTSTR endpoint, LPCTSTR replyKey, CString& reply)
{
    BOOL bResult = FALSE;
    CString line;
    try {
        inet::HttpPostRequest request;
        request.address = inet::ParseWebAddress(url ? url : "");
        request.objectPath = request.address.path.empty() ? std::string(endpoint ? endpoint : "")
                                                          : request.address.path;
        request.body = body ? body : "";
        request.maxReplyBytes = kMaxReplyBytes;
        line.Format("Openning connection to '%s'...", request.address.host.c_str());
        Diag(line, TRUE);
        request.receiveTimeoutMs = GetAppProfile().m_lWinINetRxTimeout;
        if (request.receiveTimeoutMs <= 0) {
            Diag("Fail to set INTERNET_OPTION_RECEIVE_TIMEOUT", FALSE, FALSE);
            request.receiveTimeoutMs = kDefaultRxTimeoutMs;
        }
        Diag("Sending POST request...", TRUE);
        const inet::HttpPostOutcome outcome = inet::HttpPostForm(request);
        if (!outcome.answered) {
            line.Format("floxwebLIVE_POST: Internet exception pex.  Error=%d; Context=%d; Cause=%s",
                        outcome.errorCode, 1, outcome.errorText.substr(0, kMaxCauseChars).c_str());
            Diag(line);
        } else {
            line.Format("POST: Status code = %d", static_cast<int>(outcome.status));
            Diag(line, TRUE);
            line.Format("POST: Status text = '%s'", outcome.statusText.c_str());
            Diag(line, TRUE);
            const bool bLookUp = replyKey && *replyKey;
            for (const CString& replyLine : SplitFloxwebReplyLines(outcome.reply)) {
                Diag(replyLine, TRUE);
                CString value;
                if (bLookUp && FindFloxwebReplyValue(replyLine, replyKey, value))
                    reply = value;
            }
            bResult = outcome.status == 200;
        }
    } catch (CException* e) {
        char cause[kMaxCauseChars + 1] = {};
        e->GetErrorMessage(cause, sizeof cause);
        line.Format("floxwebLIVE_POST EXCEPTION: General exception %s", cause);
        Diag(line);
        e->Delete();
        bResult = FALSE;
    } catch (const std::exception& e) {
        line.Format("floxwebLIVE_POST EXCEPTION: General exception %s", e.what());
        Diag(line);
        bResult = FALSE;
    } catch (...) {
        Diag("floxwebLIVE_POST: UNKNOWN EXCEPTION!");
        bResult = FALSE;
    }
    if (!bResult)
        Diag("floxwebLIVE_POST: FAIL!");
    return bResult;
}

BOOL CFloxwebLIVE::floxwebLIVE_XMLFilePOST(LPCTSTR path, LPCTSTR endpoint, BOOL bEncode)
{
    CString line;
    std::ifstream file(path ? path : "", std::ios::binary);
    if (!file) {
        line.Format("floxwebLIVE_XMLFilePOST: Fail to open file '%s'.", path ? path : "");
        Diag(line);
        return FALSE;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        line.Format("floxwebLIVE_XMLFilePOST: Fail reading file '%s'", path);
        Diag(line);
        return FALSE;
    }
    if (text.empty()) {
        line.Format("floxwebLIVE_XMLFilePOST: Empty file '%s'", path);
        Diag(line);
        return FALSE;
    }
    try {
        Diag("Begin encoding data.", TRUE, FALSE);
        // The text ends at its first NUL byte, as a C string does.
        CString body = "xml=";
        body += bEncode ? CURLEncode().EncodeString(text.c_str()) : CString(text.c_str());
        Diag("End encoding data.", TRUE, FALSE);
        CString reply;
        return PostToFloxwebURLs(body, endpoint, nullptr, reply);
    } catch (CException* e) {
        char cause[kMaxCauseChars + 1] = {};
        e->GetErrorMessage(cause, sizeof cause);
        line.Format("floxwebLIVE_XMLFilePOST EXCEPTION: %s", cause);
        Diag(line);
        e->Delete();
    } catch (...) {
        line.Format("floxwebLIVE_XMLFilePOST UNKNOWN EXCEPTION: XMLFile='%s'; Endpoint='%s'", path,
                    endpoint ? endpoint : "");
        Diag(line);
    }
    return FALSE;
}

BOOL CFloxwebLIVE::FloxwebLIVE_1DevRegistration(LPCTSTR userName, LPCTSTR password, LPCTSTR devUID)
{
    CURLEncode encoder;
    CString body;
    body.Format("username=%s&password=%s&id=%s", encoder.EncodeString(userName).GetString(),
                encoder.EncodeString(password).GetString(), encoder.EncodeString(devUID).GetString());
    CString reply;
    return PostToFloxwebURLs(body, kRegisterEndpoint, nullptr, reply);
}

BOOL CFloxwebLIVE::FloxwebLIVE_QueryLastUpload(time_t& out, LPCTSTR devUID, const CParmObj& parm)
{
    // The parameter number: unique within its data source.
    CString body;
    body.Format("DevUID=%s&ParmNo=%d", CURLEncode().EncodeString(devUID).GetString(), parm.GetUniqueID());
    CString value;
    if (!PostToFloxwebURLs(body, kLastUploadEndpoint, "TStamp", value))
        return FALSE;
    Diag(value, TRUE);
    if (!ParseFloxwebTStamp(value, out)) {
        CString line;
        line.Format("FloxwebLIVE_QueryLastUpload: bad TStamp '%s'", value.GetString());
        Diag(line);
        return FALSE;
    }
    return TRUE;
}

BOOL CFloxwebLIVE::FloxwebLIVE_PostStatus(LPCTSTR devUID, LPCTSTR status)
{
    CString body;
    body.Format("DevUID=%s&status=%s", CURLEncode().EncodeString(devUID).GetString(), status ? status : "");
    CString reply;
    return PostToFloxwebURLs(body, kStatusEndpoint, nullptr, reply);
}

BOOL CFloxwebLIVE::RegisterProject(CQuorixDoc& doc)
{
    for (int s = 0; s < doc.m_SiteArray.GetSize(); ++s) {
        CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(s);
        if (!pSite)
            continue;
        for (int d = 0; d < pSite->GetDevCount(); ++d) {
            CKiv_DevNode* pNode = pSite->GetDev(d);
            if (!pNode || pNode->GetDataSrcIdx() == -1)
                continue;
            const CString uid = MakeFloxwebDevUID(m_strProjectUUID, NodeDataSrcDeviceID(doc, *pNode));
            if (!FloxwebLIVE_1DevRegistration(m_strUserName, m_strPassword, uid))
                return FALSE;
            for (int c = 0; c < pNode->GetChildCount(); ++c) {
                CKiv_DevNode* pChild = pNode->GetChild(c);
                // A child on its parent's data source is a sensor, not a device.
                if (!pChild || pChild->GetDataSrcIdx() == pNode->GetDataSrcIdx())
                    continue;
                CBaseDataSrc* pDataSrc = doc.GetDataSrc(pChild->GetDataSrcIdx());
                if (!pDataSrc)
                    AfxThrowFileException(CFileException::generic);
                if (!FloxwebLIVE_1DevRegistration(m_strUserName, m_strPassword,
                                                  MakeFloxwebDevUID(m_strProjectUUID, pDataSrc->GetDeviceID())))
                    return FALSE;
            }
        }
    }
    return TRUE;
}

BOOL CFloxwebLIVE::SetupDevices(CQuorixDoc& doc)
{
    const CString path = CFloxwebLIVEXMLFile::MakeSetupFilePath(doc.GetDocPathName());
    CFloxwebLIVEXMLFile file(path);
    if (!file.OpenFile(CBaseFile::OpenWrite)) {
        CString text;
        text.Format("Fail opening file '%s'.", path.GetString());
        doc.DocMessageBox(text, MB_OK);
        return FALSE;
    }
    ShowMsg(2, "Setup FloxwebLIVE device...  Please wait.");
    ShowMsg(1, "Creating device xml file...");
    BOOL bWritten = TRUE;
    try {
        file.Write("<Korvane>");
        file.XMLWriteVersion(CFloxwebLIVEXMLFile::kDocVersion);
        file.XMLWriteDevList(doc, m_strProjectUUID, static_cast<int>(StandardTimeOffsetSec()));
        file.Write("</Korvane>");
    } catch (CFileException* e) {
        e->Delete();
        bWritten = FALSE;
    }
    file.Close();
    BOOL bResult = FALSE;
    if (bWritten) {
        ShowMsg(1, "Posting device xml file...");
        bResult = floxwebLIVE_XMLFilePOST(path, kSetupEndpoint, TRUE);
    } else {
        CString text;
        text.Format("Fail writing file '%s'.", path.GetString());
        Diag(text);
    }
    HideMsg();
    return bResult;
}
