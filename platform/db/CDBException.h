#pragma once
// The error a database connection raises when the driver refuses a call:
// the ODBC return code, the driver's message text and its state, native
// error code and origin. Thrown as a heap pointer like every exception of
// the class library; the handler calls Delete().

#include "platform/afx/CException.h"
#include "platform/afx/CString.h"

class CDBException : public CException {
    DECLARE_DYNAMIC(CDBException)
public:
    explicit CDBException(short nRetCode = 0) : m_nRetCode(nRetCode) {}

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;

    // The ODBC return code of the failed call (-1 for an error).
    short m_nRetCode;
    // Every diagnostic record's message, one line each.
    CString m_strError;
    // "State:%s,Native:%ld,Origin:%s" for each diagnostic record.
    CString m_strStateNativeOrigin;
    // The five-character SQLSTATE of the first diagnostic record, the one
    // that says why the call failed; empty when the driver gave none.
    CString m_strSQLState;
};
