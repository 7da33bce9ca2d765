#include "graphics/charts/ui/CGridSettingDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CGridSettingDlg, CDialog)

CGridSettingDlg::CGridSettingDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CGridSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GRID_ON, m_bGridOn);
    DDX_Text(pDX, IDC_GRID_HEIGHT, m_nHeight);
    DDX_Text(pDX, IDC_GRID_WIDTH, m_nWidth);
    DDX_Check(pDX, IDC_SNAP_TO_GRID, m_bSnapToGrid);
}
