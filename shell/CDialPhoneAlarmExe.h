#pragma once
// Dials each number of an alarm's phone action through a Hayes modem on the
// action's port. The alarm stays registered while it is active, so that the
// numbers are not dialled again until it is withdrawn or the alarms are
// reset. The voice file is checked but not played.

#include "shell/CBaseAlarmExe.h"

#include "platform/afx/CString.h"

class CAlarmAct;

class CDialPhoneAlarmExe : public CBaseAlarmExe {
public:
    static constexpr int kUnknownResult = 9;

    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override;

    // The name of a dial result code 0 to 9 ("BUSY"); any other code is
    // "Unknown result code".
    static LPCTSTR GetDialResultName(int nCode);
    // Whether a number counts as dialled after the code: all but time-out,
    // no dial tone, error and unknown.
    static BOOL IsDialled(int nCode);

private:
    // One number on a link of its own; -1 when the modem setup or the port
    // failed (the loop then ends), else 1 dialled or 0 not.
    int DialNumber(const CAlarmAct& action, const CString& number);
};
