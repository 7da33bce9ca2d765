#include "widgets/CUploadStatDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CUploadStatDlg, CDialog)

CUploadStatDlg::CUploadStatDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CUploadStatDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NUM_RECORDS, m_strNumRecords);
    DDX_Text(pDX, IDC_LAST_RECORD, m_strLastRecord);
    DDX_Text(pDX, IDC_FIRST_RECORD, m_strFirstRecord);
}
