#include "platform/db/OdbcParamBinding.h"

#include "platform/db/OdbcApi.h"

#include <algorithm>

namespace {

// The declared size of a text value: its length, at least 1, because
// drivers refuse a column size of 0 for character types.
SQLULEN TextColumnSize(const std::string& text)
{
    return std::max<SQLULEN>(text.size(), 1);
}

} // namespace

SQLRETURN COdbcParamBinding::Bind(SQLHSTMT hstmt, const std::vector<CDBParam>& params)
{
    m_slots.clear();
    for (size_t i = 0; i < params.size(); ++i) {
        Slot& slot = m_slots.emplace_back();
        const SQLRETURN rc = BindOne(hstmt, static_cast<SQLUSMALLINT>(i + 1), params[i], slot);
        if (!SQL_SUCCEEDED(rc))
            return rc;
    }
    return SQL_SUCCESS;
}

SQLRETURN COdbcParamBinding::BindOne(SQLHSTMT hstmt, SQLUSMALLINT number, const CDBParam& param, Slot& slot)
{
    switch (param.GetKind()) {
    case CDBParam::Kind::Null:
        slot.m_indicator = SQL_NULL_DATA;
        return SQLBindParameter(hstmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0,
                                &slot.m_indicator);
    case CDBParam::Kind::Long:
        slot.m_long = param.GetLong();
        return SQLBindParameter(hstmt, number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &slot.m_long, 0,
                                nullptr);
    case CDBParam::Kind::Double:
        slot.m_double = param.GetDouble();
        return SQLBindParameter(hstmt, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &slot.m_double, 0,
                                nullptr);
    case CDBParam::Kind::Text:
    case CDBParam::Kind::TimeText:
    case CDBParam::Kind::NumberText: {
        slot.m_text = param.GetText().GetStdString();
        slot.m_indicator = static_cast<SQLLEN>(slot.m_text.size());
        // A time goes as text declared as a timestamp: the database converts
        // it as it would convert the same text written as a literal.
        // A number goes as text declared as a double, likewise.
        SQLSMALLINT sqlType = SQL_VARCHAR;
        if (param.GetKind() == CDBParam::Kind::TimeText)
            sqlType = SQL_TYPE_TIMESTAMP;
        else if (param.GetKind() == CDBParam::Kind::NumberText)
            sqlType = SQL_DOUBLE;
        return SQLBindParameter(hstmt, number, SQL_PARAM_INPUT, SQL_C_CHAR, sqlType, TextColumnSize(slot.m_text), 0,
                                slot.m_text.data(), static_cast<SQLLEN>(slot.m_text.size() + 1), &slot.m_indicator);
    }
    }
    return SQL_ERROR;
}
