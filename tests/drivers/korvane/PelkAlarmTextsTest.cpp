// The logger-side alarm texts by code: the ends of each table, the codes on
// either side of them, and a condition's own operator text.

#include "drivers/korvane/loggers/CPelkAlarm.h"
#include "drivers/korvane/loggers/PelkAlarmTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PelkAlarmTexts, OperatorsJoinsAndActionsByCodeWithNoneOutside)
{
    struct Case {
        int code;
        const char* name;
        const char* symbol;
    };
    const Case operators[] = {
        {0, "None", "NA"},
        {1, "Equal", "=="},
        {5, "Greater than AND less than", "> AND <"},
        {10, "Greater than or equal OR less than or equal", ">= OR <="},
        {11, "Total flow roll over", "Total flow reset"},
        {12, "None", "NA"},
        {-1, "None", "NA"},
    };
    for (const Case& c : operators) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(std::string(GetAlarmOperatorText(c.code, 0)), c.name);
        EXPECT_EQ(std::string(GetAlarmOperatorText(c.code, 1)), c.symbol);
        CPelkAlarmCond cond;
        cond.m_nOperator = c.code;
        EXPECT_EQ(std::string(cond.GetOperatorText(1)), c.symbol);
    }
    const Case joins[] = {{0, "None", "NA"}, {1, "OR", "||"}, {2, "AND", "&&"}, {3, "None", "NA"}, {-2, "None", "NA"}};
    for (const Case& c : joins) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(std::string(GetAlarmJoinText(c.code, 0)), c.name);
        EXPECT_EQ(std::string(GetAlarmJoinText(c.code, 1)), c.symbol);
    }
    const Case actions[] = {{0, "None", ""},
                            {4, "Pulse DIO high multiple", ""},
                            {18, "Change log interval", ""},
                            {28, "Send msg to SDI-12 port", ""},
                            {35, "Send msg to GOES modem", ""},
                            {36, "None", ""},
                            {-1, "None", ""}};
    for (const Case& c : actions) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(std::string(GetAlarmActionText(c.code)), c.name);
    }
}

} // namespace
