#include "services/SendSMSHttpRequest.h"

#include "platform/afx/CString.h"

BOOL SendSMSHttpRequest(LPCTSTR, LPCTSTR)
{
    return FALSE;
}

BOOL InternetConnectIfAutodial()
{
    return TRUE;
}

BOOL InternetHangupIfAutodial()
{
    return TRUE;
}

BOOL ReadSMSGatewayReply(const CString&)
{
    return FALSE;
}
