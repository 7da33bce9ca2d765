#include "datasrc/CSQLDialect.h"

#include "datasrc/CODBCConfig.h"

namespace {

// A number as printf writes it with "%f": sign, digits and one point.
bool IsPlainNumber(const CString& text)
{
    int nDigits = 0;
    int nPoints = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (ch >= '0' && ch <= '9')
            ++nDigits;
        else if (ch == '.')
            ++nPoints;
        else if (!(i == 0 && (ch == '-' || ch == '+')))
            return false;
    }
    return nDigits > 0 && nPoints <= 1;
}

bool IsIdentStart(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}

bool IsIdentChar(char ch)
{
    return IsIdentStart(ch) || (ch >= '0' && ch <= '9');
}

// The text with every ch written twice.
CString DoubleChar(const CString& text, char ch)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        out += text[i];
        if (text[i] == ch)
            out += ch;
    }
    return out;
}

// The text with CR and LF written as blanks.
CString OneLine(CString text)
{
    text.Replace('\r', ' ');
    text.Replace('\n', ' ');
    return text;
}

} // namespace

CSQLDialect CSQLDialect::For(int nDBType, BOOL bMySQLConnect, BOOL bAccessConnect, BOOL bSQLiteDriver)
{
    if (nDBType == CODBCConfig::DBOracle)
        return CSQLDialect(Product::Oracle);
    if (bMySQLConnect || nDBType == CODBCConfig::DBMySQL)
        return CSQLDialect(Product::MySQL);
    if (bAccessConnect || nDBType == CODBCConfig::DBAccess)
        return CSQLDialect(Product::Access);
    if (bSQLiteDriver)
        return CSQLDialect(Product::SQLite);
    return CSQLDialect(Product::Other);
}

CString CSQLDialect::TableKey() const
{
    return IsSQLite() ? CString("UNIQUE") : CString("PRIMARY KEY");
}

BOOL CSQLDialect::IsPlainIdent(const CString& name)
{
    if (name.IsEmpty() || !IsIdentStart(name[0]))
        return FALSE;
    for (int i = 1; i < name.GetLength(); ++i) {
        if (!IsIdentChar(name[i]))
            return FALSE;
    }
    return TRUE;
}

char CSQLDialect::OpenQuote() const
{
    switch (m_product) {
    case Product::MySQL:
        return '`';
    case Product::Access:
        return '[';
    default:
        return '"';
    }
}

char CSQLDialect::CloseQuote() const
{
    return m_product == Product::Access ? ']' : OpenQuote();
}

CString CSQLDialect::Ident(const CString& name) const
{
    if (!IsQuotedIdent() && IsPlainIdent(name))
        return name;
    return OpenQuote() + DoubleChar(OneLine(name), CloseQuote()) + CloseQuote();
}

CString CSQLDialect::BracketIdent(const CString& name)
{
    return '[' + DoubleChar(OneLine(name), ']') + ']';
}

CString CSQLDialect::TextLiteral(const CString& text) const
{
    CString escaped = DoubleChar(OneLine(text), '\'');
    // MySQL reads a backslash in a literal as an escape.
    if (IsMySQL())
        escaped = DoubleChar(escaped, '\\');
    return '\'' + escaped + '\'';
}

CString CSQLDialect::Literal(const CDBParam& param) const
{
    CString text;
    switch (param.GetKind()) {
    case CDBParam::Kind::Null:
        return "NULL";
    case CDBParam::Kind::Long:
        text.Format("%ld", param.GetLong());
        return text;
    case CDBParam::Kind::Double:
        text.Format("%.15g", param.GetDouble());
        return text;
    case CDBParam::Kind::Text:
        return TextLiteral(param.GetText());
    case CDBParam::Kind::TimeText:
        return IsAccess() ? '#' + OneLine(param.GetText()) + '#' : TextLiteral(param.GetText());
    case CDBParam::Kind::NumberText:
        return IsPlainNumber(param.GetText()) ? param.GetText() : CString("NULL");
    }
    return "NULL";
}

CString CSQLDialect::RenderSQL(const CString& sql, const std::vector<CDBParam>& params) const
{
    CString out;
    size_t nNext = 0;
    char chInside = '\0'; // the closing character of the literal or name we are in
    for (int i = 0; i < sql.GetLength(); ++i) {
        const char ch = sql[i];
        if (chInside != '\0') {
            out += ch;
            if (chInside == '\'' && IsMySQL() && ch == '\\' && i + 1 < sql.GetLength())
                out += sql[++i];
            else if (ch == chInside)
                chInside = '\0'; // a doubled closing character closes and reopens
            continue;
        }
        if (ch == '?' && nNext < params.size()) {
            out += Literal(params[nNext++]);
            continue;
        }
        out += ch;
        if (ch == '\'')
            chInside = '\'';
        else if (ch == OpenQuote())
            chInside = CloseQuote();
    }
    return out;
}

CString OracleDateExpr(CTime time)
{
    return "TO_DATE('" + time.Format("%Y-%m-%d %H:%M:%S") + "','YYYY-MM-DD HH24:MI:SS')";
}
