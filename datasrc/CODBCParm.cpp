#include "datasrc/CODBCParm.h"

#include "datasrc/CODBCCatalogSets.h"
#include "datasrc/CODBCObj.h"
#include "datasrc/ODBCReport.h"

#include "platform/db/CDatabase.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// SQL data type codes of the holder table.
enum SQLTypeCode : int {
    kChar = 1,
    kNumeric = 2,
    kDecimal = 3,
    kInteger = 4,
    kSmallInt = 5,
    kFloat = 6,
    kReal = 7,
    kDouble = 8,
    kDate = 9,
    kTime = 10,
    kTimestamp = 11,
    kVarChar = 12,
    kLongVarChar = -1,
    kBinary = -2,
    kVarBinary = -3,
    kLongVarBinary = -4,
    kTinyInt = -6,
    kBit = -7,
};

// A whole number: the text holds it and nothing else.
BOOL ParseLong(const CString& text, long& value)
{
    const char* begin = text;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(begin, &end, 10);
    return end != begin && *end == '\0' && errno == 0;
}

BOOL ParseDouble(const CString& text, double& value)
{
    const char* begin = text;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(begin, &end);
    return end != begin && *end == '\0' && errno == 0;
}

} // namespace

CODBCFieldValue::Kind CODBCFieldValue::KindOfSQLType(int nSQLType)
{
    switch (nSQLType) {
    case kChar:
    case kNumeric:
    case kDecimal:
    case kVarChar:
        return Kind::Text;
    case kInteger:
        return Kind::Long;
    case kSmallInt:
        return Kind::Int;
    case kFloat:
    case kDouble:
        return Kind::Double;
    case kReal:
        return Kind::Float;
    case kDate:
    case kTime:
    case kTimestamp:
        return Kind::Time;
    case kBit:
        return Kind::Bool;
    case kTinyInt:
        return Kind::Byte;
    case kLongVarChar:
    case kLongVarBinary:
        return Kind::LongBinary;
    case kBinary:
    case kVarBinary:
        return Kind::Binary;
    default:
        return Kind::None;
    }
}

void CODBCFieldValue::Clear()
{
    m_strValue.Empty();
    m_lValue = 0;
    m_nValue = 0;
    m_dValue = 0;
    m_fValue = 0;
    m_timeValue = CTime();
    m_bValue = FALSE;
    m_byValue = 0;
    m_longBinary.m_data.clear();
    m_longBinary.m_dwDataLength = 0;
    m_bytes.RemoveAll();
}

BOOL CODBCFieldValue::Exchange(const CString& stored, BOOL bNull, BOOL& bCut)
{
    bCut = FALSE;
    Clear();
    m_bNull = TRUE;
    if (bNull || m_kind == Kind::None)
        return TRUE;
    BOOL bTaken = TRUE;
    long lValue = 0;
    double dValue = 0;
    switch (m_kind) {
    case Kind::Text:
        bCut = stored.GetLength() > CODBCParm::kMaxTextLength;
        m_strValue = stored.Left(CODBCParm::kMaxTextLength);
        break;
    case Kind::Long:
        bTaken = ParseLong(stored, m_lValue);
        break;
    case Kind::Int:
        bTaken = ParseLong(stored, lValue) && lValue >= INT32_MIN && lValue <= INT32_MAX;
        m_nValue = static_cast<int>(lValue);
        break;
    case Kind::Double:
        bTaken = ParseDouble(stored, m_dValue);
        break;
    case Kind::Float:
        bTaken = ParseDouble(stored, dValue) && std::isfinite(static_cast<float>(dValue));
        m_fValue = static_cast<float>(dValue);
        break;
    case Kind::Time:
        bTaken = ExchangeTime(stored);
        break;
    case Kind::Bool: {
        CString lower = stored;
        lower.MakeLower();
        bTaken = lower == "1" || lower == "0" || lower == "t" || lower == "f" || lower == "true" || lower == "false";
        m_bValue = lower == "1" || lower == "t" || lower == "true";
        break;
    }
    case Kind::Byte:
        bTaken = ParseLong(stored, lValue) && lValue >= 0 && lValue <= 255;
        m_byValue = static_cast<BYTE>(lValue);
        break;
    case Kind::LongBinary: {
        const auto* p = reinterpret_cast<const BYTE*>(static_cast<LPCTSTR>(stored));
        m_longBinary.m_data.assign(p, p + stored.GetLength());
        m_longBinary.m_dwDataLength = m_longBinary.m_data.size();
        break;
    }
    case Kind::Binary: {
        const int nLength = std::min(stored.GetLength(), CODBCParm::kMaxTextLength);
        bCut = stored.GetLength() > nLength;
        m_bytes.SetSize(nLength);
        for (int i = 0; i < nLength; ++i)
            m_bytes[i] = static_cast<BYTE>(stored[i]);
        break;
    }
    case Kind::None:
        break;
    }
    if (!bTaken) {
        Clear();
        return FALSE;
    }
    m_bNull = FALSE;
    return TRUE;
}

// "YYYY-MM-DD[ HH:MM:SS[.fraction]]" or "HH:MM:SS" (a time of day alone is
// put on 2 January 1970, the first day every time zone can show).
BOOL CODBCFieldValue::ExchangeTime(const CString& stored)
{
    int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMin = 0, nSec = 0;
    int nUsed = 0;
    const char* text = stored;
    if (std::sscanf(text, "%4d-%2d-%2d%n", &nYear, &nMonth, &nDay, &nUsed) == 3) {
        text += nUsed;
        if (*text == ' ' || *text == 'T') {
            if (std::sscanf(text + 1, "%2d:%2d:%2d%n", &nHour, &nMin, &nSec, &nUsed) != 3)
                return FALSE;
            text += 1 + nUsed;
        }
    } else if (std::sscanf(text, "%2d:%2d:%2d%n", &nHour, &nMin, &nSec, &nUsed) == 3) {
        nYear = 1970;
        nMonth = 1;
        nDay = 2;
        text += nUsed;
    } else {
        return FALSE;
    }
    if (*text == '.') { // fractions of a second are below CTime's resolution
        ++text;
        while (*text >= '0' && *text <= '9')
            ++text;
    }
    const BOOL bInRange = nMonth >= 1 && nMonth <= 12 && nDay >= 1 && nDay <= 31 && nHour <= 23 && nMin <= 59 &&
                          nSec <= 60;
    if (*text != '\0' || !bInRange)
        return FALSE;
    m_timeValue = CTime(nYear, nMonth, nDay, nHour, nMin, nSec);
    return m_timeValue.GetTime() != -1;
}

CString CODBCFieldValue::Format() const
{
    CString text;
    if (m_bNull)
        return text;
    switch (m_kind) {
    case Kind::Text:
        return m_strValue;
    case Kind::Long:
        text.Format("%ld", m_lValue);
        break;
    case Kind::Int:
        text.Format("%d", m_nValue);
        break;
    case Kind::Double:
        text.Format("%.15g", m_dValue);
        break;
    case Kind::Float:
        text.Format("%.7g", static_cast<double>(m_fValue));
        break;
    case Kind::Time:
        return m_timeValue.Format("%Y-%m-%d %H:%M:%S");
    case Kind::Bool:
        return m_bValue ? "1" : "0";
    case Kind::Byte:
        text.Format("%d", static_cast<int>(m_byValue));
        break;
    case Kind::LongBinary:
        return CString(std::string(m_longBinary.m_data.begin(), m_longBinary.m_data.end()));
    case Kind::Binary:
        for (int i = 0; i < m_bytes.GetSize(); ++i)
            text.AppendFormat("%02x", static_cast<int>(m_bytes[i]));
        break;
    case Kind::None:
        break;
    }
    return text;
}

CODBCParm::CODBCParm(CDatabase* pDatabase) : CRecordset(pDatabase) {}

CODBCParm::~CODBCParm()
{
    // The holders go before the record set that fills them.
    Close();
    UnbindAll();
}

void CODBCParm::UnbindAll()
{
    m_strFieldNames.RemoveAll();
    m_pValues.RemoveAll();
    m_values.clear();
    m_columnNames.clear();
    m_cutReported.clear();
}

BOOL CODBCParm::BindColumns(CODBCColumn& columns)
{
    UnbindAll();
    const long nColumns = columns.IsOpen() ? columns.GetRecordCount() : 0;
    if (nColumns > kMaxFields) {
        ReportODBC("Table '%s' has %d columns; at most %d can be read.", m_strTable, static_cast<int>(nColumns),
                   kMaxFields);
        return FALSE;
    }
    if (nColumns == 0) {
        ReportODBC("Table '%s' has no columns.", m_strTable);
        return FALSE;
    }
    int nField = 0;
    for (columns.MoveFirst(); !columns.IsEOF(); columns.MoveNext(), ++nField) {
        const CString name = BracketName(columns.m_strColumnName);
        m_strFieldNames.Add(name);
        m_columnNames.push_back(columns.m_strColumnName);
        const long nWidth = columns.m_lLength + 2;
        m_nDisplayWidth[nField] = name.GetLength() > nWidth ? name.GetLength() : static_cast<int>(nWidth);
        m_lLength[nField] = columns.m_lLength;
        m_nSQLType[nField] = columns.m_nDataType;
        m_values.push_back(std::make_unique<CODBCFieldValue>(CODBCFieldValue::KindOfSQLType(columns.m_nDataType)));
        m_pValues.Add(m_values.back().get());
        m_cutReported.push_back(FALSE);
    }
    return TRUE;
}

CString CODBCParm::QuoteIdent(const CString& name) const
{
    const char quote = m_pDatabase != nullptr ? m_pDatabase->GetIdentifierQuoteChar() : '"';
    const char quoteText[2] = {quote, '\0'};
    const char doubledText[3] = {quote, quote, '\0'};
    CString inner = name;
    inner.Replace(quoteText, doubledText);
    return CString(quoteText) + inner + quoteText;
}

// "[name]" becomes the driver's quoted name; text inside single quotes is
// left as it stands.
CString CODBCParm::QuoteBracketedNames(const CString& text) const
{
    CString out;
    BOOL bInLiteral = FALSE;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (ch == '\'')
            bInLiteral = !bInLiteral;
        const int nClose = (!bInLiteral && ch == '[') ? text.Find(']', i + 1) : -1;
        if (nClose < 0) {
            out += ch;
            continue;
        }
        out += QuoteIdent(text.Mid(i + 1, nClose - i - 1));
        i = nClose;
    }
    return out;
}

CString CODBCParm::BuildSelect(const CString& table) const
{
    CString sql = "SELECT ";
    for (size_t i = 0; i < m_columnNames.size(); ++i) {
        if (i > 0)
            sql += ",";
        sql += QuoteIdent(m_columnNames[i]);
    }
    sql += " FROM " + QuoteIdent(table);
    if (!m_strFilter.IsEmpty())
        sql += " WHERE " + m_strFilter;
    if (!m_strSort.IsEmpty())
        sql += " ORDER BY " + QuoteBracketedNames(m_strSort);
    return sql;
}

BOOL CODBCParm::Open(UINT nOpenType, LPCTSTR lpszSQL, DWORD dwOptions, const std::vector<CDBParam>& params)
{
    CString table = m_strTable;
    if (table.IsEmpty() && lpszSQL != nullptr) {
        table = lpszSQL;
        if (table.GetLength() >= 2 && table[0] == '[' && table[table.GetLength() - 1] == ']')
            table = table.Mid(1, table.GetLength() - 2);
    }
    if (m_values.empty()) {
        ReportODBC("Table '%s' has no fields bound.", table);
        return FALSE;
    }
    return CRecordset::Open(nOpenType, BuildSelect(table), dwOptions, params);
}

void CODBCParm::DoFieldExchange()
{
    const short nFields = std::min<short>(GetODBCFieldCount(), static_cast<short>(m_values.size()));
    for (short i = 0; i < nFields; ++i) {
        CString stored;
        GetFieldValue(i, stored);
        BOOL bCut = FALSE;
        const CString& name = m_strFieldNames[i];
        if (!m_values[static_cast<size_t>(i)]->Exchange(stored, IsFieldNull(i), bCut))
            ReportODBC("Field %s: value '%s' does not fit its type; read as NULL.", name, stored.Left(kMaxTextLength));
        if (bCut && !m_cutReported[static_cast<size_t>(i)]) {
            ReportODBC("Field %s: values longer than %d bytes are cut.", name, kMaxTextLength);
            m_cutReported[static_cast<size_t>(i)] = TRUE;
        }
    }
}
