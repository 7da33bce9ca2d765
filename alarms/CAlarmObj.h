#pragma once
// One threshold alarm of a parameter: its condition, its actions, the state
// the sample check keeps, and the texts its messages are filled from.

#include "alarms/CAlarmActPtrArray.h"
#include "alarms/CAlarmCond.h"
#include "core/CTimeStampData.h"
#include "drivers/base/sampledb/CParmAlarm.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <memory>

class CArchive;
class CParmObj;

class CAlarmObj : public CObject, public CParmAlarm {
    DECLARE_SERIAL(CAlarmObj)
public:
    static constexpr int kVersion = 4;
    // Condition types.
    enum CondType : int { kLowThreshold = 0, kHighThreshold = 1, kDataFlag = 2 };
    // Categories.
    enum Category : int { kAlarm = 0, kAlert = 1 };
    static constexpr int kDefaultActionCount = 2;

    // Disabled, inactive, with the default condition and two default
    // actions.
    CAlarmObj();
    CAlarmObj(const CAlarmObj&) = delete;
    CAlarmObj& operator=(const CAlarmObj&) = delete;
    ~CAlarmObj() override;

    // Version 4. Older versions leave the fields they lack at their
    // defaults; a version outside 1 to 4 is refused with a bad-schema error.
    // An alarm loaded with exactly one action gets a default second one.
    void Serialize(CArchive& ar) override;
    BOOL IsEnabled() const override { return m_bEnabled; }
    std::unique_ptr<CParmAlarm> Clone() const override;

    // Evaluates one sample and returns the new active state. pParm, when
    // given, is the parameter the sample belongs to: it names the alarm's
    // texts and converts the kept sample to the display unit.
    BOOL Check(const CTimeStampData& sample, const CParmObj* pParm);
    // Every field but saved was active, with a copy of each action.
    void Copy(const CAlarmObj& other);
    // The line of the alarm lists: "Low threshold alarm: Set point = 1.0;
    // reset point=2.0; enable".
    CString Describe() const;
    // The device name from the parameter's data source and the parameter's
    // name with its unit.
    void SetNames(const CParmObj* pParm);

    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled ? TRUE : FALSE; }
    BOOL IsActive() const override { return m_bActive; }
    void SetActive(BOOL bActive) { m_bActive = bActive ? TRUE : FALSE; }
    int GetWasActive() const override { return m_bWasActive; }
    void SetWasActive(int bWasActive) override { m_bWasActive = bWasActive ? TRUE : FALSE; }
    void SaveWasActive() { m_bSavedWasActive = m_bWasActive; }
    void RestoreWasActive() { m_bWasActive = m_bSavedWasActive; }
    BOOL IsPostProcess() const { return m_bPostProcess; }
    void SetPostProcess(BOOL bPost) { m_bPostProcess = bPost ? TRUE : FALSE; }
    int GetCondType() const { return m_nCondType; }
    void SetCondType(int nType) { m_nCondType = nType; }
    int GetCategory() const override { return m_nCategory; }
    void SetCategory(int nCategory) { m_nCategory = nCategory; }
    int GetCount() const { return m_nCount; }
    void SetCount(int nCount) { m_nCount = nCount; }
    int GetRunLength() const { return m_nRunLength; }
    CAlarmCond& GetCond() { return m_Cond; }
    const CAlarmCond& GetCond() const { return m_Cond; }
    int GetPrecision() const { return m_nPrecision; }
    const CTimeStampData& GetLastSample() const { return m_LastSample; }
    CString GetExtraText() const { return m_strExtraText; }
    void SetExtraText(LPCTSTR text) { m_strExtraText = text; }
    CString GetDeviceName() const { return m_strDeviceName; }
    CString GetParmName() const { return m_strParmName; }

    int GetActionCount() const { return m_Actions.GetSize(); }
    // The action at an index, or null outside the array.
    CAlarmAct* GetAction(int nIndex) const;
    // The first action of the type, or null.
    CAlarmAct* FindAction(int nType) const;
    CAlarmActPtrArray& GetActions() { return m_Actions; }
    const CAlarmActPtrArray& GetActions() const { return m_Actions; }

private:
    void CheckDataFlag(const CTimeStampData& sample);
    void CheckThreshold(const CTimeStampData& sample);
    // One step of the run: a passing test counts toward the count, a
    // failing one restarts it.
    void Advance(BOOL bPass);
    void TakeSample(const CTimeStampData& sample, const CParmObj* pParm);

    BOOL m_bEnabled = FALSE;
    CAlarmCond m_Cond;
    CAlarmActPtrArray m_Actions;
    BOOL m_bWasActive = FALSE;
    BOOL m_bActive = FALSE;
    CTimeStampData m_LastSample;
    CString m_strExtraText;
    CString m_strDeviceName;
    CString m_strParmName;
    int m_nPrecision = 1;
    int m_nCategory = kAlarm;
    int m_nCondType = kLowThreshold;
    int m_nCount = 1;
    BOOL m_bPostProcess = FALSE;
    BOOL m_bSavedWasActive = FALSE;
    int m_nRunLength = 0;
};

// The name of a sample status flag by its bit number, as the alarm lines
// show it; "Unknown" past the named ones.
CString GetAlarmFlagName(int nFlagIndex);
