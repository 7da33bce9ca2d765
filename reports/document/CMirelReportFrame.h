#pragma once
// The MDI child frame of a report. It always shows maximized; when it is
// activated the report side bar is attached to its report, and when the
// user moves from a report to a window that is not one, it hides the main
// frame's report side bar, which only reports use.

#include "platform/ui/CFrameWnd.h"

class CMirelReportFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMirelReportFrame)
public:
    static constexpr int kShowMaximized = 3;

    void ActivateFrame(int nCmdShow = -1) override;
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
};
