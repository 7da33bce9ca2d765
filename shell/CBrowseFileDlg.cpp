#include "shell/CBrowseFileDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CBrowseFileDlg, CDialog)

CBrowseFileDlg::CBrowseFileDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CBrowseFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
}

BOOL CBrowseFileDlg::OnInitDialog()
{
    if (m_FileEdit.Initialize(IDC_FILE_NAME, this)) {
        m_FileEdit.SetDialogTitle(kTitle);
        m_FileEdit.SetFileFilter(kFilter);
        m_FileEdit.SetDefaultExtension(kDefaultExtension);
    }
    // The base moves the file name into the edit.
    return CDialog::OnInitDialog();
}

BOOL CBrowseFileChooser::ChooseImportFile(CString& path)
{
    CBrowseFileDlg dlg;
    dlg.m_strFileName = path;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    path = dlg.m_strFileName;
    return TRUE;
}
