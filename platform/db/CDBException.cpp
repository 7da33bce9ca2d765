#include "platform/db/CDBException.h"

IMPLEMENT_DYNAMIC(CDBException, CException)

BOOL CDBException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyMessage(m_strError, lpszError, nMaxError, pnHelpContext);
}
