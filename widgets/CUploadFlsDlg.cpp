#include "widgets/CUploadFlsDlg.h"

#include "core/ui/FileDialogs.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CUploadFlsDlg, CDialog)

BEGIN_MESSAGE_MAP(CUploadFlsDlg, CDialog)
    ON_BN_CLICKED(IDC_FULL, OnRangeChange)
    ON_BN_CLICKED(IDC_PARTIAL, OnRangeChange)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowseFile)
END_MESSAGE_MAP()

CUploadFlsDlg::CUploadFlsDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CUploadFlsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIRST_PAGE, m_nFirstPage);
    DDX_Text(pDX, IDC_NUM_PAGES, m_nNumPages);
    DDX_Radio(pDX, IDC_OVERWRITE, m_nOutputMode);
    DDX_Radio(pDX, IDC_FULL, m_nRange);
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
}

BOOL CUploadFlsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    OnRangeChange();
    return TRUE;
}

// The page edits only matter for a partial upload.
void CUploadFlsDlg::OnRangeChange()
{
    UpdateData(TRUE);
    const BOOL bPartial = m_nRange == kPartial ? TRUE : FALSE;
    for (int nID : {IDC_FIRST_PAGE, IDC_NUM_PAGES}) {
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(bPartial);
    }
}

void CUploadFlsDlg::OnBrowseFile()
{
    UpdateData(TRUE);
    const CString chosen = PromptPelkFlashFile(FALSE);
    // A cancelled choice keeps the name that was there.
    if (!chosen.IsEmpty())
        m_strFileName = chosen;
    UpdateData(FALSE);
}

const char* CUploadFlsDlg::CheckPartialRange() const
{
    if (m_nFirstPage < 0 || m_nFirstPage >= m_nTotalPages)
        return kBadFirstPageText;
    // Compared as differences so that no sum of two large counts overflows.
    if (m_nNumPages > 0 && m_nNumPages <= m_nTotalPages && m_nFirstPage <= m_nTotalPages - m_nNumPages)
        return nullptr;
    return kBadNumPagesText;
}

void CUploadFlsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strFileName.Trim();
    if (m_strFileName.IsEmpty()) {
        AfxMessageBox(kEmptyFileNameText);
        return;
    }
    if (m_nRange != kPartial) {
        m_nFirstPage = 0;
        m_nNumPages = m_nTotalPages;
        EndDialog(IDOK);
        return;
    }
    if (const char* pRefusal = CheckPartialRange()) {
        AfxMessageBox(pRefusal);
        return;
    }
    EndDialog(IDOK);
}
