#pragma once
// Small steps the logger programming pages share: a logger command tried
// twice, the message boxes of a step's failure and success, the unlock code
// a factory reset asks for, the armed steps of Apply and the clock
// synchronisation.

#include "platform/afx/AfxTypes.h"
#include "comm/CProgressDisplay.h"
#include "platform/afx/CString.h"
#include "platform/ui/AfxMessageBox.h"

#include <cstddef>

class CCommOrra;
class CWnd;

namespace pelkpages {

// Most single reads and writes of the pages are tried twice before a
// failure is reported.
template <class F>
BOOL Twice(F&& attempt)
{
    return attempt() || attempt();
}

// Shows a failure and gives FALSE, so that a step can end with it.
inline BOOL Fail(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

inline BOOL Info(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

// TRUE when the user pressed the box's Cancel (the check pumps messages).
inline BOOL Cancelled(CProgressDisplay* pBox)
{
    return pBox != nullptr && pBox->CheckCancel();
}

// A factory reset asks for the unlock code first: the box cancelled, or a
// wrong code (after "Incorrect unlock code."), unchecks the reset. The
// typed code is compared and forgotten: it is neither shown nor logged.
void ConfirmUnlockCode(CWnd* pParent, int& bFactoryReset);

// One step of a page's Apply: the page's check that arms it and the member
// that runs it.
template <class TPage>
struct ArmedStep {
    int TPage::*armed;
    BOOL (TPage::*run)(CCommOrra&);
};

// Runs the armed steps in their order on the logger's protocol object
// (getComm()); each one that went through is disarmed. The first that
// fails, or finds no link, ends the run with the page showing its values
// again: FALSE.
template <class TPage, class GetComm, std::size_t N>
BOOL RunArmedSteps(TPage& page, const ArmedStep<TPage> (&steps)[N], GetComm getComm)
{
    for (const ArmedStep<TPage>& step : steps) {
        if (!(page.*step.armed))
            continue;
        CCommOrra* pComm = getComm();
        if (pComm == nullptr || !(page.*step.run)(*pComm)) {
            page.UpdateData(FALSE);
            return FALSE;
        }
        page.*step.armed = 0;
    }
    return TRUE;
}

// Sets the logger's clock to the PC's and reads it back into shown, in the
// program's time format; FALSE when either fails (the setting's failure
// told to the user).
BOOL SyncLoggerClock(CCommOrra& comm, int nAddr, CString& shown);

} // namespace pelkpages
