#include "drivers/korvane/smartsensors/CHoistrelParmSrc.h"

#include "core/ByteOrder.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "drivers/base/sampledb/CSampleSetOutputs.h"
#include "drivers/korvane/smartsensors/StandaloneChannels.h"
#include "drivers/korvane/smartsensors/StandaloneLinks.h"

#include "comm/CProgressDisplay.h"
#include "comm/LoggerWallClock.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "drivers/base/CAcqStatusServices.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "platform/afx/CArchive.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

IMPLEMENT_SERIAL(CHoistrelConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CHoistrelParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kTimeSize = 4;
constexpr int kValueSize = 4;
// A record stamped more than a day after now is damage, not data.
constexpr long kFutureLimitSec = 86400;
// Data stored this far past the computer's clock means the clocks disagree.
constexpr long kClockAheadSec = 4500;
// The winch needs this long after the link opens before it takes a command.
constexpr DWORD kSettleMs = 1500;
// Pause between upload attempts.
constexpr DWORD kRetryPauseMs = 3000;
constexpr long kDuplicateReportEvery = 100;

void DiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

struct FileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

BOOL SameLocalDate(const CTime& a, const CTime& b)
{
    return a.GetDay() == b.GetDay() && a.GetMonth() == b.GetMonth() && a.GetYear() == b.GetYear();
}

// An upload failure after which another attempt cannot help: the winch had
// nothing to give.
BOOL IsNoDataCode(int nCode)
{
    return nCode == CAcqStatusServices::kNoMoreData5 || nCode == CAcqStatusServices::kNoSondeFile ||
           nCode == CAcqStatusServices::kEmptySondeFile;
}

int AppAcqStatusCode()
{
    const CAcqStatusServices* pServices = GetAcqStatusServices();
    return pServices != nullptr ? pServices->GetAcqStatusCode() : 0;
}

BOOL FileExists(const CString& path)
{
    std::error_code ec;
    return std::filesystem::exists(path.GetString(), ec) ? TRUE : FALSE;
}

} // namespace

// Where the reading of one raw file stands.
struct CHoistrelParse {
    CHoistrelParse(CInterogateDevContext& ctx, int nParms) : context(ctx), lastStored(static_cast<size_t>(nParms), 0)
    {
    }

    CInterogateDevContext& context;
    std::vector<LONG> lastStored;
    std::unique_ptr<CSampleSetOutputs> outputs;
    BOOL bStorageOpen = FALSE;
    BOOL bRecordHasDuplicate = FALSE;
    long nLimit = 0;
    long nRecords = 0;
    long nStored = 0;
    long nDuplicates = 0;
};

void CHoistrelConfig::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion);
}

CHoistrelParmSrc::CHoistrelParmSrc() : m_pComm(MakeHoistrelLink())
{
    m_pDevConfig = new CHoistrelConfig;
}

CHoistrelParmSrc::~CHoistrelParmSrc()
{
    if (m_pComm && m_pComm->IsOpen())
        m_pComm->Close();
    delete m_pDevConfig;
    m_pDevConfig = nullptr;
}

void CHoistrelParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    m_pDevConfig->Serialize(ar);
    m_DevNIDs.Serialize(ar);
    m_Channels.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

// ---- The channel

BOOL CHoistrelParmSrc::openCommChannel()
{
    return doOpenCommChannel(m_pComm.get());
}

BOOL CHoistrelParmSrc::openCommChannelTo(int nHop)
{
    return doOpenCommChannelTo(m_pComm.get(), nHop);
}

BOOL CHoistrelParmSrc::closeCommChannel()
{
    return doCloseCommChannel(m_pComm.get());
}

BOOL CHoistrelParmSrc::closeCommChannelTo(int nHop)
{
    return doCloseCommChannelTo(m_pComm.get(), nHop);
}

BOOL CHoistrelParmSrc::isCommChannelOpen()
{
    return isCommOpen(m_pComm.get());
}

CCommBase* CHoistrelParmSrc::getComm()
{
    return m_pComm.get();
}

BOOL CHoistrelParmSrc::initializeIODevice()
{
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("CHoistrelParmSrc::initializeIODevice() - NULL PORT.");
        return FALSE;
    }
    m_pComm->CopyPortInfo(m_PortInfo);
    return TRUE;
}

// ---- The parameter list

BOOL CHoistrelParmSrc::useContextParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("CHoistrelParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.");
        return FALSE;
    }
    buildParmPropList(pContext->m_ParmProps, nids);
    m_DevNIDs.CDWordArray::Copy(nids);
    createLogQueues(m_DevNIDs.GetSize(), kParmLogQueueCapacity);
    m_CalcParms.DeleteAll();
    m_Channels.DeleteAll();
    return TRUE;
}

BOOL CHoistrelParmSrc::buildDeviceParmList(const CDWordArray& nids, int nRingCapacity)
{
    return BuildChannelParmList(m_DevNIDs, nids, nRingCapacity, m_Channels, m_ParmData);
}

int CHoistrelParmSrc::getParmNIDList(CDWordArray& nids)
{
    return ChannelNIDs(m_Channels, nids);
}

int CHoistrelParmSrc::getParmUnitList(CWordArray& units)
{
    return ChannelUnits(m_Channels, units);
}

CString CHoistrelParmSrc::GetRawFilePath() const
{
    CString name;
    name.Format("~HoistrelData%d.raw", static_cast<int>(GetDeviceID()));
    return MakeTempFilePath(name);
}

int CHoistrelParmSrc::GetRecordSize() const
{
    return kTimeSize + kValueSize * m_DevNIDs.GetSize();
}

// ---- Interrogation

BOOL CHoistrelParmSrc::CheckParmLists()
{
    if (m_Channels.GetSize() == m_DevNIDs.GetSize())
        return TRUE;
    DiagAndLog("Parm list not initialized.");
    return FALSE;
}

BOOL CHoistrelParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("numparm=0");
        return TRUE;
    }
    if (!CheckParmLists() || pContext == nullptr)
        return FALSE;
    if (pContext->m_nGroup != 0) {
        // The winch's group upload is not defined: a group interrogation
        // ends without data.
        GetDebugObj().DiagLine("Upload data timeout");
        return FALSE;
    }
    if (!m_pComm) {
        GetDebugObj().DiagLine("CHoistrelParmSrc::interrogateDevData() - NULL PORT.");
        return FALSE;
    }
    CTime from;
    if (!UploadStartTime(*pContext, from))
        return FALSE;
    const CString rawPath = GetRawFilePath();
    if (!RemoveOldRawFile(rawPath))
        return FALSE;

    CStatusWndScope statusWnd(*this, pContext->m_pStatusWnd);
    BOOL bCancelled = FALSE;
    BOOL bResult = UploadWithRetries(rawPath, from, bCancelled);
    if (isCommChannelOpen())
        closeCommChannel();
    if (bResult && !bCancelled) {
        bResult = processUploadFile(pContext, rawPath);
        if (!bResult && m_nLastError == PARMSRC_OK)
            bResult = TRUE;
    } else {
        bResult = FALSE;
    }
    return bResult;
}

BOOL CHoistrelParmSrc::UploadStartTime(const CInterogateDevContext& context, CTime& from)
{
    const CSampleLogStorage* pStorage = context.m_pDataStorage;
    from = CTime(static_cast<__time64_t>((pStorage != nullptr ? pStorage->GetLastTime(0) : 0) + 1));
    if (context.m_From.GetTime() != 0)
        from = context.m_From;
    if (context.m_bManual)
        return TRUE;
    const CTime ahead(CTime::GetCurrentTime().GetTime() + kClockAheadSec);
    if (from <= ahead)
        return TRUE;
    const CString& format = GetAppProfile().m_strDateTimeFmtLong;
    CString text;
    text.Format("CHoistrelParmSrc::rdDeviceParmLogData() -  The last sample timestamp '%s' is larger than timestamp "
                "of the last data in the device logged memory '%s'.",
                from.Format(format).GetString(), ahead.Format(format).GetString());
    DiagAndLog(text);
    if (GetAppProfile().m_bIgnoreClockSyncError)
        return TRUE;
    SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
    return FALSE;
}

BOOL CHoistrelParmSrc::RemoveOldRawFile(const CString& rawPath)
{
    std::error_code ec;
    std::filesystem::remove(rawPath.GetString(), ec);
    if (!ec && !FileExists(rawPath))
        return TRUE;
    GetDebugObj().DiagPrintf("Fail removing temp data file: %s\r\n", rawPath.GetString());
    return FALSE;
}

BOOL CHoistrelParmSrc::UserCancelled()
{
    CProgressDisplay* pWnd = GetStatusWnd();
    return pWnd != nullptr && pWnd->CheckCancel();
}

BOOL CHoistrelParmSrc::UploadWithRetries(const CString& rawPath, CTime from, BOOL& bCancelled)
{
    int nAttempts = GetAppProfile().m_nCellNumRedial;
    BOOL bUploaded = FALSE;
    while (nAttempts > 0 && !bUploaded && !bCancelled && !FileExists(rawPath)) {
        if (!openCommChannel()) {
            DiagAndLog("Fail to open communication channel.");
            --nAttempts;
            continue;
        }
        if (!SleepWithMessages(kSettleMs) || UserCancelled()) {
            closeCommChannel();
            GetDebugObj().DiagLine("User cancelled.");
            bCancelled = TRUE;
            break;
        }
        bUploaded = m_pComm->UploadLogData(rawPath, from, GetDevAddr(), 1, m_DevNIDs.GetSize());
        bCancelled = UserCancelled();
        if (bUploaded && !bCancelled)
            break;
        closeCommChannel();
        bUploaded = FALSE;
        --nAttempts;
        if (IsNoDataCode(AppAcqStatusCode()))
            break;
        if (!FileExists(rawPath))
            GetDebugObj().DiagLine("Upload data timeout");
        if (nAttempts > 0 && !bCancelled && !FileExists(rawPath) && !SleepWithMessages(kRetryPauseMs))
            bCancelled = TRUE;
    }
    return FileExists(rawPath);
}

// ---- Parsing the raw file

BOOL CHoistrelParmSrc::processUploadFile(CInterogateDevContext* pContext, LPCTSTR rawPath)
{
    if (pContext == nullptr)
        return FALSE;
    FilePtr file(std::fopen(rawPath, "rb"));
    if (!file)
        return FALSE;
    m_nLastError = PARMSRC_OK;
    CHoistrelParse parse(*pContext, GetParmDataCount());
    parse.nLimit = static_cast<long>(std::time(nullptr)) + kFutureLimitSec;

    BYTE head[kBlockHeadSize];
    while (m_nLastError == PARMSRC_OK && std::fread(head, 1, sizeof head, file.get()) == sizeof head) {
        const int nCount = static_cast<int>(GetLE16(head));
        const int nSize = static_cast<int>(GetLE16(head + 2));
        if (nCount == 0 || static_cast<long long>(nSize) != static_cast<long long>(nCount) * GetRecordSize()) {
            GetDebugObj().DiagPrintf("CHoistrelParmSrc::processUploadFile() - bad block: %d records in %d bytes.\r\n",
                                     nCount, nSize);
            m_nLastError = PARMSRC_BAD_BLOCK_SIZE;
            break;
        }
        std::vector<BYTE> record(static_cast<size_t>(GetRecordSize()));
        for (int i = 0; i < nCount && m_nLastError == PARMSRC_OK; ++i) {
            if (std::fread(record.data(), 1, record.size(), file.get()) != record.size()) {
                m_nLastError = PARMSRC_NO_RECORD;
                break;
            }
            ProcessRecord(parse, record.data());
        }
        parse.nRecords += nCount;
    }
    file.reset();
    if (parse.bStorageOpen && pContext->m_pDataStorage != nullptr)
        pContext->m_pDataStorage->CloseAll();

    // A reading that ended on a storage failure reports it; only a reading
    // that found nothing new is the "no new data" outcome.
    if (m_nLastError == PARMSRC_STORAGE_OPEN || m_nLastError == PARMSRC_STORAGE_APPEND)
        return FALSE;
    if (parse.nStored == 0 && m_nLastError == PARMSRC_OK)
        m_nLastError = PARMSRC_NO_NEW_DATA;
    return TRUE;
}

BOOL CHoistrelParmSrc::AcceptRecordTime(long nStamp, long nLimit, CTime& recordTime) const
{
    // The winch's clock runs on local wall-clock time.
    if (nStamp <= 0 || nStamp > nLimit || !LoggerStampToLocalTime(nStamp, recordTime)) {
        GetDebugObj().DiagPrintf("Rejecting bad timestamp data: time_t=%ld\r\n", nStamp);
        return FALSE;
    }
    return TRUE;
}

BOOL CHoistrelParmSrc::OpenStorageAt(CHoistrelParse& parse, CTime recordTime)
{
    CInterogateDevContext& context = parse.context;
    if (!openStorage(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, recordTime))
        return FALSE;
    parse.bStorageOpen = TRUE;
    for (size_t i = 0; i < parse.lastStored.size(); ++i)
        parse.lastStored[i] = context.m_pDataStorage->GetLastTime(static_cast<int>(i));
    return TRUE;
}

void CHoistrelParmSrc::ProcessRecord(CHoistrelParse& parse, const BYTE* pRecord)
{
    const long nStamp = static_cast<int32_t>(GetLE32(pRecord));
    CTime recordTime;
    if (!AcceptRecordTime(nStamp, parse.nLimit, recordTime))
        return;
    if (!parse.bStorageOpen && !OpenStorageAt(parse, recordTime))
        return;
    CProgressDisplay* pWnd = GetStatusWnd();
    if (pWnd != nullptr && recordTime.GetTime() % 3600 == 0) {
        pWnd->SetMsg(1, recordTime.Format("%x %X"));
        if (pWnd->CheckStop()) {
            m_nLastError = PARMSRC_USER_STOP;
            return;
        }
    }

    parse.bRecordHasDuplicate = FALSE;
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (pView != nullptr)
        parse.outputs = std::make_unique<CSampleSetOutputs>(*this, parse.context, *pView, recordTime,
                                                            GetParmDataCount(), FALSE);
    for (int j = 0; j < m_Channels.GetSize() && m_nLastError == PARMSRC_OK; ++j) {
        const int nParm = ParmIndexOfChannel(m_Channels, j);
        if (nParm < 0 || nParm >= static_cast<int>(parse.lastStored.size()))
            continue;
        if (parse.lastStored[static_cast<size_t>(nParm)] >= recordTime.GetTime()) {
            parse.bRecordHasDuplicate = TRUE;
            ++parse.nDuplicates;
            ReportDuplicate(parse, recordTime);
            continue;
        }
        StoreValue(parse, j, nParm, GetFloatLE(pRecord + kTimeSize + kValueSize * j), recordTime);
    }
    if (parse.outputs) {
        parse.outputs->Finish(!parse.bRecordHasDuplicate);
        parse.outputs.reset();
    }
    KeepPreviousValues();
}

void CHoistrelParmSrc::StoreValue(CHoistrelParse& parse, int nChannel, int nParm, float fValue, CTime recordTime)
{
    CInterogateDevContext& context = parse.context;
    const CDataSrcLogView* pView = GetDataSrcLogView();
    CTimeStampData sample(0, recordTime, 0.0);
    if (pView != nullptr && pView->IsOutsideLoggingWindow(context.m_pDataSrc, recordTime))
        sample.SetStatus(sample.GetStatus() | CTimeStampData::kDeleted);
    double dValue = m_Channels.GetAt(nChannel)->ConvertValue(static_cast<double>(fValue));
    if (pView != nullptr) {
        dValue = pView->TranslateParmValue(context.m_pDataSrc, nParm, dValue);
        if (!pView->IsParmEnabled(context.m_pDataSrc, nParm))
            sample.SetDisabled();
    }
    sample.SetValue(dValue);
    if (pView != nullptr)
        pView->ApplyParmDataFlags(context.m_pDataSrc, nParm, sample);
    sample.SetNew();

    const BOOL bStored = appendSample(context.m_pDataStorage, context.m_pszProject, context.m_pDataSrc, sample, nParm);
    logAlert(context.m_pszProject, sample, nParm, context.m_pDataSrc);
    if (bStored) {
        ++parse.nStored;
        parse.lastStored[static_cast<size_t>(nParm)] = static_cast<LONG>(recordTime.GetTime());
        if (CParmData* pData = GetParmData(nParm)) {
            pData->AddSample(sample);
            UpdateMidnightValues(nParm, sample);
        }
    }
    if (parse.outputs)
        parse.outputs->Add(nParm, sample);
}

void CHoistrelParmSrc::ReportDuplicate(const CHoistrelParse& parse, CTime recordTime) const
{
    if ((parse.nDuplicates - 1) % kDuplicateReportEvery != 0)
        return;
    const CString when = recordTime.Format(GetAppProfile().m_strDateTimeFmtLong);
    GetDebugObj().DiagPrintf("Skip duplicate rec %ld at %s [%ld]\r\n", parse.nRecords, when.GetString(),
                             parse.nDuplicates);
}

void CHoistrelParmSrc::KeepPreviousValues()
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

void CHoistrelParmSrc::UpdateMidnightValues(int nParm, const CTimeStampData& sample)
{
    CParmData* pData = GetParmData(nParm);
    if (pData == nullptr || SameLocalDate(sample.GetTime(), pData->GetMidnightRec().GetTime()))
        return;
    pData->SetMidnightRec(sample);
    CTimeStampData average;
    pData->GetRecentAverage(average);
    average.SetTime(sample.GetTime());
    pData->SetMidnightAverage(average);
}
