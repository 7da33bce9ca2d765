// The sonde read as it measures: one line of its continuous output per
// poll or real-time read, and discrete samples with a sensor warm-up.

#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The field order of a date column: the NID's item says which of the
// first and last fields is the day.
constexpr int kDateItemDayMonthSwapped = 1;
constexpr int kDateItemYearFirst = 2;

float RunValueFromBits(DWORD bits)
{
    float fValue = 0.0F;
    std::memcpy(&fValue, &bits, sizeof(fValue));
    return fValue;
}

void RealTimeDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

void RealTimeBoxAndDiag(LPCTSTR text)
{
    GetDebugObj().DebugMsgBoxText(text);
    GetDebugObj().DiagLine(text);
}

// A token is a reading when it starts with a digit after an optional sign.
bool IsSondeReadingToken(const std::string& token)
{
    size_t nAt = 0;
    if (nAt < token.size() && (token[nAt] == '+' || token[nAt] == '-'))
        ++nAt;
    return nAt < token.size() && std::isdigit(static_cast<unsigned char>(token[nAt])) != 0;
}

bool ParseSondeDateToken(const std::string& token, int nItem, float& fValue)
{
    int a = 0;
    int b = 0;
    int c = 0;
    if (std::sscanf(token.c_str(), "%d/%d/%d", &a, &b, &c) != 3)
        return false;
    if (nItem == kDateItemDayMonthSwapped)
        std::swap(a, b);
    else if (nItem == kDateItemYearFirst)
        std::swap(a, c);
    fValue = static_cast<float>(c * 10000 + b * 100 + a);
    return true;
}

bool ParseSondeTimeToken(const std::string& token, float& fValue)
{
    int h = 0;
    int m = 0;
    int s = 0;
    if (std::sscanf(token.c_str(), "%d:%d:%d", &h, &m, &s) != 3)
        return false;
    fValue = static_cast<float>(h * 10000 + m * 100 + s);
    return true;
}

bool ParseSondeNumberToken(const std::string& token, float& fValue)
{
    char* pEnd = nullptr;
    const double dValue = std::strtod(token.c_str(), &pEnd);
    if (pEnd == token.c_str())
        return false;
    fValue = static_cast<float>(dValue);
    return true;
}

} // namespace

// ---------------------------------------------------------------- the continuous output

BOOL CSondeParmSrc::ReadRunLine(std::vector<float>& values)
{
    CDWordArray raw;
    values.clear();
    if (!GetLink()->ReadRunData(raw) || raw.GetSize() != m_Map.m_DevNIDs.GetSize())
        return FALSE;
    for (int i = 0; i < raw.GetSize(); ++i)
        values.push_back(RunValueFromBits(raw.GetAt(i)));
    return TRUE;
}

BOOL CSondeParmSrc::AcquireRTData(CTime time, int /*nArg*/)
{
    BOOL bReadyResult = FALSE;
    if (!CheckReadyForData(bReadyResult))
        return bReadyResult;
    if (!isCommChannelOpen()) {
        GetDebugObj().DiagLine("CSondeParmSrc::() - communication channel not opened.");
        return FALSE;
    }
    std::vector<float> values;
    if (!ReadRunLine(values)) {
        GetDebugObj().DiagLine("CSondeParmSrc::() -  Error parsing data.");
        return FALSE;
    }
    for (int i = 0; i < m_Map.m_ParmRefs.GetSize(); ++i) {
        CParmData* pData = GetParmData(m_Map.ParmIndexOf(i));
        if (pData == nullptr)
            continue; // an entry the project does not take: read and dropped
        CTimeStampData sample;
        m_Map.MakeEntrySample(i, static_cast<double>(values[static_cast<size_t>(i)]), time, sample);
        pData->AddSample(sample);
    }
    return TRUE;
}

BOOL CSondeParmSrc::rdDeviceParmLogData(CTime* pTimes, int /*nArg2*/, int nContinue, const ScheduledReadArg* /*pArg*/)
{
    if (GetConfig().GetMode() == CYSISondeConfig::kModeUnattended)
        return pTimes != nullptr && rdUnattendedLogData(*pTimes, nContinue != 0);

    BOOL bReadyResult = FALSE;
    if (!CheckReadyForData(bReadyResult))
        return bReadyResult;
    if (pTimes == nullptr)
        return FALSE;
    if (!OpenChannelWithRetry()) {
        RealTimeDiagAndLog("CSondeParmSrc::rdDeviceParmLogData() - Fail to open communication channel.");
        return FALSE;
    }
    std::vector<float> values;
    const BOOL bRead = ReadRunLine(values);
    if (!bRead) {
        RealTimeBoxAndDiag("CSondeParmSrc::rdDeviceParmData() -  Error parsing data.");
    } else {
        const CTimeSpan offset(GetConfig().m_nTimeOffset);
        for (int i = 0; i < m_Map.m_ParmRefs.GetSize(); ++i) {
            const int nParm = m_Map.ParmIndexOf(i);
            CParmData* pData = GetParmData(nParm);
            if (pData == nullptr)
                continue;
            CTimeStampData sample;
            m_Map.MakeEntrySample(i, static_cast<double>(values[static_cast<size_t>(i)]), pTimes[nParm] - offset,
                                  sample);
            pData->AppendSample(sample, TRUE);
        }
    }
    closeCommChannel();
    return bRead;
}

BOOL CSondeParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    BOOL bReadyResult = FALSE;
    if (!CheckReadyForData(bReadyResult))
        return bReadyResult;
    if (pContext == nullptr)
        return FALSE;
    if (!OpenChannelWithRetry()) {
        RealTimeDiagAndLog("CSondeParmSrc::pollNLogDevData() - Fail to open communication channel.");
        return FALSE;
    }
    std::vector<float> values;
    // A line cut short by the sonde's output cycle is read once more.
    const BOOL bRead = ReadRunLine(values) || ReadRunLine(values);
    BOOL bResult = bRead;
    if (!bRead) {
        RealTimeBoxAndDiag("CSondeParmSrc::pollNLogDevData() -  Error parsing data.");
    } else {
        CTimeStampDataArray samples;
        samples.Allocate(GetParmDataCount());
        for (int i = 0; i < m_Map.m_ParmRefs.GetSize(); ++i) {
            const int nParm = m_Map.ParmIndexOf(i);
            CParmData* pData = GetParmData(nParm);
            if (pData == nullptr || nParm >= samples.GetSize())
                continue;
            CTimeStampData& sample = *samples.GetAt(nParm);
            const float fRaw = values[static_cast<size_t>(i)];
            sample.SetStatus(0);
            sample.Set(pContext->m_SampleTime, ConvertEntry(i, fRaw));
            if (static_cast<double>(fRaw) == kNoReading)
                sample.SetNoData();
            else
                sample.ClearNoData();
            logAlert(pContext->m_pszProject, sample, nParm, pContext->m_pDataSrc);
            pData->AddSample(sample);
        }
        // A set that cannot be stored fails the poll; the last error says
        // why.
        if (pContext->IsPollNLog())
            bResult = logSampleSet(pContext, samples);
    }
    closeCommChannel();
    return bResult;
}

// ---------------------------------------------------------------- discrete sampling

BOOL CSondeParmSrc::StartSensor()
{
    CCommSonde* pLink = GetLink();
    if (pLink == nullptr || !openCommChannel())
        return FALSE;
    pLink->WakeSonde();
    const BOOL bStarted = pLink->StartSensor();
    if (!bStarted)
        closeCommChannel();
    return bStarted;
}

BOOL CSondeParmSrc::KeepSensorWarm()
{
    if (CCommSonde* pLink = GetLink())
        pLink->KeepSensorWarm();
    return TRUE;
}

BOOL CSondeParmSrc::StopSensor()
{
    if (CCommSonde* pLink = GetLink())
        pLink->StopSensor();
    closeCommChannel();
    return TRUE;
}

BOOL CSondeParmSrc::ParseDataLine(LPCTSTR line, const CDWordArray& nids, std::vector<float>& values)
{
    values.clear();
    if (line == nullptr || nids.GetSize() > kMaxDataValues)
        return FALSE;
    const char* p = line;
    for (int i = 0; i < nids.GetSize(); ++i) {
        while (*p == ' ' || *p == '\t')
            ++p;
        const char* pStart = p;
        while (*p != '\0' && *p != ' ' && *p != '\t')
            ++p;
        const std::string token(pStart, static_cast<size_t>(p - pStart));
        if (token.size() > kMaxDataToken || !IsSondeReadingToken(token))
            return FALSE;
        const DWORD dwNID = nids.GetAt(i);
        const int nGroup = GetNIDGroupIndex(dwNID);
        float fValue = 0.0F;
        bool bParsed = false;
        if (nGroup == CSondeParmSrc::kGroupDate || nGroup == kGroupDate2)
            bParsed = ParseSondeDateToken(token, GetNIDItemIndex(dwNID), fValue);
        else if (nGroup == kGroupTime)
            bParsed = ParseSondeTimeToken(token, fValue);
        else
            bParsed = ParseSondeNumberToken(token, fValue);
        if (!bParsed)
            return FALSE;
        values.push_back(fValue);
    }
    return TRUE;
}

BOOL CSondeParmSrc::ReadData(CTime time)
{
    CCommSonde* pLink = GetLink();
    CString reply;
    if (pLink == nullptr || !pLink->ReadData(reply))
        return FALSE;
    CDWordArray nids;
    for (int i = 0; i < GetParmDataCount(); ++i)
        nids.Add(GetParmData(i)->GetNID());
    std::vector<float> values;
    if (!ParseDataLine(reply, nids, values))
        return FALSE;
    for (int i = 0; i < GetParmDataCount(); ++i)
        GetParmData(i)->AppendValue(time, static_cast<double>(values[static_cast<size_t>(i)]), TRUE);
    return TRUE;
}
