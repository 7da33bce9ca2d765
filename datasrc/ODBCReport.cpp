#include "datasrc/ODBCReport.h"

#include "core/CLogFile.h"
#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"

void ReportFailedStatement(const CString& statement, const CException* e)
{
    char reason[256] = "";
    if (e != nullptr)
        e->GetErrorMessage(reason, sizeof reason);
    ReportODBC("Fail executing SQL statement '%s': %s", statement, reason);
}

void LogDBException(const CDBException* e)
{
    if (e == nullptr)
        return;
    CString error;
    error.Format("Ecode=%d;strError='%s'", static_cast<int>(e->m_nRetCode), e->m_strError);
    CString state;
    state.Format("   strStateNativeOrigin='%s'", e->m_strStateNativeOrigin);
    GetDebugObj().DiagLine(error);
    GetDebugObj().DiagLine(state);
    GetLogFile().Log(error);
    GetLogFile().Log(state);
}
