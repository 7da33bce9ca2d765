#include "drivers/korvane/loggers/PelkAlarmTexts.h"

#include <array>
#include <cstddef>

namespace {

struct NameAndSymbol {
    const char* name;
    const char* symbol;
};

// Indexed by the logger's operator code.
constexpr std::array<NameAndSymbol, 12> kAlarmOperators = {{
    {"None", "NA"},
    {"Equal", "=="},
    {"Not equal", "!="},
    {"Less than", "<"},
    {"Greater than", ">"},
    {"Greater than AND less than", "> AND <"},
    {"Greater than OR less than", "> OR <"},
    {"Less than or equal", "<="},
    {"Greater than or equal", ">="},
    {"Greater than or equal AND less than or equal", ">= AND <="},
    {"Greater than or equal OR less than or equal", ">= OR <="},
    {"Total flow roll over", "Total flow reset"},
}};

constexpr std::array<NameAndSymbol, 3> kAlarmJoins = {{{"None", "NA"}, {"OR", "||"}, {"AND", "&&"}}};

// Indexed by the logger's action code.
constexpr std::array<const char*, 36> kAlarmActions = {
    "None",
    "Set DIO high",
    "Set DIO low",
    "Toggle DIO",
    "Pulse DIO high multiple",
    "Pulse DIO low multiple",
    "PWM DIO",
    "Set SWPWR high",
    "Set SWPWR low",
    "Toggle SWPWR",
    "Pulse SWPWR high multiple",
    "Pulse SWPWR low multiple",
    "PWM SWPWR",
    "Set DAC high",
    "Pulse DAC high multiple",
    "Pulse DAC low multiple",
    "PWM DAC",
    "Change sample interval",
    "Change log interval",
    "Send email msg",
    "Send SMS msg",
    "Send msg to host port",
    "Send msg to port P0",
    "Send msg to port P1",
    "Send msg to port P2",
    "Send msg to port P3",
    "Send msg to port P4",
    "Send msg to port P5",
    "Send msg to SDI-12 port",
    "Pulse DIO high once",
    "Pulse DIO low once",
    "Pulse SWPWR high once",
    "Pulse SWPWR low once",
    "Pulse DAC high once",
    "Pulse DAC low once",
    "Send msg to GOES modem",
};

template <typename Table>
const auto& AlarmTextRow(const Table& table, int nCode)
{
    return nCode >= 0 && static_cast<std::size_t>(nCode) < table.size() ? table[static_cast<std::size_t>(nCode)]
                                                                        : table[0];
}

} // namespace

LPCTSTR GetAlarmOperatorText(int nOperator, int bSymbol)
{
    const NameAndSymbol& row = AlarmTextRow(kAlarmOperators, nOperator);
    return bSymbol != 0 ? row.symbol : row.name;
}

LPCTSTR GetAlarmJoinText(int nJoin, int bSymbol)
{
    const NameAndSymbol& row = AlarmTextRow(kAlarmJoins, nJoin);
    return bSymbol != 0 ? row.symbol : row.name;
}

LPCTSTR GetAlarmActionText(int nAction)
{
    return AlarmTextRow(kAlarmActions, nAction);
}
