#pragma once
// The diagnostic records an ODBC handle keeps after a call, and the
// CDBException made of them. Internal to the database classes.

#include "platform/db/OdbcApi.h"

#include <string>
#include <vector>

class CDBException;
class CString;

struct OdbcDiagRecord {
    std::string m_state;
    SQLINTEGER m_native = 0;
    // The message as the driver manager gives it, origin included.
    std::string m_message;
};

// Every diagnostic record of the handle, in order; none for a null handle.
std::vector<OdbcDiagRecord> ReadOdbcDiagRecords(SQLSMALLINT handleType, SQLHANDLE handle);

// The bracketed prefix that names who raised the message, such as
// "[unixODBC][Driver Manager]", and the text after it.
struct OdbcMessageParts {
    std::string m_origin;
    std::string m_text;
};
OdbcMessageParts SplitOdbcMessage(const std::string& message);

// A heap exception with one line of error text and one state line per record.
CDBException* NewDBException(short nRetCode, const std::vector<OdbcDiagRecord>& records);
// A heap exception for a misuse the driver never saw (no state).
CDBException* NewDBException(const CString& message);
