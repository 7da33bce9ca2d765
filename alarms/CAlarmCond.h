#pragma once
// The condition of a threshold alarm: the set and reset points, the far
// limit of the range condition and the status bit a data-flag alarm tests.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CArchive;

class CAlarmCond : public CObject {
    DECLARE_SERIAL(CAlarmCond)
public:
    static constexpr int kVersion = 3;

    CAlarmCond() = default;

    // Version 3: version, set value 1, reset value, flag index, range
    // condition, set value 2. Older versions leave the later fields at their
    // defaults; a version outside 1 to 3 is refused with a bad-schema error.
    void Serialize(CArchive& ar) override;
    void Copy(const CAlarmCond& other);

    double GetSetValue1() const { return m_dSetValue1; }
    void SetSetValue1(double value) { m_dSetValue1 = value; }
    double GetSetValue2() const { return m_dSetValue2; }
    void SetSetValue2(double value) { m_dSetValue2 = value; }
    double GetResetValue() const { return m_dResetValue; }
    void SetResetValue(double value) { m_dResetValue = value; }
    BOOL IsRangeCond() const { return m_bRangeCond; }
    void SetRangeCond(BOOL bRange) { m_bRangeCond = bRange ? TRUE : FALSE; }
    int GetFlagIndex() const { return m_nFlagIndex; }
    void SetFlagIndex(int nIndex) { m_nFlagIndex = nIndex; }

    // The threshold tests on a value in the data unit. A definition whose
    // set point lies on the wrong side of its reset point never passes.
    BOOL TestLow(double value, BOOL bActive) const;
    BOOL TestHigh(double value, BOOL bActive) const;

private:
    BOOL m_bRangeCond = FALSE;
    double m_dSetValue2 = 0.0;
    double m_dSetValue1 = 0.0;
    double m_dResetValue = 0.0;
    int m_nFlagIndex = 0;
};
