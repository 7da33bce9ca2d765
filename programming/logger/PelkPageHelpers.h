#pragma once
// Small steps the logger programming pages share: a logger command tried
// twice, and the message boxes of a step's failure and success.

#include "platform/afx/AfxTypes.h"
#include "comm/CProgressDisplay.h"
#include "platform/ui/AfxMessageBox.h"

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

} // namespace pelkpages
