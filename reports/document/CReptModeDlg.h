#pragma once
// "Report Mode": how a report's time window is treated when the report is
// opened. The mode is the index of the chosen radio button (Fixed 0,
// Current 1, Previous 2, Last 3), -1 when none is chosen.

#include "platform/ui/CDialog.h"

class CReptModeDlg : public CDialog {
    DECLARE_DYNAMIC(CReptModeDlg)
public:
    enum { IDD = 37120 };
    enum { IDC_MODE_FIXED = 37121, IDC_MODE_CURRENT = 37122, IDC_MODE_PREVIOUS = 37123, IDC_MODE_LAST = 37124 };

    explicit CReptModeDlg(CWnd* pParent = nullptr);

    int m_nMode = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
