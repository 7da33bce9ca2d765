#include "setup/device/CKiv2_LoggerPropDlg.h"

IMPLEMENT_DYNAMIC(CKiv2_LoggerPropDlg, CDialog)

CKiv2_LoggerPropDlg::CKiv2_LoggerPropDlg(CWnd* pParent) : CDialog(IDD, pParent) {}
