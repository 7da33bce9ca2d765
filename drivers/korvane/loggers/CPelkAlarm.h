#pragma once
// The logger-side alarms a logger configuration keeps: conditions on the
// logger's own parameters and the actions the logger takes when they hold.
// A configuration holds three lists of alarm objects (the control outputs
// in the first, the alarms in the third); the alarm pages edit them and the
// logger protocol writes them into the logger.
//
// Archive forms (ints and floats 4 bytes, strings in the archive's form):
// - condition, version 3: operator, chained, setting 3, parameter, activate
//   count, value, value 2, value 3, then hysteresis and deactivate count
//   (version 2 on), deactivate operator and join (version 3 on);
// - action, version 2: action, output, pulse width, message format,
//   destination, then log and sample interval (version 2 on);
// - alarm, version 2: enabled, the conditions, the actions, the name
//   (version 2 on);
// - each list, version 1: the count, then each element's record.
// An unknown version, a negative count or a record cut short raises
// CArchiveException and leaves the object as it was.

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CPelkAlarmCond : public CObject {
    DECLARE_SERIAL(CPelkAlarmCond)
public:
    static constexpr int RecordVersion = 3;

    CPelkAlarmCond() = default;

    void CopyFrom(const CPelkAlarmCond& other);
    BOOL IsEqual(const CPelkAlarmCond& other) const;
    // The operator's name, or its symbol when bSymbol is non-zero.
    LPCTSTR GetOperatorText(int bSymbol) const;
    // Fields an older record does not hold are read as 0, not as the
    // defaults of a new condition.
    void Serialize(CArchive& ar) override;

    int m_nOperator = 0;   // comparison, 0 (none) to 11
    int m_nChained = 0;    // another condition of the alarm follows
    int m_nSetting3 = 10;  // a byte-sized setting the logger receives with it
    int m_nParm = 0;       // index of the tested logger parameter
    int m_nActivateCount = 1;
    float m_fValue = 0.0f; // threshold
    float m_fValue2 = 0.0f;
    float m_fValue3 = 0.5f;
    float m_fHysteresis = 0.0f;
    int m_nDeactivateCount = 1;
    int m_nDeactivateOperator = 0; // 0: derived from the hysteresis
    int m_nJoin = 0;               // to the next condition: 0 none, 1 OR, 2 AND
};

class CPelkAlarmAct : public CObject {
    DECLARE_SERIAL(CPelkAlarmAct)
public:
    static constexpr int RecordVersion = 2;

    CPelkAlarmAct() = default;

    void CopyFrom(const CPelkAlarmAct& other);
    BOOL IsEqual(const CPelkAlarmAct& other) const;
    void Serialize(CArchive& ar) override;

    int m_nAction = 4;       // 0 to 35
    int m_nOutput = 0;       // output line of the action
    int m_nPulseWidth = 100; // milliseconds
    CString m_strMsgFormat;
    CString m_strDestination; // phone number or e-mail address
    int m_nLogInterval = 0;    // seconds, for the interval-changing actions
    int m_nSampleInterval = 0; // seconds, likewise
};

// An owning list of alarm records with the list record of version 1.
template <class T>
class CPelkAlarmRecordArray : public COwnedPtrArray<T> {
public:
    static constexpr int RecordVersion = 1;

    // Copies of the other's elements, in order.
    void CopyFrom(const CPelkAlarmRecordArray& other);
    BOOL IsEqual(const CPelkAlarmRecordArray& other) const;
    void Serialize(CArchive& ar) override;
};

class CPelkAlarmCondArray : public CPelkAlarmRecordArray<CPelkAlarmCond> {
    DECLARE_SERIAL(CPelkAlarmCondArray)
};

class CPelkAlarmActArray : public CPelkAlarmRecordArray<CPelkAlarmAct> {
    DECLARE_SERIAL(CPelkAlarmActArray)
};

class CPelkAlarmObj : public CObject {
    DECLARE_SERIAL(CPelkAlarmObj)
public:
    static constexpr int RecordVersion = 2;

    CPelkAlarmObj() = default;

    void CopyFrom(const CPelkAlarmObj& other);
    BOOL IsEqual(const CPelkAlarmObj& other) const;
    void Serialize(CArchive& ar) override;

    // Element i, or null outside the list.
    CPelkAlarmCond* GetCond(int i) const { return i >= 0 && i < m_Conds.GetSize() ? m_Conds.GetAt(i) : nullptr; }
    CPelkAlarmAct* GetAct(int i) const { return i >= 0 && i < m_Acts.GetSize() ? m_Acts.GetAt(i) : nullptr; }
    int GetCondCount() const { return m_Conds.GetSize(); }
    int GetActCount() const { return m_Acts.GetSize(); }

    CString m_strName;
    int m_nEnabled = 0;
    CPelkAlarmCondArray m_Conds;
    CPelkAlarmActArray m_Acts;
};

class CPelkAlarmArray : public CPelkAlarmRecordArray<CPelkAlarmObj> {
    DECLARE_SERIAL(CPelkAlarmArray)
};
