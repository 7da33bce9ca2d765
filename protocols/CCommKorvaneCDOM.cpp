#include "protocols/CCommKorvaneCDOM.h"

#include "drivers/korvane/smartsensors/CKorvaneCDOMParmSrc.h"

#include "comm/CCommTimingTable.h"
#include "core/CDebugObj.h"

#include <chrono>
#include <thread>

IMPLEMENT_DYNCREATE(CCommKorvaneCDOM, CCommKorvane)

namespace {

// The timing table has no row of its own for the CDOM sensor; it shares
// the index of the Panametrics flow meter.
constexpr int kCDOMTimingDevice = TIMING_DEV_PANA_DF868;
constexpr int kCDOMTimingMerge = 1;

// The sensor needs time to print a line; the wait holds the thread without
// dispatching messages, so nothing else reaches the port meanwhile.
void CDOMHoldThread(DWORD nMs)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(nMs));
}

} // namespace

CCommKorvaneCDOM::CCommKorvaneCDOM(void* pOwner) : CKorvaneCDOMLink(pOwner) {}

CCommKorvaneCDOM::~CCommKorvaneCDOM() = default;

void CCommKorvaneCDOM::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(kCDOMTimingDevice, kCDOMTimingMerge);
}

BOOL CCommKorvaneCDOM::ReadOneLine(CString& line, DWORD nWaitMs)
{
    const char* text = getLine(nWaitMs, TRUE);
    if (text == nullptr)
        return FALSE;
    // A line cut off by the time-out stays in the line buffer: the next
    // read gives it whole, never its tail as a line of its own.
    line = text;
    if (GetLineLength() == 0)
        line += "\r";
    return TRUE;
}

BOOL CCommKorvaneCDOM::ReadValueLine(CString& line, const CKorvaneCDOMConfig& /*config*/)
{
    line.Empty();
    ResetLine(); // nothing of an earlier conversation
    const DWORD nWaitMs = static_cast<DWORD>(GetTimingValue(CCommTiming::LONG_TIMEOUT_2));
    CDOMHoldThread(nWaitMs);
    CString first;
    if (!ReadOneLine(first, nWaitMs))
        return FALSE;
    CDOMHoldThread(nWaitMs);
    return ReadOneLine(line, nWaitMs);
}

BOOL CCommKorvaneCDOM::RdCDOMData(std::vector<float>& values)
{
    values.clear();
    CString line;
    if (!ReadValueLine(line, CKorvaneCDOMConfig()))
        return FALSE;
    return ParseCDOMValueLine(line, values) && !values.empty() ? TRUE : FALSE;
}

std::unique_ptr<CKorvaneCDOMLink> MakeCommKorvaneCDOM()
{
    return std::make_unique<CCommKorvaneCDOM>();
}
