#pragma once
// One action of a project alarm, as far as the main frame's dispatch needs
// it: its type code, its message text, and two run-time fields of the retry
// pass (pending flag and try count) that are neither stored nor copied.
//
// The alarm subsystem derives its action kinds (e-mail addresses, file
// names, device ids) from this class.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CAlarmAct {
public:
    // Type codes, in the order of the alarm set-up's list of actions.
    enum Type : int {
        kNone = 0,
        kFlashMessage = 1,
        kSoundSpeaker = 2,
        kPlayWaveFile = 3,
        kAnnounceAlarm = 4,
        kDialPager = 5,
        kDialVoicePhone = 6,
        kRaiseDTR = 7,
        kRaiseRTS = 8,
        kRaiseLPT = 9,
        kModbusRelay = 10,
        kSendEmail = 11,
        kChangeSampleInterval = 12,
        kChangeLogInterval = 13,
        kCreateFile = 14,
        kSendSMS = 15,
        kTriggerSampler = 16,
        kPulsePelkDIOOnce = 17,
        kPulsePelkDIOMultiple = 18,
    };
    static constexpr int kTypeCount = 19;

    explicit CAlarmAct(int nType = kNone) : m_nType(nType) {}
    // A copy takes the settings, never the retry state.
    CAlarmAct(const CAlarmAct& other) : m_nType(other.m_nType), m_strMessage(other.m_strMessage) {}
    CAlarmAct& operator=(const CAlarmAct& other);
    virtual ~CAlarmAct() = default;

    int GetType() const { return m_nType; }
    void SetType(int nType) { m_nType = nType; }
    // The label of a type code ("Send Email"), "Unknown" above the table.
    static LPCTSTR GetTypeLabel(int nType);

    const CString& GetMessage() const { return m_strMessage; }
    void SetMessage(LPCTSTR text) { m_strMessage = text; }

    int IsRetryPending() const { return m_nRetryPending; }
    void SetRetryPending(int nPending) { m_nRetryPending = nPending; }
    int GetTryCount() const { return m_nTryCount; }
    void SetTryCount(int nCount) { m_nTryCount = nCount; }
    void AddTryCount(int nAdd) { m_nTryCount += nAdd; }

private:
    int m_nType;
    CString m_strMessage;
    int m_nRetryPending = 0;
    int m_nTryCount = 0;
};
