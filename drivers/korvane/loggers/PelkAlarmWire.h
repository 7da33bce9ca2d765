#pragma once
// A logger alarm or control output of a configuration (CPelkAlarmObj) in
// the form the logger protocol writes it (comm/PelkAlarmRecords.h): each
// field of a condition and an action goes to its namesake on the wire.

#include "comm/PelkAlarmRecords.h"

#include <vector>

class CPelkAlarmAct;
class CPelkAlarmCond;
class CPelkAlarmObj;

PelkAlarmCondition ToWireCondition(const CPelkAlarmCond& cond);
PelkAlarmAction ToWireAction(const CPelkAlarmAct& act);

// Holds the converted records that the program points at, so it lives
// exactly as long as they do.
class CPelkAlarmWire {
public:
    explicit CPelkAlarmWire(const CPelkAlarmObj& alarm);
    CPelkAlarmWire(const CPelkAlarmWire&) = delete;
    CPelkAlarmWire& operator=(const CPelkAlarmWire&) = delete;

    const PelkAlarmProgram& GetProgram() const { return m_program; }

private:
    std::vector<PelkAlarmCondition> m_conditions;
    std::vector<PelkAlarmAction> m_actions;
    PelkAlarmProgram m_program;
};
