#include "drivers/instruments/sondes/CSondeLogImport.h"

#include "drivers/instruments/sondes/CPC6File.h"
#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/calculator/CCalcParm.h"
#include "drivers/base/calculator/CCalcParmDB.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "drivers/base/sampledb/CSampleSetOutputs.h"

#include "comm/PelkTimeCount.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "model/CCreateDevContext.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace {

// What the sonde writes for a value it did not measure.
constexpr double kSondeNoData = -9999999.0;

CString FormatAppTime(const CTime& time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

} // namespace

CSondeLogImport::CSondeLogImport(CBaseParmSrc& source, CDWordArray& calcChannels, int nNoQueueError)
    : m_source(source), m_CalcChannels(calcChannels), m_nNoQueueError(nNoQueueError)
{
}

CTime CSondeLogImport::RecordTime(const BYTE* pRecord)
{
    std::tm tm{};
    PelkSecsToTm(&tm, static_cast<long>(CPC6File::GetLoggedTime(pRecord)));
    return CTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

BOOL CSondeLogImport::OpenFile(CPC6File& file, LPCTSTR path)
{
    const int nError = file.OpenFile(path);
    m_source.SetLastError(PARMSRC_OK);
    if (nError != CPC6File::PC6_OK) {
        CString text;
        text.Format("Unable to open data file '%s' (PC6000 error %d).", path, nError);
        GetDebugObj().DiagLine(text);
        GetLogFile().Log(text);
        m_source.SetLastError(PARMSRC_IMPORT_OPEN);
        return FALSE;
    }
    BuildCalcInputs(file);
    return TRUE;
}

void CSondeLogImport::BuildCalcInputs(const CPC6File& file)
{
    CDWordArray channels;
    const CParmDB& parmDB = GetParmDB();
    for (int c = 0; c < file.GetNumChannels(); ++c)
        channels.Add(parmDB.FindParmIndex(file.GetChannelParmCode(c)));
    CCalcParmPtrArray& calcs = m_source.GetCalcParms();
    BOOL bSameChannels = channels.GetSize() == m_CalcChannels.GetSize();
    for (int c = 0; bSameChannels && c < channels.GetSize(); ++c)
        bSameChannels = channels[c] == m_CalcChannels[c];
    if (calcs.GetSize() == m_source.GetParmDataCount() && calcs.GetSize() > 0 && bSameChannels)
        return;
    calcs.DeleteAll();
    m_CalcChannels.RemoveAll();
    for (int c = 0; c < channels.GetSize(); ++c)
        m_CalcChannels.Add(channels[c]);
    for (int k = 0; k < m_source.GetParmDataCount(); ++k) {
        const CParmData* pData = m_source.GetParmData(k);
        calcs.Add(pData != nullptr ? GetCalcParmDB().CreateCalcParm(pData->GetNID(), channels) : nullptr);
    }
}

void CSondeLogImport::MakeSample(const CPC6File& file, const BYTE* pRecord, int nParm, CTime time,
                                 CTimeStampData& sample) const
{
    std::array<float, CPC6File::kMaxChannels> values{};
    const int nChannels = std::min(file.GetNumChannels(), CPC6File::kMaxChannels);
    for (int c = 0; c < nChannels; ++c)
        values[static_cast<size_t>(c)] = CPC6File::GetLoggedValue(pRecord, c);
    const CCalcParmPtrArray& calcs = m_source.GetCalcParms();
    const CCalcParm* pCalc = nParm < calcs.GetSize() ? calcs.GetAt(nParm) : nullptr;
    const double dValue =
        pCalc != nullptr ? pCalc->Calculate(std::span<const float>(values.data(), static_cast<size_t>(nChannels)))
                         : kSondeNoData;
    sample.SetStatus(0);
    if (dValue == kSondeNoData) {
        sample.Set(time, 0.0);
        sample.SetNoData();
    } else {
        sample.Set(time, dValue);
    }
    sample.SetNew();
}

const BYTE* CSondeLogImport::ReadRecord(CPC6File& file, long nIndex)
{
    const BYTE* pRecord = file.GetLoggedRec(nIndex);
    if (pRecord == nullptr) {
        CString text;
        text.Format("Fail reading record %ld of the data file (PC6000 error %d).", nIndex,
                    static_cast<int>(file.GetLastError()));
        GetDebugObj().DiagLine(text);
        GetLogFile().Log(text);
        m_source.SetLastError(PARMSRC_NO_RECORD);
    }
    return pRecord;
}

BOOL CSondeLogImport::QueuesHaveRoom()
{
    for (int k = 0; k < m_source.GetParmDataCount(); ++k) {
        const CLogDataQ* pQueue = m_source.GetLogDataQ(k);
        if (pQueue == nullptr) {
            m_source.SetLastError(m_nNoQueueError);
            return FALSE;
        }
        if (pQueue->IsFull()) {
            m_source.SetLastError(PARMSRC_QUEUE_FULL);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CSondeLogImport::ImportToLogQueues(LPCTSTR path, CTime& lastSample, int& nNextRecord)
{
    CPC6File file;
    if (!OpenFile(file, path))
        return FALSE;
    BOOL bResult = FALSE;
    const long nCount = static_cast<long>(file.GetNumLogged());
    for (long i = std::max(nNextRecord, 0); i < nCount && m_source.GetLastError() == PARMSRC_OK; ++i) {
        nNextRecord = static_cast<int>(i);
        const BYTE* pRecord = ReadRecord(file, i);
        if (pRecord == nullptr)
            break;
        const CTime time = RecordTime(pRecord);
        if (time <= lastSample)
            continue;
        // The queues fill together; a record goes in whole or waits whole
        // for the next call.
        if (!QueuesHaveRoom())
            break;
        for (int k = 0; k < m_source.GetParmDataCount(); ++k) {
            CTimeStampData sample;
            MakeSample(file, pRecord, k, time, sample);
            bResult = m_source.GetLogDataQ(k)->Push(sample) != 0;
            if (!bResult) {
                m_source.SetLastError(PARMSRC_QUEUE_FULL);
                break;
            }
            lastSample = time;
        }
    }
    if (m_source.GetLastError() == PARMSRC_OK)
        nNextRecord = static_cast<int>(nCount);
    file.Close();
    return bResult;
}

BOOL CSondeLogImport::StoreFile(LPCTSTR path, CInterogateDevContext& context)
{
    CPC6File file;
    if (!OpenFile(file, path))
        return FALSE;
    CSampleLogStorage* pStorage = context.m_pDataStorage;
    LPCTSTR projectPath = context.m_pszProject;
    CBaseDataSrc* pDataSrc = context.m_pDataSrc;
    const CDataSrcLogView* pView = GetDataSrcLogView();
    const int nParms = m_source.GetParmDataCount();
    std::vector<CTime> lastStored(static_cast<size_t>(nParms));
    BOOL bStorageOpen = FALSE;
    BOOL bResult = FALSE;
    const long nCount = static_cast<long>(file.GetNumLogged());
    for (long i = 0; i < nCount && m_source.GetLastError() == PARMSRC_OK; ++i) {
        const BYTE* pRecord = ReadRecord(file, i);
        if (pRecord == nullptr)
            break;
        const CTime time = RecordTime(pRecord);
        if (!bStorageOpen) {
            if (pStorage == nullptr || !m_source.openStorage(pStorage, projectPath, pDataSrc, time)) {
                m_source.SetLastError(PARMSRC_STORAGE_OPEN);
                break;
            }
            bStorageOpen = TRUE;
            for (int k = 0; k < nParms; ++k)
                lastStored[static_cast<size_t>(k)] = CTime(static_cast<__time64_t>(pStorage->GetLastTime(k)));
        }
        std::unique_ptr<CSampleSetOutputs> outputs;
        for (int k = 0; k < nParms && m_source.GetLastError() == PARMSRC_OK; ++k) {
            CTime& parmLast = lastStored[static_cast<size_t>(k)];
            if (!(parmLast < time)) {
                GetDebugObj().DiagPrintf("Skip duplicate rec %ld at %s\r\n", i, FormatAppTime(time).GetString());
                continue;
            }
            if (!outputs && pView != nullptr)
                outputs = std::make_unique<CSampleSetOutputs>(m_source, context, *pView, time, nParms, FALSE);
            CTimeStampData sample;
            MakeSample(file, pRecord, k, time, sample);
            bResult = m_source.appendSample(pStorage, projectPath, pDataSrc, sample, k);
            if (pView != nullptr)
                m_source.logAlert(projectPath, sample, k, pDataSrc);
            if (bResult) {
                parmLast = time;
                if (CParmData* pData = m_source.GetParmData(k))
                    pData->AddSample(sample);
            }
            if (outputs)
                outputs->Add(k, sample);
        }
        if (outputs)
            outputs->Finish();
    }
    file.Close();
    if (bStorageOpen)
        pStorage->CloseAll();
    return bResult;
}
