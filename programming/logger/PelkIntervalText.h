#pragma once
// Sample and log intervals as the logging page shows and reads them: 1 to
// 59 seconds as "30 sec", anything else as whole minutes; typed text with
// "sec" after its number is seconds, a bare number minutes.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

namespace pelkinterval {

CString FormatText(long nSeconds);
long ParseText(const CString& text);

} // namespace pelkinterval
