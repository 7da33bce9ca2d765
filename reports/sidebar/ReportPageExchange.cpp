#include "reports/sidebar/ReportPageExchange.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

#include <cmath>

void DDX_FiniteReal(CDataExchange* pDX, int nIDC, double& value)
{
    double read = value;
    DDX_Text(pDX, nIDC, read);
    if (pDX->m_bSaveAndValidate && !std::isfinite(read)) {
        AfxMessageBox(AfxDataExchangePrompt(AFX_IDP_PARSE_REAL), MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    value = read;
}
