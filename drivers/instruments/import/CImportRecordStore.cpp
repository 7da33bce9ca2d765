#include "drivers/instruments/import/CImportRecordStore.h"

#include "drivers/instruments/import/CGenImportParmSrc.h"
#include "drivers/korvane/base/CImportDevContext.h"
#include "drivers/korvane/base/ParmSrcErrors.h"
#include "drivers/korvane/sampledb/CDataSrcLogView.h"
#include "drivers/korvane/sampledb/CParmData.h"
#include "drivers/korvane/sampledb/CSampleLogStorage.h"
#include "drivers/korvane/sampledb/CSampleSetOutputs.h"

#include "core/CDebugObj.h"
#include "model/CCreateDevContext.h"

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
    m_bFinished = FALSE;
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

BOOL CImportRecordStore::StoreValue(int nValue, CTime time, CSampleSetOutputs* pOutputs)
{
    CTimeStampData sample = PrepareSample(nValue, time);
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
    if (pOutputs != nullptr)
        pOutputs->Add(nValue, sample);
    return TRUE;
}

void CImportRecordStore::StoreRecord()
{
    const CTime time = m_context.m_RecordTime;
    if (m_nRecords == 0 && !m_bStorageOpen && !OpenStorageAt(time)) {
        ++m_nRecords;
        return;
    }
    const int nParms = static_cast<int>(m_lastTimes.size());
    const LONG lTime = static_cast<LONG>(time.GetTime());
    // The record's outputs start with its first stored value, so a record
    // of duplicates only writes nothing anywhere.
    std::optional<CSampleSetOutputs> outputs;
    const CDataSrcLogView* pView = GetDataSrcLogView();
    for (int v = 0; v < nParms && v < m_context.m_Values.GetSize(); ++v) {
        if (m_lastTimes[static_cast<size_t>(v)] >= lTime) {
            ++m_nDuplicates;
            continue;
        }
        if (!outputs && pView != nullptr)
            outputs.emplace(m_source, *m_pLogContext, *pView, time, nParms, FALSE);
        if (!StoreValue(v, time, outputs ? &*outputs : nullptr))
            break;
    }
    if (outputs)
        outputs->Finish();
    ++m_nRecords;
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
    m_bFinished = TRUE;
    GetDebugObj().DiagPrintf("Num data parsed=%ld; num rec successfully read=%ld; num duplicated data=%ld.\r\n",
                             m_nStored, m_nRecords, m_nDuplicates);
    if (m_nStored == 0 && m_nRecords == 0) {
        m_source.SetLastError(PARMSRC_NO_RECORD);
        return 0;
    }
    return m_bLastAppend ? 1 : 0;
}
