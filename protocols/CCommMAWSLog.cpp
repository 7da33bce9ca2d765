#include "protocols/CCommMAWS.h"
// The log upload of the MAWS link: the log status, the log shown as text
// into a MAWS log file, and the daily log file fetched whole by ZMODEM.

#include "comm/CCommTiming.h"
#include "core/CDebugObj.h"
#include "core/CMAWSFile.h"
#include "core/CParser.h"
#include "core/CoreStrings.h"
#include "core/SleepWithMessages.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr DWORD kMawsLogStatusCmdMs = 1570;
constexpr DWORD kMawsLogStatusLineMs = 570;
constexpr DWORD kMawsLogRecordMs = 1570;
constexpr DWORD kMawsLogSettleMs = 550;
// A record line holds its time stamp "yyyy-mm-dd hh:mm:ss" and a blank
// before its value pairs.
constexpr size_t kMawsPairsColumn = 20;

void MawsShowLogStatus(LPCTSTR text)
{
    CDebugObj& debug = GetDebugObj();
    debug.StatusText(text);
    debug.DiagLine(text);
}

bool MawsEqualsNoCase(const std::string& a, LPCTSTR b)
{
    const size_t nLength = std::strlen(b);
    if (a.size() != nLength)
        return false;
    for (size_t i = 0; i < nLength; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The first two blank-delimited words of a line.
void MawsFirstTwoWords(LPCTSTR line, std::string& first, std::string& second)
{
    std::string* words[] = {&first, &second};
    const char* p = line;
    for (std::string* word : words) {
        while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        const char* start = p;
        while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        word->assign(start, p);
    }
}

// The local time of a record line's stamp; FALSE for a line that does not
// begin with one.
BOOL MawsParseRecordStamp(LPCTSTR line, CTime& time)
{
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
    if (std::sscanf(line, "%04d-%02d-%02d %02d:%02d:%02d", &nYear, &nMonth, &nDay, &nHour, &nMinute, &nSecond) != 6)
        return FALSE;
    if (nYear < 1970 || nYear > 3000 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 ||
        nHour > 23 || nMinute < 0 || nMinute > 59 || nSecond < 0 || nSecond > 59)
        return FALSE;
    const CTime stamp(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    if (stamp.GetTime() <= 0 || stamp.GetDay() != nDay)
        return FALSE;
    time = stamp;
    return TRUE;
}

// The value pairs of a record line (status token, value token) into the
// record. FALSE when the line does not hold exactly nParms whole pairs.
BOOL MawsParseRecordPairs(LPCTSTR line, int nParms, CMAWSRecord& record)
{
    if (std::strlen(line) < kMawsPairsColumn)
        return nParms == 0 ? TRUE : FALSE;
    CMAWSParser parser;
    if (!parser.SetString(line + kMawsPairsColumn))
        return FALSE;
    int nPairs = 0;
    for (;;) {
        const CParseToken* pStatus = parser.GetNextToken();
        if (pStatus == nullptr || pStatus->m_szText[0] == '\0')
            break;
        const bool bStatusValid = pStatus->m_szText[0] == 'V';
        const CParseToken* pValue = parser.GetNextToken();
        if (pValue == nullptr || pValue->m_szText[0] == '\0')
            return FALSE; // a status without its value
        if (nPairs >= nParms)
            return FALSE; // more pairs than the log has parameters
        float fValue = 0.0f;
        bool bValid = false;
        if (bStatusValid && IsNumericToken(pValue)) {
            errno = 0;
            const double fRead = std::strtod(pValue->m_szText, nullptr);
            if (errno != ERANGE && std::isfinite(fRead) && std::fabs(fRead) <= std::numeric_limits<float>::max()) {
                fValue = static_cast<float>(fRead);
                bValid = true;
            }
        }
        record.values[nPairs] = bValid ? fValue : 0.0f;
        record.valid[nPairs] = bValid ? TRUE : FALSE;
        ++nPairs;
    }
    return nPairs == nParms ? TRUE : FALSE;
}

} // namespace

BOOL CCommMAWS::RdLogStatus(CStringArray& status, LPCTSTR logName)
{
    CString command;
    command.Format("logstatus %s", logName);
    if (!RunShellCmd(command, kMawsLogStatusCmdMs))
        return FALSE;
    const BOOL bResult = ReadLogStatusLines(status);
    SleepWithMessages(kMawsLogSettleMs);
    ClearRxBuffer();
    return bResult;
}

BOOL CCommMAWS::ReadLogStatusLines(CStringArray& status)
{
    ResetLine();
    const char* line = getLine(kMawsLogStatusLineMs, TRUE);
    std::string first, second;
    if (line != nullptr)
        MawsFirstTwoWords(line, first, second);
    if (line == nullptr || !MawsEqualsNoCase(first, "logging")) {
        MawsShowLogStatus("Can't determine log status");
        return FALSE;
    }
    if (MawsEqualsNoCase(second, "on")) {
        MawsShowLogStatus("Log is ON");
        status.Add("ON");
    } else {
        MawsShowLogStatus("Warning: Log is OFF");
        status.Add("OFF");
    }
    for (int nLines = 0;; ++nLines) {
        ResetLine();
        line = getLine(kMawsLogStatusLineMs, TRUE);
        if (line == nullptr) {
            if (IsUserCancelledNow())
                NoteCancelled();
            return FALSE;
        }
        if (*line == '\0')
            return TRUE;
        if (nLines >= kMaxLogStatusLines) {
            MawsShowLogStatus("Can't determine log status");
            return FALSE;
        }
        const char* colon = std::strchr(line, ':');
        if (colon == nullptr) {
            status.Add(CString(line));
            status.Add(CString());
        } else {
            status.Add(CString(std::string(line, colon)));
            status.Add(CString(colon + 1));
        }
    }
}

BOOL CCommMAWS::FillLogStatus()
{
    if (m_logStatus.GetSize() > 0)
        return TRUE;
    CStringArray status;
    if (!RdLogStatus(status, "L1") || status.GetSize() <= 1) {
        m_logStatus.RemoveAll();
        return FALSE;
    }
    for (int i = 1; i < status.GetSize(); ++i)
        m_logStatus.Add(status.GetAt(i));
    return TRUE;
}

int CCommMAWS::ReadLogShowBatch(CMAWSFile& file, int nParms, int& nRecords)
{
    for (;;) {
        ResetLine();
        const char* line = getLine(kMawsLogRecordMs, TRUE);
        if (line == nullptr)
            return BATCH_MISSING_LINE;
        if (*line == '\0')
            return BATCH_EMPTY_LINE;
        CMAWSRecord record;
        if (!MawsParseRecordStamp(line, record.time) || !MawsParseRecordPairs(line, nParms, record))
            continue;
        record.nCount = nParms;
        if (!file.WriteRecord(record)) {
            MawsShowLogStatus("Error writing MAWS log file.");
            return BATCH_WRITE_FAILED;
        }
        ++nRecords;
        if (nRecords >= kMaxLogRecords)
            return BATCH_FULL;
    }
}

BOOL CCommMAWS::ReadLogShowHead(BOOL& bLowMemory)
{
    ResetLine();
    const char* line = getLine(static_cast<DWORD>(m_nInstrumentInt2), TRUE);
    if (line == nullptr)
        return FALSE;
    if (std::strncmp(line, "Warning:", 8) != 0)
        return TRUE;
    MawsShowLogStatus(line);
    if (std::strstr(line, "low free memory") != nullptr) {
        // The station runs short of memory showing its log: ask for fewer
        // records at a time, and reset it once the upload is over.
        bLowMemory = TRUE;
        m_nInstrumentInt1 = std::max(1, m_nInstrumentInt1 - 1);
    }
    ResetLine();
    return getLine(static_cast<DWORD>(m_nInstrumentInt2), TRUE) != nullptr ? TRUE : FALSE;
}

BOOL CCommMAWS::LogShow(LPCTSTR fileName, CTime since)
{
    if (!FillLogStatus())
        return FALSE;
    // The column list names at most kMaxLogColumns columns: a log of more
    // parameters is read for its first ones.
    const int nPairs = m_logStatus.GetSize() / 2;
    const int nParms = std::min(nPairs, kMaxLogColumns);
    if (nPairs > nParms)
        GetDebugObj().DiagPrintf("MAWS log of %d parameters: the first %d are read.\r\n", nPairs, nParms);
    CStringArray header;
    for (int i = 0; i < 2 * nParms; ++i)
        header.Add(m_logStatus.GetAt(i));

    CMAWSFile file;
    file.SetFileName(fileName);
    if (!file.OpenFile(1, 0)) {
        CString text;
        text.Format("Unable to create file '%s'.", fileName);
        MawsShowLogStatus(text);
        return FALSE;
    }
    if (nParms == 0 || file.WriteHeader(header) != nParms) {
        MawsShowLogStatus("Error writing MAWS log file.");
        file.Close();
        return FALSE;
    }

    CString columns;
    for (int i = 1; i <= nParms; ++i) {
        CString column;
        column.Format(i == 1 ? "%d" : " %d", i);
        columns += column;
    }
    CString command;
    command.Format("logshow L1 d%02d%02d%02d%02d%02d %d %s", since.GetYear() % 100, since.GetMonth(), since.GetDay(),
                   since.GetHour(), since.GetMinute(), m_nInstrumentInt1, columns.GetString());
    // A station that does not take "logshow" has shown nothing: that is no
    // upload, even of no records.
    if (!RunShellCmd(command, static_cast<DWORD>(m_nInstrumentInt2))) {
        file.Close();
        return FALSE;
    }

    BOOL bLowMemory = FALSE;
    BOOL bMissingLine = FALSE;
    int nRecords = 0;
    for (;;) {
        if (!ReadLogShowHead(bLowMemory)) {
            bMissingLine = TRUE;
            break;
        }
        const int nBefore = nRecords;
        const int nEnd = ReadLogShowBatch(file, nParms, nRecords);
        if (nEnd == BATCH_MISSING_LINE)
            bMissingLine = TRUE;
        // The log ends with a batch that brings no record; a station that
        // kept answering so would otherwise be asked forever.
        if (nEnd != BATCH_EMPTY_LINE || nRecords == 0 || nRecords == nBefore)
            break;
        command.Format("logshownext L1 %d", m_nInstrumentInt1);
        if (!RunShellCmd(command, static_cast<DWORD>(m_nInstrumentInt2)))
            break;
        GetDebugObj().StatusPrintf("%d", nRecords);
    }

    if (bLowMemory && !ResetMAWS())
        ResetMAWS();
    SleepWithMessages(kMawsLogSettleMs);
    ClearRxBuffer();
    file.Close();
    return bMissingLine && nRecords == 0 ? FALSE : TRUE;
}

BOOL CCommMAWS::FindLogDay(CTime& since, CString& stationFile)
{
    stationFile = LogFileName(since);
    if (LogFileExists(stationFile))
        return TRUE;
    CTime earliest;
    CTime latest;
    if (!GetLogFileRange(earliest, latest))
        return FALSE;
    if (since < earliest) {
        since = earliest;
        stationFile = LogFileName(earliest);
        return TRUE;
    }
    // The first day after since that has a file, the newest day included:
    // its file is the last one left to fetch once the days before it are
    // gone from the station. The days come from one listing, not from a
    // question to the station for every day between.
    CStringArray names;
    if (!ListDir("/Log", names))
        return FALSE;
    BOOL bFound = FALSE;
    CTime best;
    for (int i = 0; i < names.GetSize(); ++i) {
        CTime day;
        if (!ParseLogFileName(names.GetAt(i), day) || day <= since || day > latest)
            continue;
        if (!bFound || day < best) {
            best = day;
            bFound = TRUE;
        }
    }
    if (!bFound)
        return FALSE;
    since = best;
    stationFile = LogFileName(best);
    return TRUE;
}

BOOL CCommMAWS::UploadLog(LPCTSTR fileName, CTime since)
{
    BOOL bResult = FALSE;
    CString stationFile;
    if (FindLogDay(since, stationFile)) {
        if (HasRouteHop()) {
            bResult = LogShow(fileName, since);
        } else {
            bResult = ZmodemGetFile(fileName, stationFile);
            if (bResult && !DeleteFile(stationFile))
                DeleteFile(stationFile);
        }
    }
    if (!EnsureServiceClosed())
        EnsureServiceClosed();
    return bResult;
}
