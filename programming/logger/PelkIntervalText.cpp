#include "programming/logger/PelkIntervalText.h"

#include <cstdlib>

namespace pelkinterval {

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

} // namespace pelkinterval
