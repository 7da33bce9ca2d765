#include "setup/CKiv2_ProjSetup_SitePg.h"

#include "core/TextHelpers.h"
#include "model/CKiv2_SiteObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CStdCtrls.h"
#include "project/CQuorixDoc.h"

#include <memory>

IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_SitePg, CKiv2_ProjSetup_BasePg)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_SitePg, CKiv2_ProjSetup_BasePg)
    ON_BN_CLICKED(CKiv2_ProjSetup_BasePg::IDC_ADD, OnAdd)
END_MESSAGE_MAP()

namespace {

constexpr CKiv2_ProjSetup_BasePg::CItemToolTip kSiteToolTips[] = {
    {CKiv2_ProjSetup_BasePg::IDC_STEP_PICTURE, "Project guide - Step 1: setup site"},
    {CKiv2_ProjSetup_BasePg::IDC_PROJECT_MAP, "Project Map"},
    {CKiv2_ProjSetup_BasePg::IDC_ADD, "Add new site to the project"},
    {CKiv2_ProjSetup_BasePg::IDC_DELETE, "Remove the selected site, data logger or sensor"},
    {CKiv2_ProjSetup_BasePg::IDC_UP, "Move the selected site, data logger or sensor up"},
    {CKiv2_ProjSetup_BasePg::IDC_DOWN, "Move the selected site, data logger or sensor down"},
    {CKiv2_ProjSetup_BasePg::IDC_NAME, "Site name is required and must be unique"},
    {CKiv2_ProjSetup_BasePg::IDC_DESC, "Site description is optional"},
    {CKiv2_ProjSetup_BasePg::IDC_NAME_LABEL, "Site name is required and must be unique"},
    {CKiv2_ProjSetup_BasePg::IDC_DESC_LABEL, "Site description is optional"},
};

} // namespace

CKiv2_ProjSetup_SitePg::CKiv2_ProjSetup_SitePg() : CKiv2_ProjSetup_BasePg(kLook)
{
    m_strName = "Site1";
}

BOOL CKiv2_ProjSetup_SitePg::OnInitDialog()
{
    CKiv2_ProjSetup_BasePg::OnInitDialog();
    for (int nID : {IDC_MFG, IDC_DEVICES, IDC_GROUP, IDC_IMAGE, IDC_DOCUMENT})
        ShowItem(nID, false);
    SetDlgItemText(IDC_NAME_LABEL, "Site Name");
    SetItemToolTips(kSiteToolTips);
    return TRUE;
}

BOOL CKiv2_ProjSetup_SitePg::OnSetActive()
{
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CKiv2_ProjSetup_BasePg::OnSetActive();
}

void CKiv2_ProjSetup_SitePg::SelectName()
{
    if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(IDC_NAME))) {
        pEdit->SetFocus();
        pEdit->SetSel(0, -1);
    }
}

int CKiv2_ProjSetup_SitePg::AddSite()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !UpdateData(TRUE))
        return 0;
    m_strName.Trim();
    m_strDesc.Trim();
    if (m_strName.IsEmpty()) {
        AfxMessageBox("Please enter site name.", MB_OK);
        if (CWnd* pEdit = GetDlgItem(IDC_NAME))
            pEdit->SetFocus();
        return 0;
    }
    CKiv2_SiteArray& sites = pDoc->m_SiteArray;
    if (sites.FindSite(m_strName) != nullptr) {
        CString text;
        text.Format("Site '%s' already exist.", m_strName.GetString());
        AfxMessageBox(text, MB_OK);
        UpdateData(FALSE);
        SelectName();
        return 0;
    }
    auto pSite = std::make_unique<CKiv2_SiteObj>();
    pSite->SetName(m_strName);
    pSite->SetDesc(m_strDesc);
    pSite->SetSiteID(sites.NextSiteID());
    sites.Add(pSite.release());
    pDoc->SetModifiedFlag(TRUE);
    RebuildTree();
    m_strName = MakeNextName(m_strName);
    UpdateData(FALSE);
    SelectName();
    return 1;
}

void CKiv2_ProjSetup_SitePg::OnAdd()
{
    AddSite();
}

LRESULT CKiv2_ProjSetup_SitePg::OnWizardNext()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !UpdateData(TRUE))
        return -1;
    if (pDoc->m_SiteArray.GetSize() == 0)
        AddSite();
    if (pDoc->m_SiteArray.GetSize() == 0) {
        AfxMessageBox("Please add at least 1 site before proceeding.", MB_OK);
        return -1;
    }
    return CKiv2_ProjSetup_BasePg::OnWizardNext();
}
