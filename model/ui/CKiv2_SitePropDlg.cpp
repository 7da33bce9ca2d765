#include "model/ui/CKiv2_SitePropDlg.h"

#include "model/CKiv2_SiteObj.h"
#include "model/ProjTreeLinks.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

namespace {

constexpr int IDC_SITE_NAME = 1137;
constexpr int IDC_SITE_DESC = 1138;

} // namespace

IMPLEMENT_DYNAMIC(CKiv2_SitePropDlg, CDialog)

CKiv2_SitePropDlg::CKiv2_SitePropDlg(CProjTreeDoc* pDoc, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pDoc(pDoc)
{
}

BOOL CKiv2_SitePropDlg::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    m_strOpeningName = m_strName;
    return bResult;
}

void CKiv2_SitePropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SITE_NAME, m_strName);
    DDX_Text(pDX, IDC_SITE_DESC, m_strDesc);
}

void CKiv2_SitePropDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_strName.Trim();
    if (m_strName.IsEmpty()) {
        AfxMessageBox("Empty site name.", MB_OK);
        return;
    }
    if (m_pDoc == nullptr) {
        AfxMessageBox("Invalid document.", MB_OK);
        return;
    }
    const CKiv2_SiteArray* pSites = m_pDoc->GetSiteArray();
    if (pSites == nullptr) {
        AfxMessageBox("Invalid site array.", MB_OK);
        return;
    }
    // Only another site can clash: names are unique without regard to case,
    // so a name equal to the opening one in that sense is this site's own.
    const bool bRename = m_strName.CompareNoCase(m_strOpeningName) != 0;
    if (bRename && pSites->HasSiteName(m_strName)) {
        CString text;
        text.Format("Site '%s' already exist.", m_strName);
        AfxMessageBox(text, MB_OK);
        return;
    }
    EndDialog(IDOK);
}
