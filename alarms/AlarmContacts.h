#pragma once
// The contact lists of threshold alarms as the alarm manager edits them in
// bulk: which of an alarm's actions take part (e-mail and SMS actions, as
// the manager's filter boxes choose), and adding, deleting and replacing
// addresses. Addresses are compared without regard to case and to blanks
// around the stored entry.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CAlarmAct;
class CAlarmObj;

struct CAlarmContactFilter {
    BOOL bEmail = TRUE;
    BOOL bSMS = FALSE;

    BOOL Matches(const CAlarmAct& act) const;
    // Any action of the alarm matches.
    BOOL Lists(const CAlarmObj& alarm) const;
    // The first action that matches, or null.
    CAlarmAct* FirstMatch(const CAlarmObj& alarm) const;
};

// The address text split at line ends (CR LF or LF), after trimming the
// whole text; empty lines are skipped. bTrimLines trims each line too.
std::vector<CString> SplitAddressLines(const CString& text, bool bTrimLines);

// Appends the address to the alarm's first matching action unless an equal
// entry is there; FALSE when the alarm has no matching action.
BOOL AddAlarmAddress(CAlarmObj& alarm, const CString& address, const CAlarmContactFilter& filter);
// Removes every equal entry from the alarm's first matching action.
BOOL DeleteAlarmAddress(CAlarmObj& alarm, const CString& address, const CAlarmContactFilter& filter);
// Replaces the address list of the alarm's first e-mail or SMS action,
// whatever the filter; FALSE when it has none.
BOOL ReplaceAlarmAddresses(CAlarmObj& alarm, const std::vector<CString>& addresses);
// The address entries of all matching actions, each followed by CR LF.
CString JoinAlarmAddresses(const CAlarmObj& alarm, const CAlarmContactFilter& filter);
