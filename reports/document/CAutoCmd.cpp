#include "reports/document/CAutoCmd.h"

#include "platform/afx/StateChangeCount.h"

CAutoCmd::CAutoCmd(int nCmdType, int nDelaySec, CTime now) : m_nCmdType(nCmdType)
{
    // A queued command is never stored: arming it changes nothing a file holds.
    const CQuietStateChanges quiet;
    SetSchedule(kKindDelay, nDelaySec);
    CalcNextTimeAt(now, 0);
}
