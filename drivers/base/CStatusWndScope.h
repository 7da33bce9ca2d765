#pragma once
// Makes a caller's progress window the parameter source's status window
// for one operation and gives the source its own window back on every way
// out. An operation that shows the window (ShowWindow) leaves it as it
// found it: hidden again when it was hidden before.

#include "drivers/base/CBaseParmSrc.h"

#include "comm/CProgressDisplay.h"

class CStatusWndScope {
public:
    CStatusWndScope(CBaseParmSrc& source, CProgressDisplay* pWnd)
        : m_source(source), m_pKept(source.GetStatusWnd()), m_pWnd(pWnd)
    {
        m_source.SetStatusWnd(pWnd);
    }
    ~CStatusWndScope()
    {
        m_source.SetStatusWnd(m_pKept);
        if (m_bShown && !m_bWasVisible)
            m_pWnd->ShowProgressWindow(FALSE);
    }
    CStatusWndScope(const CStatusWndScope&) = delete;
    CStatusWndScope& operator=(const CStatusWndScope&) = delete;

    // Shows the operation's window, remembering whether it was showing.
    void ShowWindow()
    {
        if (m_pWnd == nullptr || m_bShown)
            return;
        m_bWasVisible = m_pWnd->IsProgressWindowVisible() != FALSE;
        m_pWnd->ShowProgressWindow(TRUE);
        m_bShown = true;
    }

private:
    CBaseParmSrc& m_source;
    CProgressDisplay* m_pKept;
    CProgressDisplay* m_pWnd;
    bool m_bShown = false;
    bool m_bWasVisible = false;
};
