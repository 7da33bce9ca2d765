#include "drivers/korvane/loggers/PelkAlarmWire.h"

#include "drivers/korvane/loggers/CPelkAlarm.h"

PelkAlarmCondition ToWireCondition(const CPelkAlarmCond& cond)
{
    PelkAlarmCondition wire;
    wire.nOperator = cond.m_nOperator;
    wire.nCombiner = cond.m_nChained;
    wire.nThird = cond.m_nSetting3;
    wire.nParmIndex = cond.m_nParm;
    wire.nActivateCount = cond.m_nActivateCount;
    wire.fThreshold = cond.m_fValue;
    wire.fResetValue = cond.m_fHysteresis;
    wire.nDeactivateCount = cond.m_nDeactivateCount;
    wire.nResetOperator = cond.m_nDeactivateOperator;
    wire.nResetCombiner = cond.m_nJoin;
    return wire;
}

PelkAlarmAction ToWireAction(const CPelkAlarmAct& act)
{
    PelkAlarmAction wire;
    wire.nType = act.m_nAction;
    wire.nTarget = act.m_nOutput;
    wire.nPulseWidthMs = act.m_nPulseWidth;
    wire.msgFormat = act.m_strMsgFormat;
    wire.destination = act.m_strDestination;
    wire.nAlarmLogIntervalSec = act.m_nLogInterval;
    wire.nAlarmSampleIntervalSec = act.m_nSampleInterval;
    return wire;
}

CPelkAlarmWire::CPelkAlarmWire(const CPelkAlarmObj& alarm)
{
    m_program.name = alarm.m_strName;
    // Reserved first: the program points into the vectors.
    m_conditions.reserve(static_cast<size_t>(alarm.GetCondCount()));
    m_actions.reserve(static_cast<size_t>(alarm.GetActCount()));
    for (int i = 0; i < alarm.GetCondCount(); ++i) {
        const CPelkAlarmCond* pCond = alarm.GetCond(i);
        if (pCond == nullptr) {
            m_program.conditions.push_back(nullptr);
            continue;
        }
        m_conditions.push_back(ToWireCondition(*pCond));
        m_program.conditions.push_back(&m_conditions.back());
    }
    for (int i = 0; i < alarm.GetActCount(); ++i) {
        const CPelkAlarmAct* pAct = alarm.GetAct(i);
        if (pAct == nullptr) {
            m_program.actions.push_back(nullptr);
            continue;
        }
        m_actions.push_back(ToWireAction(*pAct));
        m_program.actions.push_back(&m_actions.back());
    }
}
