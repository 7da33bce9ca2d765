#pragma once
// A docking panel whose window comes with a later part of the program: it
// takes the panel's place on the frame (its title, id and docking side)
// and says plainly that the panel is not available in this version.

#include "platform/ui/COXSizeControlBar.h"

class CPanelStandInBar : public COXSizeControlBar {
    DECLARE_DYNAMIC(CPanelStandInBar)
public:
    // The text it shows for a panel of that title.
    static CString MessageFor(LPCTSTR lpszTitle);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
