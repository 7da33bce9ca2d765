#pragma once
// The big live reading of the smart-sensor dialogs: a CMyStatic that
// replaces the dialog's label, black on RGB(175, 226, 52), in a 20-point
// black-weight font.

#include "platform/afx/CString.h"
#include "widgets/CMyStatic.h"

class COrraReadingDisplay : public CMyStatic {
public:
    // Subclasses the dialog's control and gives it the reading's look.
    BOOL Attach(UINT nID, CWnd* pDialog);
    // Shows the text and repaints; nothing when not attached.
    void Show(const CString& text);
};
