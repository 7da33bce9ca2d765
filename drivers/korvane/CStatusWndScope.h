#pragma once
// Makes a caller's progress window the parameter source's status window
// for one operation and gives the source its own window back on every way
// out.

#include "drivers/korvane/CBaseParmSrc.h"

class CStatusWndScope {
public:
    CStatusWndScope(CBaseParmSrc& source, CProgressDisplay* pWnd) : m_source(source), m_pKept(source.GetStatusWnd())
    {
        m_source.SetStatusWnd(pWnd);
    }
    ~CStatusWndScope() { m_source.SetStatusWnd(m_pKept); }
    CStatusWndScope(const CStatusWndScope&) = delete;
    CStatusWndScope& operator=(const CStatusWndScope&) = delete;

private:
    CBaseParmSrc& m_source;
    CProgressDisplay* m_pKept;
};
