#pragma once
// The values bound to the '?' markers of one statement. The bound buffers
// belong to this object and must outlive the statement's execution.
// Internal to the database classes.

#include "platform/db/CDBParam.h"

#include "platform/db/OdbcApi.h"

#include <deque>
#include <string>
#include <vector>

class COdbcParamBinding {
public:
    // Binds every value in order to markers 1, 2, ...; stops at the first
    // refusal and returns its code (the statement's diagnostics say why).
    SQLRETURN Bind(SQLHSTMT hstmt, const std::vector<CDBParam>& params);

private:
    struct Slot {
        SQLBIGINT m_long = 0;
        SQLDOUBLE m_double = 0.0;
        std::string m_text;
        SQLLEN m_indicator = 0;
    };
    SQLRETURN BindOne(SQLHSTMT hstmt, SQLUSMALLINT number, const CDBParam& param, Slot& slot);

    // A deque keeps each slot in place while more are added.
    std::deque<Slot> m_slots;
};
