#pragma once
// The modal sheets of the tools reached through a Pelk logger or beside it
// (its radio, the Ax485 adapters, the R7 terminal unit, the winch, the
// sensors). Like the logger sheet they show "Close" and "Apply", no Cancel
// or Help: Apply and Close write what the pages hold armed, so there is
// nothing to cancel. Every 975 ms the timer calls the active page's
// OnSheetTimer unless the previous call is still running.

#include "platform/ui/CPropertySheet.h"

class CPelkToolSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CPelkToolSheet)

public:
    static constexpr UINT_PTR SheetTimerID = 13;
    static constexpr UINT SheetTimerMs = 975;

    CPelkToolSheet(LPCTSTR caption, CWnd* pParentWnd);

    // The page's sheet when it is of that class, else null.
    static CPropertySheet* SheetOfClass(const CPropertyPage* pPage, const CRuntimeClass* pClass);

    // Gives every page that has a window the sibling query; the first
    // non-zero answer ends it.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    BOOL OnInitDialog() override;
    // A tick as the timer gives it; public so that tests can drive it.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    BOOL IsInTimer() const { return m_bInTimer; }

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bInTimer = FALSE;
};
