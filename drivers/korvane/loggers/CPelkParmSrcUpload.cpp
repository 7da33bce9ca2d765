// Processing an uploaded Pelk log: the raw file, record by record, into
// samples of every parameter, with the steps that store one decoded value.

#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/korvane/derived/CDerivedParmEval.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/korvane/loggers/CPelkDecoders.h"
#include "drivers/korvane/loggers/CPelkUploadState.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "drivers/korvane/loggers/PelkChannelLayout.h"
#include "drivers/base/ParmSrcErrors.h"

#include "comm/CLoggerLogLayout.h"
#include "comm/CProgressDisplay.h"
#include "comm/LoggedValueScaling.h"
#include "comm/LoggerWallClock.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int kPelkParmSrcUploadRecordTimeSize = 4;
// A record stamped more than a day after now is damage, not data.
constexpr long kPelkParmSrcUploadFutureLimitSec = 86400;
constexpr int kDepthGroup = 15;
constexpr int kSonarChannelType = 9;
constexpr int kStringDepthChannelType = 17;

struct PelkParmSrcUploadFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using PelkParmSrcUploadFilePtr = std::unique_ptr<std::FILE, PelkParmSrcUploadFileCloser>;

int PelkParmSrcUploadNIDGroup(DWORD dwNID)
{
    return static_cast<int>(dwNID >> 16);
}

BOOL PelkParmSrcUploadSameLocalDate(const CTime& a, const CTime& b)
{
    return a.GetDay() == b.GetDay() && a.GetMonth() == b.GetMonth() && a.GetYear() == b.GetYear();
}

// Body offsets, ends and first flat indexes of the channels, and the
// logged size of every parameter's value in flat order (0 for a parameter
// the logger does not log).
void FillChannelPositions(const CLoggerLogLayout& layout, const C420maConfigPtrArray& channels,
                          CPelkUploadState& state)
{
    int nOffset = 0;
    int nFirst = 0;
    state.valueSizes.clear();
    for (int i = 0; i < channels.GetSize() && i < static_cast<int>(layout.channels.size()); ++i) {
        const CPelkChannelLayout channel =
            MakePelkChannelLayout(layout.channels[static_cast<std::size_t>(i)], layout.nFirmware);
        state.channelOffsets.push_back(nOffset);
        state.channelFirstParms.push_back(nFirst);
        nOffset += channel.nBytes;
        state.channelEnds.push_back(nOffset);
        state.valueSizes.insert(state.valueSizes.end(), channel.parmSizes.begin(), channel.parmSizes.end());
        nFirst += channels.GetAt(i)->GetNumParm();
    }
}

// Clears the source's pointer to the processing under way on every way out.
class CUploadScope {
public:
    CUploadScope(CPelkUploadState*& pSlot, CPelkUploadState& state) : m_pSlot(pSlot) { m_pSlot = &state; }
    ~CUploadScope() { m_pSlot = nullptr; }
    CUploadScope(const CUploadScope&) = delete;
    CUploadScope& operator=(const CUploadScope&) = delete;

private:
    CPelkUploadState*& m_pSlot;
};

} // namespace

BOOL CPelkParmSrc::processUploadFile(CInterogateDevContext* pContext, LPCTSTR rawPath)
{
    m_nLastError = PARMSRC_OK;
    CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pContext == nullptr || pConfig == nullptr)
        return FALSE;
    PelkParmSrcUploadFilePtr file(std::fopen(rawPath, "rb"));
    if (!file)
        return FALSE;

    CPelkUploadState state(*this, *pContext, m_ParmRefs.GetSize());
    CUploadScope scope(m_pUpload, state);
    CLoggerLogLayout layout;
    BuildLogLayout(layout);
    const int nBodyLength = LoggerDataSize(layout);
    state.wFirmware = layout.nFirmware;
    state.waveBasePath = GetWaveBasePath();
    FillChannelPositions(layout, pConfig->Get420maConfigs(), state);
    if (pConfig->m_dwSonarAttached != 0 && pConfig->m_dwSonarCutOff != 0)
        findStringDepthParm(state);

    std::vector<BYTE> record(static_cast<std::size_t>(nBodyLength + kPelkParmSrcUploadRecordTimeSize));
    const long nLimit = static_cast<long>(std::time(nullptr)) + kPelkParmSrcUploadFutureLimitSec;
    BOOL bResult = TRUE;
    while (m_nLastError == PARMSRC_OK &&
           std::fread(record.data(), 1, record.size(), file.get()) == record.size()) {
        if (!AcceptRecordTime(state, GetSignedLE32(record.data()), nLimit))
            continue;
        state.SetBody(record.data() + kPelkParmSrcUploadRecordTimeSize, nBodyLength);
        bResult = ProcessRecord(state);
    }
    file.reset();
    if (state.bStorageOpen && pContext->m_pDataStorage != nullptr)
        pContext->m_pDataStorage->CloseAll();

    // A reading that ended on a failure reports it; only a clean reading
    // that found nothing new is the "no new data" outcome.
    if (m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND)
        return FALSE;
    if (m_nLastError == PARMSRC_OK && state.nStored == 0)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return bResult;
}

BOOL CPelkParmSrc::AcceptRecordTime(CPelkUploadState& state, long nStamp, long nLimit) const
{
    CTime local;
    if (nStamp <= 0 || nStamp > nLimit || !LoggerStampToLocalTime(nStamp, local)) {
        GetDebugObj().DiagPrintf("Rejecting bad timestamp data: time_t=%ld\r\n", nStamp);
        return FALSE;
    }
    state.recordTime = local;
    return TRUE;
}

BOOL CPelkParmSrc::OpenStorageAt(CPelkUploadState& state)
{
    CInterogateDevContext& context = state.context;
    if (!openStorage(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, state.recordTime))
        return FALSE;
    state.bStorageOpen = TRUE;
    for (int i = 0; i < state.nParmCount; ++i)
        state.lastStored[static_cast<std::size_t>(i)] = context.m_pDataStorage->GetLastTime(i);
    return TRUE;
}

void CPelkParmSrc::ShowRecordProgress(CPelkUploadState& state)
{
    CProgressDisplay* pWnd = GetStatusWnd();
    if (pWnd == nullptr || state.recordTime.GetTime() % 3600 != 0)
        return;
    pWnd->SetMsg(1, state.recordTime.Format("%x %X"));
    if (pWnd->CheckStop())
        m_nLastError = PARMSRC_USER_STOP;
}

BOOL CPelkParmSrc::ProcessRecord(CPelkUploadState& state)
{
    if (!state.bStorageOpen && !OpenStorageAt(state))
        return FALSE;
    ShowRecordProgress(state);
    if (m_nLastError != PARMSRC_OK)
        return TRUE; // stopped: this record's channels are not decoded

    state.sample = CTimeStampData(0, state.recordTime, 0.0);
    state.nParmIndex = 0;
    state.bRecordHasDuplicate = FALSE;
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (pView != nullptr)
        state.outputs =
            std::make_unique<CSampleSetOutputs>(*this, state.context, *pView, state.recordTime, state.nParmCount);

    const BOOL bResult = DecodeChannels(state);
    EvaluateDerived(state);

    if (state.outputs) {
        state.outputs->Finish(!state.bRecordHasDuplicate);
        state.outputs.reset();
    }
    KeepPreviousValues();
    ++state.nRecords;
    return bResult;
}

BOOL CPelkParmSrc::DecodeChannels(CPelkUploadState& state)
{
    C420maConfigPtrArray& channels = GetKorvaneConfig()->Get420maConfigs();
    BOOL bResult = TRUE;
    for (int i = 0; i < channels.GetSize() && m_nLastError == PARMSRC_OK; ++i) {
        C420maConfig& channel = *channels.GetAt(i);
        const int nFirst = state.channelFirstParms[static_cast<std::size_t>(i)];
        state.nParmIndex = nFirst;
        state.SetReadPos(state.channelOffsets[static_cast<std::size_t>(i)]);
        state.nChannelEnd = state.channelEnds[static_cast<std::size_t>(i)];
        if (!HasNewParm(state, nFirst, channel.GetNumParm())) {
            state.bRecordHasDuplicate = TRUE;
            ++state.nDuplicates;
            ReportDuplicate(state);
            continue;
        }
        const PelkChannelDecoder decoder = PelkDecoderOfType(channel.m_nType);
        if (decoder == nullptr) {
            m_nLastError = PARMSRC_STORAGE_APPEND;
            CString text;
            text.Format("Unknown channel type %d.", channel.m_nType);
            ReportError("processUploadFile", text);
            return FALSE;
        }
        bResult = decoder(*this, state, channel);
    }
    // The derived parameters follow the channels' parameters.
    state.nParmIndex = countSensorParms();
    return bResult;
}

void CPelkParmSrc::ReportDuplicate(CPelkUploadState& state) const
{
    if ((state.nDuplicates - 1) % CDerivedParmEval::kDuplicateReportEvery != 0)
        return;
    const CString when = state.recordTime.Format(GetAppProfile().m_strDateTimeFmtLong);
    GetDebugObj().DiagPrintf("Skip duplicate rec %ld at %s [%ld]\r\n", state.nRecords, static_cast<LPCTSTR>(when),
                             state.nDuplicates);
}

void CPelkParmSrc::EvaluateDerived(CPelkUploadState& state)
{
    if (m_DerivedParms.GetSize() == 0)
        return;
    CDerivedRecordState record;
    record.recordTime = state.recordTime;
    record.nRecordNo = state.nRecords;
    record.strProjectPath = state.context.m_pszProject != nullptr ? state.context.m_pszProject : "";
    record.nFirstDerivedIndex = countSensorParms();
    record.nDuplicateCount = state.nDuplicates;
    CDerivedParmEval eval(*this);
    eval.evaluateDerivedParms(m_DerivedParms, record);
    state.nDuplicates = record.nDuplicateCount;
}

void CPelkParmSrc::KeepPreviousValues()
{
    for (int i = 0; i < GetParmDataCount(); ++i) {
        CParmData* pData = GetParmData(i);
        const CTimeStampData latest = pData->GetLastRec();
        pData->SetPrevRec(latest);
        CTimeStampData average;
        pData->GetRecentAverage(average);
        average.SetTime(latest.GetTime());
        pData->SetPrevAverage(average);
    }
}

void CPelkParmSrc::findStringDepthParm(CPelkUploadState& state) const
{
    state.nDepthParm = CPelkUploadState::kNoDepthParm;
    const C420maConfigPtrArray& channels = GetKorvaneConfig()->Get420maConfigs();
    const int nPositions = static_cast<int>(state.channelOffsets.size());
    for (int i = 0; i < channels.GetSize() && i < nPositions; ++i) {
        const C420maConfig& channel = *channels.GetAt(i);
        const int nType = channel.m_nType;
        // The depth is the channel's first value: it lies at the channel's
        // start, whatever the channels before it log.
        if ((nType == kSonarChannelType || nType == kStringDepthChannelType) && channel.GetNumParm() > 0 &&
            PelkParmSrcUploadNIDGroup(channel.GetParmNID()) == kDepthGroup) {
            state.nDepthParm = state.channelFirstParms[static_cast<std::size_t>(i)];
            state.nDepthOffset = state.channelOffsets[static_cast<std::size_t>(i)];
            return;
        }
    }
}

// ---- Storing one decoded value

void CPelkParmSrc::ApplyLoggingWindow(CPelkUploadState& state) const
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (pView != nullptr && pView->IsOutsideLoggingWindow(state.context.m_pDataSrc, state.recordTime))
        state.sample.SetStatus(state.sample.GetStatus() | CTimeStampData::kDeleted);
}

double CPelkParmSrc::ConvertUnit(int nParm, double dValue) const
{
    if (nParm < 0 || nParm >= m_ParmRefs.GetSize())
        return dValue;
    return m_ParmRefs.GetAt(nParm)->ConvertValue(dValue);
}

double CPelkParmSrc::TranslateValue(const CPelkUploadState& state, int nParm, double dValue) const
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    return pView != nullptr ? pView->TranslateParmValue(state.context.m_pDataSrc, nParm, dValue) : dValue;
}

void CPelkParmSrc::ApplyDisabledFlag(CPelkUploadState& state) const
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (pView != nullptr && !pView->IsParmEnabled(state.context.m_pDataSrc, state.nParmIndex))
        state.sample.SetDisabled();
}

void CPelkParmSrc::ApplyDataFlags(CPelkUploadState& state) const
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (pView != nullptr)
        pView->ApplyParmDataFlags(state.context.m_pDataSrc, state.nParmIndex, state.sample);
}

void CPelkParmSrc::FinishSample(CPelkUploadState& state) const
{
    state.sample.SetTime(state.recordTime);
    ApplyDataFlags(state);
    state.sample.SetNew();
}

BOOL CPelkParmSrc::HasNewParm(const CPelkUploadState& state, int nFirst, int nCount)
{
    if (nCount == 0)
        return TRUE;
    for (int i = nFirst; i < nFirst + nCount; ++i) {
        if (i >= state.nParmCount || state.lastStored[static_cast<std::size_t>(i)] < state.recordTime.GetTime())
            return TRUE;
    }
    return FALSE;
}

BOOL CPelkParmSrc::StoreSample(CPelkUploadState& state)
{
    CInterogateDevContext& context = state.context;
    const int nParm = state.nParmIndex;
    // A record read again after an interrupted processing holds values
    // that are stored already: each is stored once.
    if (nParm >= 0 && nParm < state.nParmCount &&
        state.lastStored[static_cast<std::size_t>(nParm)] >= state.recordTime.GetTime()) {
        state.bRecordHasDuplicate = TRUE;
        ++state.nParmIndex;
        return TRUE;
    }
    BOOL bStored = FALSE;
    if (state.bStorageOpen)
        bStored = appendSample(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, state.sample, nParm);
    else
        m_nLastError = PARMSRC_STORAGE_APPEND;
    logAlert(context.m_pszProject, state.sample, nParm, context.m_pDataSrc);
    if (bStored) {
        ++state.nStored;
        if (nParm >= 0 && nParm < state.nParmCount)
            state.lastStored[static_cast<std::size_t>(nParm)] = static_cast<LONG>(state.recordTime.GetTime());
        if (CParmData* pData = GetParmData(nParm)) {
            pData->AddSample(state.sample);
            updateMidnightValues(nParm, state.sample);
        }
    }
    if (state.outputs)
        state.outputs->Add(nParm, state.sample);
    ++state.nParmIndex;
    return bStored;
}

void CPelkParmSrc::SkipParm(CPelkUploadState& state)
{
    DWORD raw = 0;
    state.ReadValue(raw);
    ++state.nParmIndex;
}

void CPelkParmSrc::updateMidnightValues(int nParm, const CTimeStampData& sample)
{
    CParmData* pData = GetParmData(nParm);
    if (pData == nullptr || PelkParmSrcUploadSameLocalDate(sample.GetTime(), pData->GetMidnightRec().GetTime()))
        return;
    pData->SetMidnightRec(sample);
    CTimeStampData average;
    pData->GetRecentAverage(average);
    average.SetTime(sample.GetTime());
    pData->SetMidnightAverage(average);
}
