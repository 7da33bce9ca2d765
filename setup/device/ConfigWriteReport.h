#pragma once
// The message after a configuration write that the device did not take
// whole: "The following operation(s) was/were not successfull:" and the
// operations still undone, each after a blank, joined by "," and ended by
// ".". The interval counts when the written configuration's log interval is
// not the device's; each ticked request counts while its bit is still set.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CKorvaneConfig;

struct CConfigRequestTicks {
    BOOL bErase = FALSE;
    BOOL bSetClock = FALSE;
    BOOL bResetRain = FALSE;
};

CString DescribeUndoneConfigWrite(const CKorvaneConfig& written, const CKorvaneConfig* pDevice,
                                  const CConfigRequestTicks& ticks);

// Unticks each request whose bit the driver cleared (it was carried out).
void UntickDoneRequests(const CKorvaneConfig& written, CConfigRequestTicks& ticks);
