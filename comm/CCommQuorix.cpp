#include "comm/CCommQuorix.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>

namespace {

constexpr BYTE kCarriageReturn = 13;
constexpr BYTE kLineFeed = 10;
constexpr BYTE kNul = 0;

struct SKeyword {
    const char* keyword;
    int nCode;
};

// In matching order: the first keyword a line begins with wins, so the
// order decides between keywords that begin alike. The misspelt delete
// keywords are what the remote programs send.
constexpr SKeyword kKeywords[] = {
    {"ID", CCommQuorix::CMD_ID},
    {"DATA", CCommQuorix::CMD_DATA},
    {"REPORT", CCommQuorix::CMD_REPORT},
    {"OPEN", CCommQuorix::CMD_OPEN},
    {"CLOSE", CCommQuorix::CMD_CLOSE},
    {"UPLOADALLSENTEXFILE", CCommQuorix::CMD_UPLOAD_ALL_SENTEX},
    {"DETETEALLSENTEXFILE", CCommQuorix::CMD_DELETE_ALL_SENTEX},
    {"UPLOADSENTEXASCFILE", CCommQuorix::CMD_UPLOAD_SENTEX_ASC},
    {"DELETESENTEASCXFILE", CCommQuorix::CMD_DELETE_SENTEX_ASC},
    {"UPLOADSENTEXIDXFILE", CCommQuorix::CMD_UPLOAD_SENTEX_IDX},
    {"DELETESENTEIDXXFILE", CCommQuorix::CMD_DELETE_SENTEX_IDX},
    {"UPLOADSENTEXLOGFILE", CCommQuorix::CMD_UPLOAD_SENTEX_LOG},
    {"DELETESENTELOGXFILE", CCommQuorix::CMD_DELETE_SENTEX_LOG},
    {"UPLOADDOREVORRQLSUMFILE", CCommQuorix::CMD_UPLOAD_DOREVOR},
    {"HELP", CCommQuorix::CMD_HELP},
};

constexpr size_t kMaxLineChars = CCommQuorix::kLineBufferSize - 1;

} // namespace

LPCTSTR LookupRemoteCommand(int nKey)
{
    for (const SKeyword& entry : kKeywords) {
        if (entry.nCode == nKey)
            return entry.keyword;
    }
    return nullptr;
}

CCommQuorix::CCommQuorix() = default;

CCommQuorix::~CCommQuorix()
{
    StopPassThrough();
    Close();
}

int CCommQuorix::MatchKeyword(const std::string& line)
{
    std::string upper(line);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const SKeyword& entry : kKeywords) {
        if (upper.compare(0, std::char_traits<char>::length(entry.keyword), entry.keyword) == 0)
            return entry.nCode;
    }
    return CMD_NONE;
}

BOOL CCommQuorix::TakeByte(BYTE byte)
{
    if (byte == kCarriageReturn)
        return TRUE;
    if (byte == kLineFeed || byte == kNul || m_bDiscarding)
        return FALSE;
    if (m_line.size() >= kMaxLineChars) {
        GetDebugObj().DiagPrintf("Remote access: command line longer than %d characters dropped.\r\n",
                                 static_cast<int>(kMaxLineChars));
        m_line.clear();
        m_bDiscarding = TRUE;
        return FALSE;
    }
    m_line.push_back(static_cast<char>(byte));
    return FALSE;
}

int CCommQuorix::ReadCommand()
{
    if (!IsOpen())
        return CMD_NONE;
    BYTE byte = 0;
    BOOL bComplete = FALSE;
    while (!bComplete && ReadCharNoWait(byte) >= 0)
        bComplete = TakeByte(byte);
    if (!bComplete)
        return CMD_NONE;

    std::string line;
    line.swap(m_line);
    if (m_bDiscarding) {
        // The end of a line already thrown away.
        m_bDiscarding = FALSE;
        return CMD_NONE;
    }
    CDebugObj& debug = GetDebugObj();
    if (line.empty()) {
        debug.DiagLine("<empty>");
        return CMD_NONE;
    }
    debug.DiagLine(line.c_str());
    return MatchKeyword(line);
}

int CCommQuorix::StartPassThrough(const CCommPortInfo& passThroughPort)
{
    StopPassThrough();
    m_passThrough.CopyPortInfo(passThroughPort);
    const BOOL bOpen = m_passThrough.Open() == 1 && m_passThrough.IsOpen();
    GetDebugObj().DiagLine(bOpen ? "Successfully opened pass through port." : "Fail to open pass through port.");
    return bOpen ? 1 : 0;
}

void CCommQuorix::StopPassThrough()
{
    if (m_passThrough.IsOpen())
        m_passThrough.Close();
}

BOOL CCommQuorix::IsPassThroughOpen() const
{
    return m_passThrough.IsOpen();
}

int CCommQuorix::CopyWaiting(CCommBase& from, CCommBase& to)
{
    std::vector<BYTE> bytes;
    BYTE byte = 0;
    while (from.ReadCharNoWait(byte) >= 0)
        bytes.push_back(byte);
    if (bytes.empty())
        return 0;
    return to.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()), 0);
}

int CCommQuorix::PumpPassThrough()
{
    if (!IsPassThroughOpen())
        return 0;
    CopyWaiting(*this, m_passThrough);
    CopyWaiting(m_passThrough, *this);
    return 1;
}
