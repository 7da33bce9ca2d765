#include "drivers/instruments/ott/COTTOrphiParmSrc.h"

#include "core/ByteOrder.h"
#include "drivers/instruments/ott/OTTLevelUnits.h"
#include "drivers/instruments/ott/OTTLogHeader.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CWrDevConfigContext.h"
#include "platform/afx/CArchive.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <filesystem>
#include <vector>

IMPLEMENT_SERIAL(COTTOrphiParmSrc, COTTParmSrc, 1)

namespace {

constexpr int kOrphiImageHead = 2;
constexpr int kOrphiUnitOffset = 25;
constexpr int kOrphiFirstBlockOffset = 66;
constexpr int kOrphiHeaderSize = 10;
constexpr BYTE kOrphiBlockMark = 0xFF;
constexpr BYTE kOrphiAbsoluteMark = 0xFE;
constexpr int kOrphiAbsoluteSize = 3;
constexpr long kOrphiDaySec = 86400;

BOOL OrphiFieldIn(int nValue, int nLow, int nHigh)
{
    return nValue >= nLow && nValue <= nHigh;
}

// The header of one block of the image.
struct OrphiBlockHeader {
    // Decodes the header at nPos when it lies wholly before nLimit.
    BOOL Decode(const BYTE* pImage, int nPos, int nLimit)
    {
        if (nPos < 0 || nPos + kOrphiHeaderSize > nLimit || pImage[nPos] != kOrphiBlockMark)
            return FALSE;
        const BYTE* p = pImage + nPos;
        if (!OrphiFieldIn(p[1], 0, 99) || !OrphiFieldIn(p[2], 1, 12) || !OrphiFieldIn(p[3], 1, 31) ||
            !OrphiFieldIn(p[4], 0, 23) || !OrphiFieldIn(p[5], 0, 59))
            return FALSE;
        const int nSeconds = OrphiIntervalFromIndex(p[8]);
        if (nSeconds < 0)
            return FALSE;
        time = CTime(OTTFullYear(p[1]), p[2], p[3], p[4], p[5], 0);
        nNext = GetBE16(p + 6);
        nInterval = nSeconds;
        nTimeFlag = p[9];
        return time.GetTime() > 0;
    }

    CTime time;
    int nNext = 0;
    int nInterval = 0;
    int nTimeFlag = 0;
};

} // namespace

// Where one walk of the image stands and where its samples go: the sample
// queue (pQueue) or the data files.
struct OrphiImageWalk : COTTParmSrc::SampleStoreTarget {
    const BYTE* pImage = nullptr;
    int nLimit = 0;
    double dFactor = 1.0;
    BOOL bFindStart = FALSE;
    CLogDataQ* pQueue = nullptr;
    BOOL bToStorage = FALSE;
    BOOL bQueueRefused = FALSE;
};

void COTTOrphiParmSrc::Serialize(CArchive& ar)
{
    COTTInstrumentParmSrc<COTTOrphiConfig, CCommOrphimedes>::Serialize(ar);
    if (!ar.IsStoring())
        refreshValueFromConfig();
}

BOOL COTTOrphiParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!COTTParmSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    return TRUE;
}

// ---- The configuration

BOOL COTTOrphiParmSrc::rdDevConfig()
{
    CString text;
    if (m_pLink == nullptr || !m_pLink->RdF0000Reply(text))
        return FALSE;
    const int nK80 = FindKRecord(text, "K80");
    std::array<int, 3> k80{};
    if (nK80 < 0 || !ScanIntField(text, nK80 + 3, 3, k80[0]) || !ScanIntField(text, nK80 + 6, 2, k80[1]) ||
        !ScanIntField(text, nK80 + 9, 3, k80[2]))
        return FALSE;
    GetConfig().m_K80 = k80;
    GetConfig().m_dwFlags |= COTTOrphiConfig::kFlagTextRead;
    return TRUE;
}

BOOL COTTOrphiParmSrc::rdDevParmList(CDWordArray& nids)
{
    std::array<BYTE, COTTOrphiConfig::kReadBlockSize> block{};
    if (m_pLink == nullptr || !m_pLink->RdF1000WithSum(block.data(), COTTOrphiConfig::kReadBlockSize))
        return FALSE;
    COTTOrphiConfig& config = GetConfig();
    config.m_ReadBlock = block;
    config.m_dwFlags |= COTTOrphiConfig::kFlagBlockRead;
    nids.RemoveAll();
    nids.Add(config.GetReportedNID());
    return TRUE;
}

BOOL COTTOrphiParmSrc::rdDevStationID(CString& id)
{
    id.Empty();
    return rdDevConfig();
}

BOOL COTTOrphiParmSrc::wrDevConfig(CWrDevConfigContext* pContext)
{
    COTTOrphiConfig& config = ConfigToWrite(pContext);
    StampClock(config);
    // The options are kept as bits 1 and 0, in that order.
    config.SetOptionByte(static_cast<BYTE>((config.m_OptionBits[1] != 0 ? 0x01 : 0) |
                                           (config.m_OptionBits[0] != 0 ? 0x02 : 0) |
                                           (config.GetWriteUnitCode() << 4)));
    return WriteConfig(config, pContext,
                       {"COTTOrphiParmSrc::detectDevicePresent() - NULL PORT.",
                        "COTTOrphiParmSrc::rdDeviceParmLogData() - Fail to open communication channel.", FALSE, FALSE});
}

BOOL COTTOrphiParmSrc::Calibrate(CCalDevContext* pContext)
{
    return CalibrateConfig(pContext, {"Updating Orphimedes configuration.", "Fail updating the Orphi configuration."},
                           [](COTTOrphiConfig& scratch, double dValue) {
                               scratch.m_OptionBits = {1, 0};
                               scratch.SetCalibrationReading(dValue);
                           });
}

void COTTOrphiParmSrc::refreshValueFromConfig()
{
    if (GetConfig().IsConfigValid())
        AddCurrentReading();
}

// A block without a reading (0xFF 0xFB) gives no sample: the pattern is no
// value of the sensor's.
void COTTOrphiParmSrc::AddCurrentReading()
{
    const COTTOrphiConfig& config = GetConfig();
    CParmData* pData = GetParmData(0);
    CTimeStampData sample;
    if (pData == nullptr || !config.HasReading() ||
        !MakeEntry0Sample(config.GetReading(), config.GetDeviceClock(), sample))
        return;
    pData->AddSample(sample);
}

// ---- The image walks

BOOL COTTOrphiParmSrc::WalkImageIntoQueue(const CTime& lastTime)
{
    OrphiImageWalk walk;
    walk.bFindStart = TRUE;
    walk.lastTime = lastTime;
    return WalkImage(walk);
}

BOOL COTTOrphiParmSrc::WalkImageIntoStorage(CSampleLogStorage* pStorage, LPCTSTR projectPath, CBaseDataSrc* pDataSrc)
{
    OrphiImageWalk walk;
    walk.bToStorage = TRUE;
    walk.pStorage = pStorage;
    walk.projectPath = projectPath;
    walk.pDataSrc = pDataSrc;
    const BOOL bResult = WalkImage(walk);
    if (walk.bStorageOpen)
        pStorage->CloseAll();
    return bResult;
}

// The walk never reads past the image's data, even where the first block
// lies so far in that its span would reach beyond.
BOOL COTTOrphiParmSrc::WalkImage(OrphiImageWalk& walk)
{
    m_nLastError = kErrParseUnderWay;
    walk.pImage = GetLogBuffer() + 4 + kOrphiImageHead;
    const int nFirst = GetBE16(walk.pImage + kOrphiFirstBlockOffset);
    walk.nLimit = std::min(nFirst + kImageWalkSpan, kImageDataBytes);
    walk.dFactor = OTTLevelUnitFactor(walk.pImage[kOrphiUnitOffset]);

    // Offsets that lead back to a block seen already would run in a circle.
    std::vector<bool> visited(static_cast<size_t>(kImageDataBytes), false);
    auto firstVisit = [&visited](int nAt) {
        if (nAt < 0 || nAt >= kImageDataBytes || visited[static_cast<size_t>(nAt)])
            return false;
        visited[static_cast<size_t>(nAt)] = true;
        return true;
    };
    OrphiBlockHeader header;
    int nPos = nFirst;
    for (;;) {
        if (!firstVisit(nPos) || !header.Decode(walk.pImage, nPos, walk.nLimit))
            return FALSE;
        if (!walk.bFindStart || walk.lastTime < header.time + CTimeSpan(kOrphiDaySec))
            break;
        if (header.nNext == 0)
            return FALSE;
        nPos = header.nNext;
    }
    nPos += kOrphiHeaderSize;
    if (nPos >= walk.nLimit || walk.pImage[nPos] != kOrphiAbsoluteMark) {
        m_nLastError = PARMSRC_NO_NEW_DATA;
        return TRUE;
    }
    walk.pQueue = GetLogDataQ(0);
    if (walk.pQueue == nullptr)
        return FALSE;

    double dPrevious = 0.0;
    int nSample = 0;
    while (nPos < walk.nLimit) {
        const BYTE* p = walk.pImage + nPos;
        if (*p == kOrphiBlockMark) {
            if (header.nNext == 0 || !firstVisit(header.nNext))
                break;
            nPos = header.nNext;
            if (!header.Decode(walk.pImage, nPos, walk.nLimit))
                break;
            nPos += kOrphiHeaderSize;
            if (nPos >= walk.nLimit || walk.pImage[nPos] != kOrphiAbsoluteMark)
                break;
            nSample = 0;
            continue;
        }
        double dValue = 0.0;
        const BOOL bAbsolute = *p == kOrphiAbsoluteMark;
        if (bAbsolute) {
            if (nPos + kOrphiAbsoluteSize > walk.nLimit)
                return FALSE;
            dValue = GetSignedBE16(p + 1) * walk.dFactor;
            nPos += kOrphiAbsoluteSize;
        } else {
            const int nMagnitude = *p & 0x7F;
            dValue = dPrevious + ((*p & 0x80) != 0 ? -nMagnitude : nMagnitude) * walk.dFactor;
            dPrevious = dValue;
            nPos += 1;
        }
        const CTime time = header.time + CTimeSpan(static_cast<__time64_t>(nSample) * header.nInterval);
        ++nSample;
        CTimeStampData sample;
        if (!MakeEntry0Sample(dValue, time, sample))
            continue;
        if (bAbsolute)
            dPrevious = dValue;
        if (!TakeImageSample(walk, sample))
            return FALSE;
    }
    if (walk.bQueueRefused)
        return FALSE;
    m_nLastError = PARMSRC_OK;
    return TRUE;
}

// FALSE ends the walk: the data files would not take the sample. A full
// queue only marks the walk failed; it goes on to the end.
BOOL COTTOrphiParmSrc::TakeImageSample(OrphiImageWalk& walk, CTimeStampData& sample)
{
    if (!walk.bToStorage) {
        if (sample.GetTime() > walk.lastTime && !walk.pQueue->Push(sample)) {
            m_nLastError = PARMSRC_QUEUE_FULL;
            walk.bQueueRefused = TRUE;
        }
        return TRUE;
    }
    BOOL bStored = FALSE;
    return StoreParm0Sample(walk, sample, bStored);
}

// ---- Reading the device

BOOL COTTOrphiParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                           const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        GetDebugObj().DebugMsgBox("COTTParmSrc::rdDeviceParmLogData() -  Parm list not initialized.");
        return FALSE;
    }
    const CTime lastTime = pFrom != nullptr ? *pFrom : CTime();
    CTime start = lastTime + CTimeSpan(std::max(GetConfig().GetLogInterval(), 0));
    if (GetConfig().GetFirstDataTime() > start)
        start = GetConfig().GetFirstDataTime();
    const CTime now = CTime::GetCurrentTime();
    if (start > now) {
        ReportStartAfterNow("COTTOrphiParmSrc::rdDeviceParmLogData()", start, now);
        return FALSE;
    }
    if (!openCommChannel()) {
        GetLogFile().Log("Fail to open communication channel.");
        return FALSE;
    }
    BOOL bResult = m_pLink->RdF10010Image(GetLogBuffer());
    if (bResult)
        bResult = WalkImageIntoQueue(lastTime) || m_nLastError == PARMSRC_QUEUE_FULL;
    if (bResult) {
        CTimeStampData sample;
        dequeueAllParmSamples(sample);
    }
    closeCommChannel();
    return bResult;
}

BOOL COTTOrphiParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        const char* text = "COTTOrphiParmSrc::rdDeviceParmLogData() - Parm list not initialized.";
        GetDebugObj().DiagLine(text);
        GetLogFile().Log(text);
        return FALSE;
    }
    if (pContext == nullptr)
        return FALSE;
    CTime start = LastStoredTime(pContext->m_pDataStorage) + CTimeSpan(kNextReadGapSec);
    if (GetConfig().GetFirstDataTime() > start)
        start = GetConfig().GetFirstDataTime();
    const CTime now = CTime::GetCurrentTime();
    if (start > now) {
        ReportStartAfterNow("COTTOrphiParmSrc::rdDeviceParmLogData()", start, now);
        return FALSE;
    }
    CString name;
    name.Format("~OOrphiData%d.raw", static_cast<int>(GetDeviceID() & 0xFFFF));
    const CString path = MakeTempFilePath(name);
    std::error_code ec;
    std::filesystem::remove(path.GetString(), ec);
    if (std::filesystem::exists(path.GetString(), ec)) {
        GetDebugObj().DiagLine(CString("Unable to remove file: ") + path);
        return FALSE;
    }

    CStatusWndScope scope(*this, pContext->m_pStatusWnd);
    if (!OpenChannelWithRetry("COTTOrphiParmSrc::rdDeviceParmLogData() - Fail to open communication channel."))
        return FALSE;
    BOOL bResult = m_pLink->RdF10010Image(GetLogBuffer());
    if (bResult) {
        bResult = WalkImageIntoStorage(pContext->m_pDataStorage, pContext->m_pszProject, pContext->m_pDataSrc);
        if (m_nLastError == PARMSRC_NO_NEW_DATA)
            SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
    }
    CDWordArray scratch;
    if (rdDevConfig() && rdDevParmList(scratch))
        AddCurrentReading();
    closeCommChannel();
    return bResult;
}
