// Programming the Pelk logger and synchronising its clock: stand-ins that
// refuse until the logger's own programming takes their place.

#include "drivers/korvane/CPelkParmSrc.h"

BOOL CPelkParmSrc::wrDevConfig(CWrDevConfigContext* /*pContext*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::programAttachedSensors(CWrDevConfigContext* /*pContext*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::ackAlertCondition()
{
    return FALSE;
}

BOOL CPelkParmSrc::PollDevice()
{
    return CKorvaneParmSrc::PollDevice();
}

BOOL CPelkParmSrc::ProgramPelk(CCreateDevContext* /*pContext*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::applyLoggerConfig(CKorvaneConfig& /*newConfig*/, CProgressDisplay* /*pWnd*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::setupAlarms(CKorvaneConfig& /*newConfig*/, CProgressDisplay* /*pWnd*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::pulsePelkDIO(int /*nOutput*/, int /*nWidthMs*/, CCommOrra* /*pOpenLink*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::setClearPelkDIOPersist(int /*nOutput*/, BOOL /*bSet*/, CCommOrra* /*pOpenLink*/)
{
    return FALSE;
}
