#pragma once
// How the project's statements are written for one database product.
//
// The quoted dialect (Oracle) puts every identifier in double quotes and
// writes times as TO_DATE expressions. The plain dialect (every other
// product) writes names as they stand when they are plain words
// ([A-Za-z_][A-Za-z0-9_]*), so existing databases keep their bare names,
// and quotes any other name in the product's own way: backticks for MySQL,
// brackets for Access, double quotes elsewhere, the closing character
// doubled inside. No name can therefore end an identifier early and add
// SQL of its own. Line breaks in names and literals are written as blanks,
// so that every statement is one line of text.
//
// Values travel as bound parameters ('?' markers, CDBParam). Where a
// statement must stand on its own (the SQL backup file, preview output),
// RenderSQL writes each bound value in as an escaped literal.

#include "platform/db/CDBParam.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

// A statement and the values of its '?' markers, in order.
struct CBoundSQL {
    CString sql;
    std::vector<CDBParam> params;
};

class CSQLDialect {
public:
    enum class Product { Other, Access, MySQL, Oracle, SQLite };

    // The dialect of a database type code (CODBCConfig), or of a connection
    // whose connect string names MySQL or MS Access, or whose driver is
    // SQLite's (a type code of its own, MySQL or Access, still wins).
    static CSQLDialect For(int nDBType, BOOL bMySQLConnect, BOOL bAccessConnect, BOOL bSQLiteDriver = FALSE);
    explicit CSQLDialect(Product product) : m_product(product) {}

    Product GetProduct() const { return m_product; }
    BOOL IsQuotedIdent() const { return m_product == Product::Oracle; }
    BOOL IsAccess() const { return m_product == Product::Access; }
    BOOL IsMySQL() const { return m_product == Product::MySQL; }
    BOOL IsSQLite() const { return m_product == Product::SQLite; }

    // The words that make a table's own key in a CREATE TABLE of the plain
    // dialect. SQLite counts the ID column only when it is the table's
    // primary key, and a table has one: there the other keys are UNIQUE,
    // which SQLite enforces the same way.
    CString TableKey() const;

    // A name ready to stand in a statement.
    CString Ident(const CString& name) const;
    // A name in brackets whatever it holds: Access statements that name
    // their columns so.
    static CString BracketIdent(const CString& name);
    // A text as a single-quoted literal.
    CString TextLiteral(const CString& text) const;
    // The literal a bound value stands for.
    CString Literal(const CDBParam& param) const;
    // The statement with every '?' marker outside quotes and identifiers
    // replaced by the literal of the next value.
    // A literal never holds a line break (CR and LF become blanks), so a
    // rendered statement is one line of the SQL backup file.
    CString RenderSQL(const CString& sql, const std::vector<CDBParam>& params) const;
    CString RenderSQL(const CBoundSQL& statement) const { return RenderSQL(statement.sql, statement.params); }

    // [A-Za-z_][A-Za-z0-9_]*
    static BOOL IsPlainIdent(const CString& name);

private:
    // The opening and closing quote characters of identifiers.
    char OpenQuote() const;
    char CloseQuote() const;

    Product m_product;
};

// The quoted dialect's time literal:
// TO_DATE('YYYY-MM-DD HH:MM:SS','YYYY-MM-DD HH24:MI:SS') of the local time.
CString OracleDateExpr(CTime time);
