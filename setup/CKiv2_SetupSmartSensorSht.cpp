#include "setup/CKiv2_SetupSmartSensorSht.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "model/CKiv_DevLibNode.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupSmartSensorSht, CKiv2_SetupParmSelSht)

BOOL SetSensorRelayConnection(CCommOption* pChain, const CKiv_DevLibNode* pWork)
{
    if (pWork == nullptr || pChain == nullptr)
        return 0;
    const int nHops = pChain->GetConnectionCount();
    if (nHops == 1)
        pChain->AddConnection(new CCommConnection);
    else if (nHops != 2)
        return 0;
    CCommConnection* pFirst = pChain->GetConnection(0);
    CCommConnection* pRoute = pChain->GetConnection(1);
    pRoute->SetType(CONN_PELK_ROUTE);
    pRoute->SetPortNo(pFirst->GetPortNo());
    pRoute->SetPortParam(pWork->GetDevAddr());
    CString route;
    route.Format("%d %d %d %d %d", pRoute->GetPortNo(), pRoute->GetLoggerPort(), 0, 0, 0);
    pRoute->SetNumber(route);
    pFirst->SetType(GetRelayConnType(pFirst->GetType()));
    return 1;
}
