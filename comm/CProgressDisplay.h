#pragma once
// The modeless progress window that a caller links to port settings while a
// long device operation runs: three text lines (0 the caption, 1 and 2 the
// messages), a Cancel flag and a Stop flag. The window itself belongs to the
// application shell, which implements this interface on its message dialog;
// the link layer only reaches it through here.

#include "platform/afx/AfxTypes.h"

class CString;
class CWnd;

class CProgressDisplay {
public:
    virtual ~CProgressDisplay() = default;

    // Dispatch pending window messages, then report the flag.
    virtual BOOL CheckCancel() = 0;
    virtual BOOL CheckStop() = 0;
    virtual void ResetCancel() = 0;
    // Sets the Cancel flag as the Cancel button does: a close of the
    // project asks the running operation to stop this way.
    virtual void SetCancel() = 0;
    virtual void ResetStop() = 0;
    // Hides (TRUE) or shows (FALSE) the Stop button.
    virtual void HideStop(BOOL bHide) = 0;

    // Line 0 is the caption, 1 and 2 the message lines. Text is data.
    virtual void SetMsg(int nLine, LPCTSTR text) = 0;
    // Loads a string-table entry into a line.
    virtual void SetMsgID(int nLine, UINT nID) = 0;
    virtual CString GetMsgText(int nLine) const = 0;

    // Shows or hides the window, and makes pParent its parent window.
    virtual void ShowProgressWindow(BOOL bShow) = 0;
    // Whether the window is showing now: an operation that shows it for a
    // while hides it again afterwards only when it was hidden before.
    virtual BOOL IsProgressWindowVisible() const = 0;
    virtual void SetProgressParent(CWnd* pParent) = 0;
};
