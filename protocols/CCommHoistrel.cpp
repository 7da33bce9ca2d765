#include "protocols/CCommHoistrel.h"

#include "core/ByteOrder.h"
#include "drivers/base/CAcqStatusServices.h"

#include "comm/CCommTimingTable.h"
#include "comm/CHoistrelModbus.h"
#include "comm/CProgressDisplay.h"
#include "core/CBaseFile.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CFile.h"

#include <ctime>
#include <filesystem>

namespace {

constexpr int kHoistrelTimingDevice = TIMING_DEV_SONDE;
constexpr int kHoistrelTimingMaximum = 1;
// Two failures in a row end the upload; a good block restores the budget.
constexpr int kHoistrelRetryBudget = 2;
// The winch's controller needs this long before it takes a request again
// after a failed one.
constexpr DWORD kHoistrelRetryPauseMs = 1713;
// Blocks older than the last one taken, beyond which an upload that makes
// no progress stops.
constexpr int kHoistrelMaxOutOfOrder = 60;
// Passes in a row that wrote nothing, beyond which the upload stops: a
// winch that gives the same block again and again never runs out.
constexpr int kHoistrelMaxIdlePasses = 60;
constexpr int kHoistrelTimeSize = 4;
constexpr int kHoistrelValueSize = 4;
constexpr int kHoistrelProgressLine = 1;

// The winch stamps its wall clock as if it were UTC: the same calendar
// fields as a local time. FALSE for a stamp that is no date.
BOOL HoistrelStampToLocal(LONG nStamp, CTime& local)
{
    if (nStamp < 0)
        return FALSE;
    const std::time_t stamp = nStamp;
    std::tm fields{};
    if (gmtime_r(&stamp, &fields) == nullptr)
        return FALSE;
    local = CTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                  fields.tm_sec, -1);
    return local.GetTime() != -1 ? TRUE : FALSE;
}

} // namespace

struct CCommHoistrel::UploadState {
    CHoistrelModbus reg;
    CBaseFile file;
    CTime startTime;
    int nRecordSize = 0;
    int nBudget = kHoistrelRetryBudget;
    int nTotal = 0;
    LONG nLastTime = 0;
    int nOutOfOrder = 0;
    int nIdlePasses = 0;
    BOOL bNoMoreData = FALSE;
};

CCommHoistrel::CCommHoistrel(void* pOwner) : CHoistrelLink(pOwner) {}

CCommHoistrel::~CCommHoistrel() = default;

void CCommHoistrel::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(kHoistrelTimingDevice, kHoistrelTimingMaximum);
}

int CCommHoistrel::UploadRecords(CHoistrelUploadArgs args)
{
    BOOL bNoMoreData = FALSE;
    return RunUpload(args, bNoMoreData);
}

int CCommHoistrel::RunUpload(CHoistrelUploadArgs args, BOOL& bNoMoreData)
{
    // A record is at least its time: a negative value count is no layout.
    if (args.nValuesPerRecord < 0)
        return 0;
    UploadState state;
    state.file.SetFileName(args.fileName);
    if (!state.file.OpenFile(CBaseFile::OpenWrite, FALSE))
        return 0;
    state.reg.SetLink(this, args.nAddress, args.nMode);
    state.startTime = args.startTime;
    state.nRecordSize = kHoistrelValueSize * args.nValuesPerRecord + kHoistrelTimeSize;
    while (state.nBudget > 0 && !IsUserCancelled() && !IsUserStopped()) {
        if (!UploadPass(state))
            break;
    }
    state.file.Close();
    bNoMoreData = state.bNoMoreData;
    return state.nTotal;
}

BOOL CCommHoistrel::UploadPass(UploadState& state)
{
    int code = state.reg.SetUploadTime(state.startTime);
    if (code != 0) {
        RetryAfter(state, "Fail setting upload time. iEcode = %d.  Retrying...", code);
        return TRUE;
    }
    BYTE block[CHoistrelModbus::MinBlockBufferSize] = {};
    code = state.reg.ReadBlock(block);
    if (code == -9 && state.reg.GetExceptionCode() == CHoistrelModbus::NoMoreDataException) {
        GetDebugObj().DiagLine("No more data.");
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        state.bNoMoreData = TRUE;
        return FALSE;
    }
    if (code != 0) {
        RetryAfter(state, "Fail reading data. iEcode = %d.  Retrying...", code);
        return TRUE;
    }
    state.nBudget = kHoistrelRetryBudget;
    return TakeBlock(state, block);
}

void CCommHoistrel::RetryAfter(UploadState& state, const char* format, int nCode)
{
    if (!IsUserCancelled() && !IsUserStopped() && state.nBudget > 1) {
        CString text;
        text.Format(format, nCode);
        GetDebugObj().DiagLine(text);
    }
    SleepWithMessages(kHoistrelRetryPauseMs);
    --state.nBudget;
}

BOOL CCommHoistrel::TakeBlock(UploadState& state, const BYTE* pBlock)
{
    const int nCount = GetLE16(pBlock);
    const int nSize = GetLE16(pBlock + 2);
    if (nSize % state.nRecordSize != 0) {
        if (state.nTotal == 0)
            state.nTotal = -1;
        GetDebugObj().DiagLine("Buffer size does not match.");
        return FALSE;
    }
    const int nBefore = state.nTotal;
    const LONG nFirst = GetSignedLE32(pBlock + CHoistrelModbus::BlockHeadSize);
    CTime firstTime;
    if (!HoistrelStampToLocal(nFirst, firstTime)) {
        // A record time that is no date: the block is dropped.
    } else if (nFirst > state.nLastTime) {
        state.startTime = firstTime;
        ShowStartTime(state.startTime);
        if (!WriteBlock(state, pBlock, CHoistrelModbus::BlockHeadSize + nSize))
            return FALSE;
        state.nTotal += nCount;
        state.nLastTime = nFirst;
    } else if (nFirst == state.nLastTime) {
        GetDebugObj().DiagLine("Duplicate sample.");
    } else {
        GetDebugObj().DiagLine("Sample out of order.");
        state.startTime += CTimeSpan(1);
        ++state.nOutOfOrder;
    }
    state.startTime += CTimeSpan(1);
    if (state.nTotal != nBefore) {
        state.nIdlePasses = 0;
        return TRUE;
    }
    if (state.nOutOfOrder > kHoistrelMaxOutOfOrder)
        return FALSE;
    if (++state.nIdlePasses > kHoistrelMaxIdlePasses) {
        GetDebugObj().DiagLine("The winch gives no newer records.");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommHoistrel::WriteBlock(UploadState& state, const BYTE* pBlock, int nBytes)
{
    try {
        state.file.Write(pBlock, static_cast<UINT>(nBytes));
        return TRUE;
    } catch (CFileException* e) {
        e->Delete();
        GetDebugObj().DiagLine("Fail writing the upload file.");
        return FALSE;
    }
}

void CCommHoistrel::ShowStartTime(const CTime& time)
{
    CProgressDisplay* pWnd = GetStatusWnd();
    if (pWnd != nullptr)
        pWnd->SetMsg(kHoistrelProgressLine, time.Format("%x %X\n"));
}

BOOL CCommHoistrel::UploadLogData(LPCTSTR rawPath, CTime from, DWORD dwDevAddr, int nArg, int nParmCount)
{
    CHoistrelUploadArgs args;
    args.fileName = rawPath;
    args.startTime = from;
    args.nAddress = static_cast<int>(dwDevAddr);
    args.nMode = nArg;
    args.nValuesPerRecord = nParmCount;
    BOOL bNoMoreData = FALSE;
    const int nRecords = RunUpload(args, bNoMoreData);
    if (nRecords > 0 || (nRecords == 0 && bNoMoreData))
        return TRUE;
    // An empty file would read as a clean upload with nothing new: the
    // failure must show as one.
    std::error_code ec;
    std::filesystem::remove(rawPath, ec);
    return FALSE;
}

std::unique_ptr<CHoistrelLink> MakeCommHoistrel()
{
    return std::make_unique<CCommHoistrel>();
}
