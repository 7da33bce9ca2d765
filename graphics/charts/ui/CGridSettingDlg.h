#pragma once
// The grid of a custom display page: on or off, cell height and width in
// pixels, and snapping. The caller sets the four before DoModal and reads
// them after IDOK; the standard OK and Cancel.

#include "platform/ui/CDialog.h"

class CGridSettingDlg : public CDialog {
    DECLARE_DYNAMIC(CGridSettingDlg)
public:
    enum { IDD = 261 };
    enum : UINT { IDC_GRID_ON = 1828, IDC_GRID_HEIGHT = 1826, IDC_GRID_WIDTH = 1827, IDC_SNAP_TO_GRID = 1844 };

    explicit CGridSettingDlg(CWnd* pParentWnd = nullptr);

    int m_bGridOn = 0;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_bSnapToGrid = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
