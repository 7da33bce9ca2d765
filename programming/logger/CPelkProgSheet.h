#pragma once
// " Pelk Setup ": the modal sheet through which the user programs one Pelk
// logger over a live connection. Its connection page owns the link; every
// other page reaches it through CPelkBasePg. The sheet shows "Close" and
// "Apply" (no Cancel), and every 975 ms its timer calls the active page's
// OnSheetTimer, unless the previous call is still running (a logger wait
// inside it pumps messages, so ticks can arrive meanwhile).

#include "programming/logger/CPelkProgADPg.h"
#include "programming/logger/CPelkProgCmdPg.h"
#include "programming/logger/CPelkProgConnPg.h"
#include "programming/logger/CPelkProgGenPg.h"
#include "programming/logger/CPelkProgIOPg.h"
#include "programming/logger/CPelkProgKS230Pg.h"
#include "programming/logger/CPelkProgMemPg.h"
#include "programming/logger/CPelkProgPwrPg.h"
#include "programming/logger/CPelkProgSDI12Pg.h"
#include "platform/ui/CPropertySheet.h"

class CPelkProgSheet : public CPropertySheet {
    DECLARE_DYNAMIC(CPelkProgSheet)
public:
    static constexpr UINT IDS_CAPTION = 112;
    static constexpr UINT_PTR SheetTimerID = 13;
    static constexpr UINT SheetTimerMs = 975;

    explicit CPelkProgSheet(CWnd* pParentWnd = nullptr);
    ~CPelkProgSheet() override;

    // The sheet a page sits in, or null when it is in no CPelkProgSheet.
    static CPelkProgSheet* FromPage(const CPropertyPage* pPage);

    CPelkProgConnPg& GetConnPage() { return m_connPg; }

    // Gives every page that has a window the sibling query; the first
    // non-zero answer ends it.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);

    BOOL OnInitDialog() override;
    // A tick as the timer gives it; public so that tests can drive it.
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    BOOL IsInTimer() const { return m_bInTimer; }

protected:
    afx_msg void OnDestroy();
    // Close: the pages apply, then what a page queued for the next tick
    // is sent while the link is still open.
    afx_msg void OnCloseButton();
    DECLARE_MESSAGE_MAP()

private:
    void ArrangeButtons();

    // Constructed in this order, destroyed in the reverse.
    CPelkProgConnPg m_connPg;
    CPelkProgGenPg m_genPg;
    CPelkProgADPg m_adPg;
    CPelkProgSDI12Pg m_sdi12Pg;
    CPelkProgPwrPg m_pwrPg;
    CPelkProgKS230Pg m_ks230Pg;
    CPelkProgCmdPg m_cmdPg;
    CPelkProgMemPg m_memPg;
    CPelkProgIOPg m_ioPg;

    BOOL m_bInTimer = FALSE;
    UINT_PTR m_nTimerID = SheetTimerID;
};
