#include "shell/CPromptBasemapNameDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CPromptBasemapNameDlg, CDialog)

// The OK button has an id of its own; it does what Enter does.
BEGIN_MESSAGE_MAP(CPromptBasemapNameDlg, CDialog)
    ON_BN_CLICKED(IDC_OK, OnOK)
END_MESSAGE_MAP()

CPromptBasemapNameDlg::CPromptBasemapNameDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPromptBasemapNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

BOOL CPromptBasemapNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDefID(IDC_OK);
    return TRUE;
}

void CPromptBasemapNameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strName.Trim();
    if (m_strName.IsEmpty()) {
        AfxMessageBox("Empty basemap name.", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
