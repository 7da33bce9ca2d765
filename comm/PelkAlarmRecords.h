#pragma once
// The fields of the logger-side alarm records that the alarm commands put on
// the wire. The records themselves belong to the logger programming layer
// above this library, which fills these views from them.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

struct PelkAlarmCondition {
    int nOperator = 0;
    int nCombiner = 0;
    int nThird = 10;
    int nParmIndex = 0;
    int nActivateCount = 0;
    float fThreshold = 0.0F;
    // The hysteresis when nResetOperator is 0, else the reset threshold.
    float fResetValue = 0.0F;
    int nDeactivateCount = 0;
    int nResetOperator = 0;
    int nResetCombiner = 0;
};

struct PelkAlarmAction {
    int nType = 0;
    int nTarget = 0;
    int nPulseWidthMs = 0;
    CString msgFormat;
    CString destination;
    int nAlarmLogIntervalSec = 0;
    int nAlarmSampleIntervalSec = 0;
};

// One alarm: its conditions and actions in order; a null element stands for
// a missing record.
struct PelkAlarmProgram {
    CString name;
    std::vector<const PelkAlarmCondition*> conditions;
    std::vector<const PelkAlarmAction*> actions;
};

// Condition record (8 bytes) and the reset record that current firmware
// takes after it, with hysteresis turned into an explicit reset condition.
void BuildAlarmConditionRecord(const PelkAlarmCondition& cond, BYTE* pOut8);
void BuildAlarmResetRecord(const PelkAlarmCondition& cond, BYTE* pOut8);
void BuildAlarmActionRecord(const PelkAlarmAction& act, BYTE* pOut4);
