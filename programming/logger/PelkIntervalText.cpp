#include "programming/logger/PelkIntervalText.h"

#include "platform/ui/AfxMessageBox.h"

#include <cstdlib>

namespace pelkinterval {

namespace {

constexpr long kMinIntervalSec = 10;

} // namespace

CString FormatText(long nSeconds)
{
    CString text;
    if (nSeconds >= 1 && nSeconds <= 59)
        text.Format("%ld sec", nSeconds);
    else
        text.Format("%d", static_cast<int>(nSeconds / 60));
    return text;
}

long ParseText(const CString& text)
{
    CString value = text;
    value.MakeLower();
    value.Trim();
    const int nSec = value.Find("sec");
    if (nSec > 0)
        return std::atol(value.Left(nSec).GetString());
    return std::atol(value.GetString()) * 60;
}

BOOL Validate(long nSampleSec, long nLogSec)
{
    const char* refusal = nullptr;
    if (nSampleSec != 0 && (nLogSec < nSampleSec || nLogSec % nSampleSec != 0))
        refusal = "Log interval must be multiple of sample interval.";
    else if ((nSampleSec != 0 && nSampleSec < kMinIntervalSec) || (nLogSec != 0 && nLogSec < kMinIntervalSec))
        refusal = "Log and sample interval must be greater than 10 seconds.";
    else if ((nSampleSec == 0) != (nLogSec == 0))
        refusal = "Both log and sample intervals must be 0.";
    if (refusal == nullptr)
        return TRUE;
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

} // namespace pelkinterval
