// The Handar 555: the buffer upload with its redials, and the buffer file's
// records sorted into the parameters' queues.
#include "drivers/instruments/weather/CHandarParmSrc.h"

#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcErrors.h"

#include "comm/CCommConnection.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/RecordSerialize.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The pause between two buffer uploads, and the connection type (a cellular
// modem) after which the redial pause of the settings applies instead.
constexpr DWORD kUploadRetryPauseMs = 3000;
constexpr int kCellularHopType = 3;
// Two-digit years: above this one they are of the 1900s.
constexpr int kLast1900sYear = 71;
constexpr int kLatestYear = 2038;
// CTime counts from 1970: an earlier year is no date of a buffer record.
constexpr int kEarliestYear = 1970;

bool IsAcqStatusFinal(int nCode)
{
    return nCode == CAcqStatusServices::kNoMoreData5 || nCode == CAcqStatusServices::kNoSondeFile ||
           nCode == CAcqStatusServices::kEmptySondeFile;
}

int CurrentAcqStatusCode()
{
    const CAcqStatusServices* pServices = GetAcqStatusServices();
    return pServices != nullptr ? pServices->GetAcqStatusCode() : 0;
}

bool ReadIntTriple(const char* token, char separator, int values[3])
{
    const char format[] = {'%', 'd', separator, '%', 'd', separator, '%', 'd', '%', 'c', '\0'};
    char rest = 0;
    return std::sscanf(token, format, &values[0], &values[1], &values[2], &rest) == 3;
}

// A token that reads as a number as a whole.
bool IsNumberToken(const std::string& token)
{
    char* end = nullptr;
    std::strtod(token.c_str(), &end);
    return !token.empty() && end != token.c_str() && *end == '\0';
}

} // namespace

CHandar555ParmSrc::CHandar555ParmSrc() = default;

void CHandar555ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kLogQueueCapacity);
}

CString CHandar555ParmSrc::GetBufferFilePath() const
{
    CString name;
    name.Format("~Handar555Data%d.txt", FileDeviceID());
    return MakeTempFilePath(name);
}

BOOL CHandar555ParmSrc::ReadToQueues(std::vector<CTime>& last, BOOL bResumeOnly)
{
    // One buffer for every parameter: read after the oldest of their last
    // samples; the storage keeps each parameter's newer ones only once.
    CTime oldest = last.empty() ? CTime() : *std::min_element(last.begin(), last.end());
    const BOOL bResult = ReadBufferToQueues(&oldest, bResumeOnly);
    for (CTime& time : last)
        time = std::max(time, oldest);
    return bResult;
}

BOOL CHandar555ParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int nArg3,
                                            const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (pFrom == nullptr)
        return FALSE;
    if (!ReadBufferToQueues(pFrom, nArg3 != 0))
        return FALSE;
    CTimeStampData sample;
    return dequeueAllParmSamples(sample);
}

BOOL CHandar555ParmSrc::ReadBufferToQueues(CTime* pLast, BOOL bResumeOnly)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    const CTime start = *pLast + CTimeSpan(kNextReadGapSec);
    const CTime now = CTime::GetCurrentTime();
    if (start > now) {
        CString text;
        text.Format("CHandar555ParmSrc::rdDeviceParmLogData() -  The last sample timestamp '%s' is larger than "
                    "timestamp of the last data in the device logged memory '%s'.",
                    DisplayTime(start).GetString(), DisplayTime(now).GetString());
        DiagAndLog(text);
        SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
        return FALSE;
    }
    if (bResumeOnly && !m_bPending) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    if (!m_bPending && !UploadBuffer())
        return FALSE;

    std::vector<SHandarBufferRecord> records;
    if (!ReadBufferFile(records))
        return FALSE;
    if (PushRecords(records, pLast)) {
        m_bPending = 0;
        m_nResumeIndex = 0;
        return TRUE;
    }
    if (m_nLastError == PARMSRC_QUEUE_FULL) {
        m_bPending = 1;
        return TRUE;
    }
    return m_nLastError == PARMSRC_OK ? TRUE : FALSE;
}

BOOL CHandar555ParmSrc::UploadBuffer()
{
    CCommHandar* pLink = GetLink();
    pLink->SetBufDataCmd(GetAppProfile().m_strHandarUploadBufDataCmd);
    const int nAttempts = std::max(1, GetAppProfile().m_nCellNumRedial);
    BOOL bUploaded = FALSE;
    for (int nAttempt = 0; nAttempt < nAttempts && !bUploaded; ++nAttempt) {
        if (nAttempt > 0) {
            const CCommConnection* pFirstHop = GetCommOption().GetConnection(0);
            const BOOL bCellular = pFirstHop != nullptr && pFirstHop->GetType() == kCellularHopType;
            SleepWithMessages(bCellular ? static_cast<DWORD>(GetAppProfile().m_nCellRedialPauseSec) * 1000
                                        : kUploadRetryPauseMs);
        }
        if (!openCommChannel()) {
            DiagAndLog("Fail to open communication channel.");
            return FALSE;
        }
        SleepWithMessages(kOpenRetryPauseMs);
        bUploaded = pLink->UploadBufDataFile(GetBufferFilePath());
        if (!bUploaded) {
            closeCommChannel();
            if (IsAcqStatusFinal(CurrentAcqStatusCode()) || pLink->IsUserCancelled())
                break;
        }
    }
    m_nResumeIndex = 0;
    if (bUploaded)
        closeCommChannel();
    return bUploaded;
}

BOOL CHandar555ParmSrc::ParseBufferLine(LPCTSTR line, int nValues, SHandarBufferRecord& record)
{
    std::vector<std::string> tokens;
    {
        std::string text(line != nullptr ? line : "");
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t start = text.find_first_not_of(" \t\r\n", pos);
            if (start == std::string::npos)
                break;
            const size_t end = text.find_first_of(" \t\r\n", start);
            tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            pos = end == std::string::npos ? text.size() : end;
        }
    }
    int date[3] = {};
    int clock[3] = {};
    if (tokens.size() < 2 || !ReadIntTriple(tokens[0].c_str(), '/', date) ||
        !ReadIntTriple(tokens[1].c_str(), ':', clock))
        return FALSE;
    int nYear = date[2];
    if (nYear >= 0 && nYear < 100)
        nYear += nYear > kLast1900sYear ? 1900 : 2000;
    const int nMonth = date[0];
    const int nDay = date[1];
    if (nYear < kEarliestYear || nYear > kLatestYear || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 ||
        clock[0] < 0 || clock[0] > 23 || clock[1] < 0 || clock[1] > 59 || clock[2] < 0 || clock[2] > 59)
        return FALSE;
    record.time = CTime(nYear, nMonth, nDay, clock[0], clock[1], clock[2]);
    // A value the line does not carry is no data, never a number left over.
    record.values.assign(static_cast<size_t>(std::max(nValues, 0)), kNoReading);
    record.present.assign(static_cast<size_t>(std::max(nValues, 0)), false);
    for (size_t k = 0; k < record.values.size() && k + 2 < tokens.size(); ++k) {
        const std::string& token = tokens[k + 2];
        if (!IsNumberToken(token))
            break;
        const double dValue = std::strtod(token.c_str(), nullptr);
        if (!std::isfinite(dValue))
            return FALSE;
        record.values[k] = dValue;
        record.present[k] = true;
    }
    return TRUE;
}

BOOL CHandar555ParmSrc::ReadBufferFile(std::vector<SHandarBufferRecord>& records) const
{
    std::ifstream file(GetBufferFilePath().GetString(), std::ios::binary);
    if (!file)
        return FALSE;
    std::string line;
    while (std::getline(file, line)) {
        SHandarBufferRecord record;
        if (ParseBufferLine(line.c_str(), GetParmDataCount(), record))
            records.push_back(std::move(record));
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const SHandarBufferRecord& a, const SHandarBufferRecord& b) { return a.time < b.time; });
    return TRUE;
}

BOOL CHandar555ParmSrc::PushRecords(const std::vector<SHandarBufferRecord>& records, CTime* pLast)
{
    m_nLastError = PARMSRC_OK;
    BOOL bPushed = FALSE;
    for (size_t nRecord = static_cast<size_t>(std::max(m_nResumeIndex, 0)); nRecord < records.size(); ++nRecord) {
        const SHandarBufferRecord& record = records[nRecord];
        if (record.time <= *pLast)
            continue;
        for (size_t k = 0; k < record.values.size(); ++k) {
            if (!PushSample(static_cast<int>(k), record.time, record.values[k], !record.present[k])) {
                m_nLastError = PARMSRC_QUEUE_FULL;
                m_nResumeIndex = static_cast<int>(nRecord);
                return FALSE;
            }
        }
        *pLast = record.time;
        bPushed = TRUE;
    }
    if (!bPushed) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    return TRUE;
}
