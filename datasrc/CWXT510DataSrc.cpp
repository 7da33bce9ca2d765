#include "datasrc/CWXT510DataSrc.h"

#include "model/CCreateDevContext.h"
#include "model/CWXT510Config.h"

IMPLEMENT_SERIAL(CWXT510DataSrc, CBaseDataSrc, 1)

void CWXT510DataSrc::setLogInterval(int nSeconds)
{
    CBaseDataSrc::setLogInterval(nSeconds);
    if (auto* pConfig = DYNAMIC_DOWNCAST(CWXT510Config, GetDevConfig()))
        pConfig->m_nLogInterval = GetLogInterval();
}

BOOL CWXT510DataSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!CBaseDataSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    if (pContext != nullptr)
        setLogInterval(pContext->m_nIntervalSec);
    return TRUE;
}
