// The analog sources' log upload: the logger's records of kind 0 into the
// raw file, then record by record into the data files.

#include "drivers/korvane/loggers/CLoggerAnalogParmSrc.h"

#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "comm/CCommOrra.h"
#include "comm/LoggedValueScaling.h"
#include "comm/LoggerWallClock.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "platform/win/WinFiles.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// An empty storage uploads from the start of 2000; anything stored before
// 1971 is taken as empty.
constexpr LONG kEarliestStoredTime = 31536000;
constexpr DWORD kLoggerAnalogUploadRetryOpenMs = 1500;
// The hardware revisions that log nothing this program can read.
constexpr WORD kLastRevisionWithoutLogging = 2;
// The record kind of a logger that logs one value per device NID.
constexpr int kNIDListRecordKind = 0;
constexpr int kLoggerAnalogUploadRecordTimeSize = 4;
// One skipped value in this many is reported.
constexpr long kLoggerAnalogUploadSkipReportEvery = 100;

struct LoggerAnalogUploadFileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};

DWORD LoggerAnalogUploadLittleEndian(const BYTE* pBytes, int nWidth)
{
    DWORD value = 0;
    for (int i = nWidth - 1; i >= 0; --i)
        value = (value << 8) | pBytes[i];
    return value;
}

// What one pass over the raw file keeps.
struct CParseState {
    std::vector<BYTE> widths;
    std::vector<BYTE> record;
    std::vector<LONG> lastStored;
    CTime recordTime;
    long nPosition = 0; // 0-based record index in the file
    long nSkipped = 0;
    long nStored = 0;
    BOOL bStorageOpen = FALSE;
};

} // namespace

CString CLoggerAnalogParmSrc::GetRawFilePath() const
{
    CString name;
    name.Format("~Pelk%d.raw", static_cast<int>(GetDeviceID()));
    return MakeTempFilePath(name);
}

CTime CLoggerAnalogParmSrc::UploadStartTime(CSampleLogStorage* pStorage)
{
    const LONG nLast = pStorage != nullptr ? pStorage->GetLastTime(0) : 0;
    if (nLast < kEarliestStoredTime)
        return CTime(2000, 1, 1, 0, 0, 0, -1);
    return CTime(static_cast<__time64_t>(nLast));
}

BOOL CLoggerAnalogParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    const CAnalogDriverProfile& profile = Profile();
    if (GetParmDataCount() == 0) {
        Diag(profile.uploadNumParmText);
        return TRUE;
    }
    if (GetParmDataCount() != m_DevNIDs.GetSize() || !HasUsableParmList()) {
        DiagAndLog(profile.uploadListText);
        return FALSE;
    }
    if (pContext == nullptr || !m_pComm)
        return FALSE;
    const CTime start = UploadStartTime(pContext->m_pDataStorage);
    const CString rawPath = GetRawFilePath();
    if (FileExists(rawPath) && !DeleteFile(rawPath)) {
        GetDebugObj().DiagPrintf("Fail removing temp data file: %s\r\n", static_cast<LPCTSTR>(rawPath));
        return FALSE;
    }
    if (GetKorvaneConfig()->m_wHardwareRev <= kLastRevisionWithoutLogging) {
        Diag(profile.uploadRevisionText);
        return FALSE;
    }
    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    if (!OpenWithRetry(kLoggerAnalogUploadRetryOpenMs, TRUE)) {
        GetLogFile().Log(profile.uploadChannelText);
        return FALSE;
    }
    const BOOL bResult = !m_pComm->IsUserCancelled() && UploadAndParse(*pContext, rawPath, start);
    closeCommChannel();
    return bResult;
}

BOOL CLoggerAnalogParmSrc::UploadAndParse(CInterogateDevContext& context, const CString& rawPath, CTime start)
{
    const std::vector<DWORD> nids(m_DevNIDs.GetData(), m_DevNIDs.GetData() + m_DevNIDs.GetSize());
    const int nRecords = m_pComm->PollOrraLogData(rawPath, DeviceAddress(), start + CTimeSpan(0, 0, 0, 1),
                                                  kNIDListRecordKind, GetKorvaneConfig()->GetLogInterval(), &nids);
    if (nRecords < 1 || m_pComm->IsUserCancelled() || !FileExists(rawPath))
        return FALSE;
    const BOOL bParsed = parseLogFileToStorage(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, rawPath);
    // A file whose values were all stored before is no failure.
    return bParsed || m_nLastError == PARMSRC_OK ? TRUE : FALSE;
}

BOOL CLoggerAnalogParmSrc::parseLogFileToStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath,
                                                 CBaseDataSrc* pDataSrc, LPCTSTR rawPath)
{
    m_nLastError = PARMSRC_OK;
    std::unique_ptr<std::FILE, LoggerAnalogUploadFileCloser> file(std::fopen(rawPath, "rb"));
    if (!file) {
        m_nLastError = PARMSRC_IMPORT_OPEN;
        GetDebugObj().DiagPrintf("Fail opening raw data file: %s\r\n", rawPath);
        return FALSE;
    }
    const CAnalogDriverProfile& profile = Profile();
    const CDataSrcLogView* pView = GetDataSrcLogView();
    const CAppProfile& settings = GetAppProfile();
    const WORD wFirmware = GetKorvaneConfig()->m_wFirmware;
    const int nParms = m_DevNIDs.GetSize();

    CParseState state;
    const std::vector<DWORD> nids(m_DevNIDs.GetData(), m_DevNIDs.GetData() + nParms);
    const int nRecordSize = kLoggerAnalogUploadRecordTimeSize + ValueSizesOfList(nids, &state.widths);
    state.record.resize(static_cast<size_t>(nRecordSize));
    state.lastStored.assign(static_cast<size_t>(nParms), 0);

    for (; m_nLastError == PARMSRC_OK; ++state.nPosition) {
        if (std::fread(state.record.data(), 1, state.record.size(), file.get()) != state.record.size())
            break; // the end, or a short last record
        const long nLoggerTime = static_cast<int32_t>(LoggerAnalogUploadLittleEndian(state.record.data(), kLoggerAnalogUploadRecordTimeSize));
        if (nLoggerTime <= 0 || !LoggerStampToLocalTime(nLoggerTime, state.recordTime))
            continue;
        if (!state.bStorageOpen) {
            if (!openStorage(pStorage, projectPath, pDataSrc, state.recordTime))
                break;
            state.bStorageOpen = TRUE;
            for (int j = 0; j < nParms; ++j)
                state.lastStored[static_cast<size_t>(j)] = pStorage->GetLastTime(j);
        }
        int nOffset = kLoggerAnalogUploadRecordTimeSize;
        for (int j = 0; j < nParms && m_nLastError == PARMSRC_OK; nOffset += state.widths[static_cast<size_t>(j)], ++j) {
            const LONG nTime = static_cast<LONG>(state.recordTime.GetTime());
            if (state.lastStored[static_cast<size_t>(j)] >= nTime) {
                if (state.nSkipped % kLoggerAnalogUploadSkipReportEvery == 0) {
                    const CString when = state.recordTime.Format(settings.m_strDateTimeFmtLong);
                    GetDebugObj().DiagPrintf("Skip duplicate rec %ld at %s [%ld]\r\n", state.nPosition,
                                             static_cast<LPCTSTR>(when), state.nSkipped + 1);
                }
                ++state.nSkipped;
                continue;
            }
            if (!IsParmRequested(j))
                continue;
            const DWORD raw = LoggerAnalogUploadLittleEndian(state.record.data() + nOffset, state.widths[static_cast<size_t>(j)]);
            double x = ScaleLoggedValue(nids[static_cast<size_t>(j)], raw, wFirmware, -1);
            CTimeStampData sample;
            const C420maConfig* pChannel = ChannelOfParm(j);
            if (profile.bClipsAndFilters) {
                if (pView != nullptr && pView->IsOutsideFilterWindow(pDataSrc, state.recordTime))
                    sample.SetDeleted(); // kept, marked
                if (pChannel != nullptr && settings.m_bClipLo420maReading && x < pChannel->m_Scaling.dOutLow)
                    x = pChannel->m_Scaling.dOutLow;
                if (pChannel != nullptr && settings.m_bClipHi420maReading && x > pChannel->m_Scaling.dOutHigh)
                    x = pChannel->m_Scaling.dOutHigh;
            }
            if (pChannel != nullptr)
                x = pChannel->ApplyLevelToFlow(x);
            x = m_ParmRefs.GetAt(j)->ConvertValue(x);
            sample.Set(state.recordTime, x);
            sample.SetNew();
            const BOOL bAppended = appendSample(pStorage, projectPath, pDataSrc, sample, j);
            logAlert(projectPath, sample, j, pDataSrc);
            if (!bAppended)
                break; // the last error says 17
            ++state.nStored;
            state.lastStored[static_cast<size_t>(j)] = nTime;
            if (CParmData* pData = GetParmData(j))
                pData->AddSample(sample);
        }
    }
    if (state.bStorageOpen)
        pStorage->CloseAll();
    if (state.nStored == 0 && m_nLastError == PARMSRC_OK)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    // A storage that would not open or take a value fails the parse.
    return m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND ? FALSE : TRUE;
}
