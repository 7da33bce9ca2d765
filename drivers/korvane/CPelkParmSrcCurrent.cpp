// The Pelk logger's current values and parameter list: stand-ins that keep
// the logger family's behaviour until the logger's own take their place.

#include "drivers/korvane/CPelkParmSrc.h"

BOOL CPelkParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    return CKorvaneParmSrc::detectDeviceParmList(nids, pContext);
}

BOOL CPelkParmSrc::rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/, int /*nArg4*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::PollNLogDevData(CInterogateDevContext* /*pContext*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::AcquireRTData(CTime /*time*/, int /*nArg*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::addParmToExistingDataSrc(DWORD /*dwNID*/, int /*nPosition*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::insertSensorConfig(C420maConfig* /*pEntry*/, int /*nPosition*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::insertSensorParmNID(C420maConfig* /*pEntry*/, int /*nPosition*/, DWORD /*dwNID*/)
{
    return FALSE;
}

BOOL CPelkParmSrc::rdDeviceParmValues(CDWordArray& values)
{
    return CKorvaneParmSrc::rdDeviceParmValues(values);
}

BOOL CPelkParmSrc::listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext)
{
    return CKorvaneParmSrc::listDeviceParms(nids, pContext);
}
