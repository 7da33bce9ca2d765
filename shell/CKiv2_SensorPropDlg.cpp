#include "shell/CKiv2_SensorPropDlg.h"

IMPLEMENT_DYNAMIC(CKiv2_SensorPropDlg, CDialog)

CKiv2_SensorPropDlg::CKiv2_SensorPropDlg(CWnd* pParent) : CDialog(IDD, pParent) {}
