#pragma once
// Shows an alarm's message in the flashing "ALARM" window and flashes the
// main window's caption; every 1.2 s the window blinks (on 1.2 s, off
// 1.2 s) until the alarms are reset. The window always shows the message
// of the most recent activation. The window is made at the first
// activation; the executor is available until its window cannot be made.
//
// BuildMessageText expands the message templates of the flash and mail
// actions.

#include "shell/CBaseAlarmExe.h"

#include "platform/afx/CString.h"

#include <memory>

class CAlarmFlashMsgDlg;

class CFlashMsgAlarmExe : public CBaseAlarmExe {
public:
    CFlashMsgAlarmExe();
    ~CFlashMsgAlarmExe() override;

    // A registered alarm succeeds again without effect.
    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override;
    BOOL Deactivate(CAlarmObj* pAlarm) override;
    void ResetAll() override;
    void OnTick() override;

    // The template with its codes replaced from the alarm: "%%" a per-cent
    // sign, "%f" the last value with the alarm's precision and a space,
    // "%d" the device, "%p" the parameter, "%s" the extra text; "\\", "\n",
    // "\r" and "\xHH" escapes. Anything else stays as written.
    static CString BuildMessageText(const CString& strTemplate, const CAlarmObj& alarm);

    // The flashing window; nullptr until an alarm first showed it.
    CAlarmFlashMsgDlg* GetWindow() const { return m_pDlg.get(); }
    const CString& GetCurrentMessage() const { return m_strCurMsg; }

private:
    BOOL MakeWindow();
    void StopAndHide();

    std::unique_ptr<CAlarmFlashMsgDlg> m_pDlg;
    CString m_strCurMsg;
    CString m_strDispText;
};
