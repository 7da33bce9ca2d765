// The Handar 3P: the login, the store uploads and the parse of their raw
// files into the parameters' queues.
#include "drivers/instruments/weather/CHandarParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcErrors.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/RecordSerialize.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr LPCTSTR kHeaderMark = "Interval=";
// A data line: date, blank, time, a value, then a blank and the checksum.
constexpr int kMinRawDataLine = 20;
// The blank and the two checksum digits at the end of a data line.
constexpr int kChecksumTail = 3;
// Years as the 3P writes them: two digits after 2000.
constexpr int kCenturyOf3P = 2000;

bool ReadTriple(const std::string& token, char separator, int values[3])
{
    const char format[] = {'%', 'd', separator, '%', 'd', separator, '%', 'd', '%', 'c', '\0'};
    char rest = 0;
    return std::sscanf(token.c_str(), format, &values[0], &values[1], &values[2], &rest) == 3;
}

bool IsValidDateTime(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    return nYear >= 0 && nYear <= 99 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 && nDay <= 31 && nHour >= 0 &&
           nHour <= 23 && nMinute >= 0 && nMinute <= 59 && nSecond >= 0 && nSecond <= 59;
}

// Seconds west of GMT of the computer's zone, as the C run time gives them.
long LocalZoneOffsetSec()
{
    tzset();
    return timezone;
}

std::vector<std::string> SplitBlanks(const std::string& text)
{
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(" \t", pos);
        if (start == std::string::npos)
            break;
        const size_t end = text.find_first_of(" \t", start);
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        pos = end == std::string::npos ? text.size() : end;
    }
    return tokens;
}

bool ReadValue(const std::string& token, double& dValue)
{
    char* end = nullptr;
    dValue = std::strtod(token.c_str(), &end);
    return end != token.c_str() && *end == '\0';
}

// One line without its line end; false at the end of the file.
bool ReadRawLine(std::ifstream& file, std::string& line)
{
    if (!std::getline(file, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace

CHandar3PParmSrc::CHandar3PParmSrc()
    : m_pConfig(std::make_unique<CHandar3PConfig>())
{
    m_pDevConfig = m_pConfig.get();
}

CHandar3PParmSrc::~CHandar3PParmSrc()
{
    m_pDevConfig = nullptr;
}

void CHandar3PParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kLogQueueCapacity);
}

BOOL CHandar3PParmSrc::openCommChannel()
{
    if (!CHandarParmSrc::openCommChannel())
        return FALSE;
    if (GetLink()->Login(GetConfig().m_strPassword))
        return TRUE;
    closeCommChannel();
    return FALSE;
}

BOOL CHandar3PParmSrc::IsPending() const
{
    for (int flag : m_bPending)
        if (flag)
            return TRUE;
    return FALSE;
}

CString CHandar3PParmSrc::GetRawFilePath(int nParm) const
{
    CString name;
    name.Format("~Handar3P%d-%d.raw", FileDeviceID(), nParm);
    return MakeTempFilePath(name);
}

CTime CHandar3PParmSrc::EarliestStart(LPCTSTR begOfTime)
{
    int nMonth = 0;
    int nDay = 0;
    int nYear = 0;
    if (begOfTime == nullptr || std::sscanf(begOfTime, "%d/%d/%d", &nMonth, &nDay, &nYear) != 3 || nMonth < 1 ||
        nMonth > 12 || nDay < 1 || nDay > 31 || nYear < 0) {
        nMonth = 1;
        nDay = 1;
        nYear = 2000;
    }
    if (nYear < 100)
        nYear += kCenturyOf3P;
    return CTime(nYear, nMonth, nDay, 0, 0, 0);
}

BOOL CHandar3PParmSrc::ReadToQueues(std::vector<CTime>& last, BOOL bResumeOnly)
{
    return rdDeviceParmLogData(last.data(), 0, bResumeOnly, nullptr);
}

BOOL CHandar3PParmSrc::OpenChannelForRead()
{
    if (openCommChannel())
        return TRUE;
    SleepWithMessages(kOpenRetryPauseMs);
    if (openCommChannel())
        return TRUE;
    GetLogFile().Log("CHandar3PParmSrc::rdDeviceParmLogData() - Fail to open communication channel.");
    return FALSE;
}

BOOL CHandar3PParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int nArg3,
                                           const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (m_Map.m_DevNIDs.GetSize() != m_Map.m_ParmRefs.GetSize() || pFrom == nullptr) {
        GetLogFile().Log("CHandar3PParmSrc::rdDeviceParmLogData() -  Parm list not initialized.");
        return FALSE;
    }
    if (nArg3 != 0 && !IsPending()) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    const BOOL bOpenHere = !IsPending();
    if (bOpenHere && !OpenChannelForRead())
        return FALSE;

    const CString& prompt = GetConfig().m_strRepeatPrompt;
    const char retryChar = prompt.IsEmpty() ? '\0' : prompt[0];
    const CTime earliest = EarliestStart(GetAppProfile().m_strHandar3PBegOfTime);
    const int nParms = std::min<int>(m_Map.m_DevNIDs.GetSize(), kMaxParms);
    BOOL bAny = FALSE;
    for (int i = 1; i <= nParms; ++i) {
        CTime& last = pFrom[i - 1];
        const CTime start = std::max(last, earliest) + CTimeSpan(kNextReadGapSec);
        const CTime now = CTime::GetCurrentTime();
        if (start > now) {
            CString text;
            text.Format("CHandar3PParmSrc::rdDeviceParmLogData() -  Parm #%d: last sample timestamp '%s' is larger "
                        "than timestamp of the last data in the device logged memory '%s'.",
                        i, DisplayTime(start).GetString(), DisplayTime(now).GetString());
            DiagAndLog(text);
            SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
            continue;
        }
        if (!PrepareRawFile(i, start, retryChar, bOpenHere && !m_bPending[i - 1]))
            break;
        const BOOL bParsed = parseLogData(GetRawFilePath(i), &last, i - 1);
        if (m_nLastError == PARMSRC_NO_NEW_DATA)
            SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        if (bParsed) {
            m_bPending[i - 1] = 0;
            bAny = TRUE;
        } else if (m_nLastError == PARMSRC_QUEUE_FULL) {
            m_bPending[i - 1] = 1;
            bAny = TRUE;
        } else {
            m_bPending[i - 1] = 0;
            // A store with nothing new says nothing of the next one.
            if (m_nLastError != PARMSRC_NO_NEW_DATA)
                break;
        }
    }
    if (bOpenHere)
        closeCommChannel();
    return bAny;
}

BOOL CHandar3PParmSrc::PrepareRawFile(int nParm, const CTime& start, char retryChar, BOOL bUpload)
{
    const CString path = GetRawFilePath(nParm);
    std::error_code ec;
    if (!bUpload)
        return std::filesystem::exists(path.GetString(), ec) ? TRUE : FALSE;
    if (std::filesystem::exists(path.GetString(), ec) && !std::filesystem::remove(path.GetString(), ec))
        GetDebugObj().DiagLine(CString("Unable to remove file: ") + path);
    GetLink()->UploadLogDataFile(path, nParm, start, CTime::GetCurrentTime(), retryChar);
    if (!std::filesystem::exists(path.GetString(), ec)) {
        GetDebugObj().DiagLine("Timeout");
        return FALSE;
    }
    return TRUE;
}

BOOL CHandar3PParmSrc::parseLogData(LPCTSTR path, CTime* pLast, int nQueue)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        GetDebugObj().DiagPrintf("CHandar3PParmSrc::parseLogData(): Unable toopen data file '%s'\r\n", path);
        return FALSE;
    }
    std::string line;
    int nInterval = -1;
    while (ReadRawLine(file, line) && !line.empty()) {
        const size_t nAt = line.find(kHeaderMark);
        if (nAt == std::string::npos)
            continue;
        int hms[3] = {};
        if (std::sscanf(line.c_str() + nAt + std::strlen(kHeaderMark), "%d:%d:%d", &hms[0], &hms[1], &hms[2]) == 3)
            nInterval = hms[0] * 3600 + hms[1] * 60 + hms[2];
        break;
    }
    if (nInterval < 0) {
        m_nLastError = kErrBadFileContent;
        return FALSE;
    }
    if (GetLogDataQ(nQueue) == nullptr) {
        m_nLastError = PARMSRC_NO_QUEUE;
        return FALSE;
    }
    m_nLastError = PARMSRC_OK;
    int nPushed = 0;
    while (ReadRawLine(file, line) && !line.empty()) {
        if (!ParseDataLine(CString(line.c_str()), nInterval, pLast, nQueue, nPushed))
            return FALSE;
    }
    if (nPushed == 0) {
        m_nLastError = PARMSRC_NO_NEW_DATA;
        return FALSE;
    }
    return TRUE;
}

BOOL CHandar3PParmSrc::ParseDataLine(const CString& line, int nInterval, CTime* pLast, int nQueue, int& nPushed)
{
    if (line.GetLength() < kMinRawDataLine) {
        m_nLastError = kErrBadFileContent;
        return FALSE;
    }
    const std::string body(line.GetString(), static_cast<size_t>(line.GetLength() - kChecksumTail));
    const std::vector<std::string> tokens = SplitBlanks(body);
    int date[3] = {};
    int clock[3] = {};
    if (tokens.size() < 2 || !ReadTriple(tokens[0], '/', date) || !ReadTriple(tokens[1], ':', clock) ||
        !IsValidDateTime(date[2], date[0], date[1], clock[0], clock[1], clock[2])) {
        m_nLastError = kErrBadFileContent;
        return FALSE;
    }
    CTime lineTime(date[2] + kCenturyOf3P, date[0], date[1], clock[0], clock[1], clock[2]);
    if (GetConfig().m_bGMTTime)
        lineTime -= CTimeSpan(LocalZoneOffsetSec());
    for (size_t k = 2; k < tokens.size(); ++k) {
        double dValue = 0.0;
        if (!ReadValue(tokens[k], dValue)) {
            m_nLastError = kErrBadFileContent;
            return FALSE;
        }
        const CTime sampleTime = lineTime + CTimeSpan(static_cast<long long>(k - 2) * nInterval);
        if (sampleTime <= *pLast)
            continue;
        if (!PushSample(nQueue, sampleTime, dValue, FALSE)) {
            m_nLastError = PARMSRC_QUEUE_FULL;
            return FALSE;
        }
        ++nPushed;
        *pLast = sampleTime;
    }
    return TRUE;
}
