#pragma once
// One value bound to a '?' marker of a statement. Values never become part
// of the statement text, so a name holding a quote, a semicolon or "--" is
// stored as it stands and changes nothing in what the statement does.
//
// A time travels as text in the layout the caller chose (the database
// converts it to its time type), so that bound and literal statements store
// the same value.

#include "platform/afx/CString.h"

#include <variant>

class CDBParam {
public:
    enum class Kind { Null, Long, Double, Text, TimeText, NumberText };

    static CDBParam Null() { return CDBParam(Kind::Null, {}); }
    static CDBParam FromLong(long nValue) { return CDBParam(Kind::Long, nValue); }
    static CDBParam FromDouble(double dValue) { return CDBParam(Kind::Double, dValue); }
    static CDBParam FromText(const CString& text) { return CDBParam(Kind::Text, text); }
    static CDBParam FromTimeText(const CString& text) { return CDBParam(Kind::TimeText, text); }
    // A number as the caller printed it (its decimals kept): the database
    // converts the text, and a statement written out shows it as printed.
    static CDBParam FromNumberText(const CString& text) { return CDBParam(Kind::NumberText, text); }

    Kind GetKind() const { return m_kind; }
    long GetLong() const { return std::get<long>(m_value); }
    double GetDouble() const { return std::get<double>(m_value); }
    // The text of a Text, TimeText or NumberText value.
    const CString& GetText() const { return std::get<CString>(m_value); }

private:
    using Value = std::variant<std::monostate, long, double, CString>;
    CDBParam(Kind kind, Value value) : m_kind(kind), m_value(std::move(value)) {}

    Kind m_kind;
    Value m_value;
};
