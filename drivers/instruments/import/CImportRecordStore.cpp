#include "drivers/instruments/import/CImportRecordStore.h"

#include "drivers/instruments/import/CGenImportParmSrc.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "drivers/base/sampledb/CSampleSetOutputs.h"

#include "core/CDebugObj.h"
#include "model/CCreateDevContext.h"

#include <algorithm>
#include <optional>

CImportRecordStore::CImportRecordStore(CGenImportParmSrc& source, CImportDevContext& context,
                                       BOOL bApplyParmObjects)
    : m_source(source), m_context(context), m_bApplyParmObjects(bApplyParmObjects),
      m_pLogContext(std::make_unique<CInterogateDevContext>())
{
    m_pLogContext->m_pDataSrc = context.m_pDataSrc;
    m_pLogContext->m_pDataStorage = context.m_pDataStorage;
    m_pLogContext->m_pszProject = context.m_strProjectPath;
    m_pLogContext->m_pDatabase = context.m_pProjectDB;
    m_pLogContext->m_pStatusWnd = context.m_pStatusWnd;
}

CImportRecordStore::~CImportRecordStore()
{
    CloseStorage();
}

void CImportRecordStore::Begin()
{
    m_nStored = 0;
    m_nRecords = 0;
    m_nDuplicates = 0;
    m_bLastAppend = FALSE;
    m_lastTimes.assign(static_cast<size_t>(m_source.GetParmDataCount()), CSampleLogStorage::kUnknownLastTime);
}

BOOL CImportRecordStore::OpenStorageAt(CTime time)
{
    if (m_context.m_pDataStorage == nullptr) {
        m_source.SetLastError(PARMSRC_STORAGE_OPEN);
        GetDebugObj().DiagLine("CGenImportParmSrc - No data storage to import into.");
        return FALSE;
    }
    if (!m_source.openStorage(m_context.m_pDataStorage, m_context.m_strProjectPath, m_context.m_pDataSrc, time))
        return FALSE;
    m_bStorageOpen = TRUE;
    for (size_t k = 0; k < m_lastTimes.size(); ++k)
        m_lastTimes[k] = m_context.m_pDataStorage->GetLastTime(static_cast<int>(k));
    return TRUE;
}

CTimeStampData CImportRecordStore::PrepareSample(int nValue, CTime time) const
{
    CTimeStampData sample;
    if (const CTimeStampData* pValue = m_context.m_Values.GetAt(nValue))
        sample = *pValue;
    sample.SetTime(time);
    sample.SetNew();
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (!m_bApplyParmObjects || pView == nullptr || pView->GetParmObj(m_context.m_pDataSrc, nValue) == nullptr)
        return sample;
    pView->ApplyParmDataFlags(m_context.m_pDataSrc, nValue, sample);
    sample.SetValue(pView->TranslateParmValue(m_context.m_pDataSrc, nValue, sample.GetValue()));
    if (!pView->IsParmEnabled(m_context.m_pDataSrc, nValue))
        sample.SetDisabled();
    return sample;
}

BOOL CImportRecordStore::StoreValue(int nValue, CTime time, CTimeStampData& sample)
{
    sample = PrepareSample(nValue, time);
    m_bLastAppend = m_source.appendSample(m_context.m_pDataStorage, m_context.m_strProjectPath,
                                          m_context.m_pDataSrc, sample, nValue);
    if (!m_bLastAppend)
        return FALSE;
    ++m_nStored;
    m_lastTimes[static_cast<size_t>(nValue)] = static_cast<LONG>(time.GetTime());
    if (CParmData* pData = m_source.GetParmData(nValue))
        pData->AddSample(sample);
    if (GetDataSrcLogView() != nullptr)
        m_source.logAlert(m_context.m_strProjectPath, sample, nValue, m_context.m_pDataSrc);
    return TRUE;
}

void CImportRecordStore::StoreRecord()
{
    const CTime time = m_context.m_RecordTime;
    if (m_nRecords == 0 && !m_bStorageOpen && !OpenStorageAt(time)) {
        ++m_nRecords;
        return;
    }
    const int nParms = std::min(static_cast<int>(m_lastTimes.size()), m_context.m_Values.GetSize());
    const LONG lTime = static_cast<LONG>(time.GetTime());
    // The values this record stored, by parameter.
    std::vector<std::optional<CTimeStampData>> stored(static_cast<size_t>(nParms));
    for (int v = 0; v < nParms; ++v) {
        if (m_lastTimes[static_cast<size_t>(v)] >= lTime) {
            ++m_nDuplicates;
            continue;
        }
        CTimeStampData sample;
        if (!StoreValue(v, time, sample))
            break;
        stored[static_cast<size_t>(v)] = sample;
    }
    SendStored(time, stored);
    ++m_nRecords;
}

void CImportRecordStore::SendStored(CTime time, const std::vector<std::optional<CTimeStampData>>& stored)
{
    // A record of duplicates only writes nothing anywhere; otherwise its
    // replication entry and statement carry what it stored.
    const CDataSrcLogView* pView = GetDataSrcLogView();
    const bool bAnyStored = std::any_of(stored.begin(), stored.end(), [](const auto& value) { return value.has_value(); });
    if (!bAnyStored || pView == nullptr)
        return;
    const int nParms = static_cast<int>(stored.size());
    CSampleSetOutputs outputs(m_source, *m_pLogContext, *pView, time, nParms, FALSE);
    for (int v = 0; v < nParms; ++v) {
        if (stored[static_cast<size_t>(v)])
            outputs.Add(v, *stored[static_cast<size_t>(v)]);
        else
            outputs.AddGap(v);
    }
    outputs.Finish();
}

void CImportRecordStore::CloseStorage()
{
    if (m_bStorageOpen && m_context.m_pDataStorage != nullptr)
        m_context.m_pDataStorage->CloseAll();
    m_bStorageOpen = FALSE;
}

int CImportRecordStore::Finish()
{
    CloseStorage();
    GetDebugObj().DiagPrintf("Num data parsed=%ld; num rec successfully read=%ld; num duplicated data=%ld.\r\n",
                             m_nStored, m_nRecords, m_nDuplicates);
    if (m_nStored == 0 && m_nRecords == 0) {
        m_source.SetLastError(PARMSRC_NO_RECORD);
        return 0;
    }
    return m_bLastAppend ? 1 : 0;
}
