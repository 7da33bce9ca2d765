#include "platform/db/OdbcDiagnostics.h"

#include "platform/db/CDBException.h"

#include "platform/db/OdbcApi.h"

namespace {

// A message longer than this is read again with a buffer of its length.
constexpr SQLSMALLINT kMessageBufferSize = 1024;

bool ReadOneRecord(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT recNumber, OdbcDiagRecord& record)
{
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    std::vector<SQLCHAR> message(kMessageBufferSize);
    SQLSMALLINT messageLength = 0;
    SQLRETURN rc = SQLGetDiagRec(handleType, handle, recNumber, state, &record.m_native, message.data(),
                                 static_cast<SQLSMALLINT>(message.size()), &messageLength);
    if (rc == SQL_SUCCESS_WITH_INFO && messageLength >= static_cast<SQLSMALLINT>(message.size())) {
        message.resize(static_cast<size_t>(messageLength) + 1);
        rc = SQLGetDiagRec(handleType, handle, recNumber, state, &record.m_native, message.data(),
                           static_cast<SQLSMALLINT>(message.size()), &messageLength);
    }
    if (!SQL_SUCCEEDED(rc))
        return false;
    record.m_state = reinterpret_cast<const char*>(state);
    record.m_message.assign(reinterpret_cast<const char*>(message.data()),
                            std::min(static_cast<size_t>(messageLength), message.size() - 1));
    return true;
}

} // namespace

std::vector<OdbcDiagRecord> ReadOdbcDiagRecords(SQLSMALLINT handleType, SQLHANDLE handle)
{
    std::vector<OdbcDiagRecord> records;
    if (handle == SQL_NULL_HANDLE)
        return records;
    for (SQLSMALLINT recNumber = 1;; ++recNumber) {
        OdbcDiagRecord record;
        if (!ReadOneRecord(handleType, handle, recNumber, record))
            break;
        records.push_back(std::move(record));
    }
    return records;
}

OdbcMessageParts SplitOdbcMessage(const std::string& message)
{
    size_t end = 0;
    while (end < message.size() && message[end] == '[') {
        const size_t close = message.find(']', end);
        if (close == std::string::npos)
            break;
        end = close + 1;
    }
    return {message.substr(0, end), message.substr(end)};
}

CDBException* NewDBException(short nRetCode, const std::vector<OdbcDiagRecord>& records)
{
    auto* pException = new CDBException(nRetCode);
    if (!records.empty())
        pException->m_strSQLState = records.front().m_state.c_str();
    for (const OdbcDiagRecord& record : records) {
        const OdbcMessageParts parts = SplitOdbcMessage(record.m_message);
        pException->m_strError += CString(parts.m_text) + "\n";
        CString line;
        line.Format("State:%s,Native:%ld,Origin:%s\n", record.m_state.c_str(), static_cast<long>(record.m_native),
                    parts.m_origin.c_str());
        pException->m_strStateNativeOrigin += line;
    }
    return pException;
}

CDBException* NewDBException(const CString& message)
{
    auto* pException = new CDBException(SQL_ERROR);
    pException->m_strError = message + "\n";
    return pException;
}
