#include "drivers/korvane/CBaseParmSrc.h"

// The Modbus request of a sample set; the frame is not built yet, so no
// frame is ever started.

BOOL CBaseParmSrc::buildModbusFrameHeader(BYTE* /*pBuffer*/, CTime /*time*/, int /*nParmCount*/)
{
    return FALSE;
}

BOOL CBaseParmSrc::appendModbusValue(BYTE* /*pBuffer*/, float /*fValue*/)
{
    return FALSE;
}

BOOL CBaseParmSrc::finishModbusFrame(BYTE* /*pBuffer*/)
{
    return FALSE;
}

BOOL CBaseParmSrc::sendModbusFrame(BYTE* /*pBuffer*/)
{
    return FALSE;
}
