#pragma once
// The logger's on-board alarm rule, edited on the logger's alarm page and
// sent to the logger with its configuration.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CArchive;

class CAlertLogic : public CObject {
    DECLARE_SERIAL(CAlertLogic)
public:
    enum RuleState : BYTE { RuleDisabled = 0, RuleLessOrEqual = 1, RuleGreaterOrEqual = 2 };
    enum Action : int { ActionSMS = 0, ActionEmail = 1 };

    CAlertLogic() = default;

    void CopyFrom(const CAlertLogic& other);
    // Every member equal, the threshold exactly: tells whether the page
    // changed the rule.
    BOOL IsEqual(const CAlertLogic& other) const;

    // Version 2; version 1 records have no count and keep 2.
    void Serialize(CArchive& ar) override;

    BYTE m_byRuleState = RuleDisabled;
    BYTE m_bySecond = 0;
    BYTE m_byThird = 10;
    // Index of the watched parameter in the device's parameter list.
    BYTE m_byParm = 0;
    float m_fValue = 0.0f;
    // Consecutive readings beyond the threshold. Stored as one byte.
    int m_nCount = 2;
    // "%p.d" inserts parameter p's value with d decimals, "\r" a new line,
    // "%%" a percent sign, "\\" a backslash.
    CString m_strMsgFormat;
    int m_nAction = ActionSMS;
    // Phone number or e-mail address.
    CString m_strDestination;
};
