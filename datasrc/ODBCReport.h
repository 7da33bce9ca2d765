#pragma once
// How the database layer tells about its progress and failures: texts go to
// the diagnostic output as lines; refused statements and failed opens also
// reach the log file through LogDBException.

#include "core/CDebugObj.h"
#include "platform/afx/CString.h"

class CDBException;
class CException;

template <class... Args>
void ReportODBC(const char* format, const Args&... args)
{
    CString text;
    if constexpr (sizeof...(Args) == 0)
        text = format;
    else
        text.Format(format, args...);
    GetDebugObj().DiagLine(text);
}

// Reports the statement that failed with an exception other than a
// database refusal, and the exception's text.
void ReportFailedStatement(const CString& statement, const CException* e);

// Reports "Ecode=%d;strError='%s'" and "   strStateNativeOrigin='%s'" with
// the exception's return code, error text and diagnostic state, and writes
// the same lines to the log file. The caller deletes the exception.
void LogDBException(const CDBException* e);
