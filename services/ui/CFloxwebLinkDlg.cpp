#include "services/ui/CFloxwebLinkDlg.h"

#include "core/CDebugObj.h"
#include "core/ui/ControlHelpers.h"
#include "model/CKiv2_SiteObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"

namespace {

constexpr int IDC_LIST = 2270;
constexpr int IDC_PROMPT = 2269;

constexpr UINT IDS_AREA = 62946;
constexpr UINT IDS_SITE = 62607;
constexpr UINT IDS_CAPTION = 62947;
constexpr UINT IDS_PROMPT = 62948;

CString FormatWithKind(UINT nID, const CString& kind)
{
    CString format;
    format.LoadString(nID);
    format.Replace("%1", kind);
    return format;
}

} // namespace

CFloxwebLinkDlg::CFloxwebLinkDlg(CFloxwebLinkInfo* pInfo, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_nTarget(pInfo != nullptr ? pInfo->link.nTarget : 0), m_pInfo(pInfo)
{
}

void CFloxwebLinkDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CFloxwebLinkDlg::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    const int nKind = m_pInfo != nullptr ? m_pInfo->link.nKind : 0;
    CString kind;
    if (nKind == kAreaLink || nKind == kSiteLink)
        kind.LoadString(nKind == kAreaLink ? IDS_AREA : IDS_SITE);
    if (nKind == kAreaLink)
        FillAreaList();
    else if (nKind == kSiteLink)
        FillSiteList();
    if (SetComboSelByItemData(m_List, static_cast<DWORD_PTR>(m_nTarget)) < 0)
        m_List.SetCurSel(-1);
    GetDlgItem(IDC_PROMPT)->SetWindowText(FormatWithKind(IDS_PROMPT, kind));
    SetWindowText(FormatWithKind(IDS_CAPTION, kind));
    return bResult;
}

BOOL CFloxwebLinkDlg::HasProjectAndPage() const
{
    if (m_pInfo->pDoc != nullptr && m_pInfo->pPageLinks != nullptr)
        return TRUE;
    GetDebugObj().DiagLine("Invalid QuorixDoc or CustDoc obj.");
    return FALSE;
}

BOOL CFloxwebLinkDlg::IsLinked(int nKind, int nTarget) const
{
    for (const CFloxwebLink& link : *m_pInfo->pPageLinks) {
        if (link.nKind == nKind && link.nTarget == nTarget)
            return TRUE;
    }
    return FALSE;
}

BOOL CFloxwebLinkDlg::AddTarget(const CString& name, int nTarget)
{
    const int nItem = m_List.AddString(name);
    if (nItem < 0)
        return FALSE;
    m_List.SetItemData(nItem, static_cast<DWORD_PTR>(nTarget));
    return TRUE;
}

void CFloxwebLinkDlg::FillAreaList()
{
    if (!HasProjectAndPage())
        return;
    CQuorixDoc& doc = *m_pInfo->pDoc;
    for (int i = 0; i < doc.GetAreaCount(); ++i) {
        const int nAreaID = doc.GetAreaID(i);
        if (IsLinked(kAreaLink, nAreaID)) {
            CString text;
            text.Format("Area '%d' already linked.", nAreaID);
            GetDebugObj().DiagLine(text);
        } else if (!AddTarget(doc.GetAreaName(), nAreaID)) {
            break;
        }
    }
    if (m_List.GetCount() == 0)
        AfxMessageBox("All Floxweb areas have been linked.", MB_OK);
}

void CFloxwebLinkDlg::FillSiteList()
{
    if (!HasProjectAndPage())
        return;
    CQuorixDoc& doc = *m_pInfo->pDoc;
    for (int i = 0; i < doc.m_SiteArray.GetSize(); ++i) {
        const CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(i);
        if (IsLinked(kSiteLink, i)) {
            CString text;
            text.Format("Site '%d' already linked.", i);
            GetDebugObj().DiagLine(text);
        } else if (!AddTarget(pSite != nullptr ? pSite->GetName() : CString(), i)) {
            break;
        }
    }
    if (m_List.GetCount() == 0)
        AfxMessageBox("All Floxweb sites have been linked.", MB_OK);
}

void CFloxwebLinkDlg::OnOK()
{
    UpdateData(TRUE);
    const int nItem = m_List.GetCurSel();
    if (nItem < 0)
        return;
    m_nTarget = static_cast<int>(m_List.GetItemData(nItem));
    if (m_pInfo != nullptr)
        m_pInfo->link.nTarget = m_nTarget;
    EndDialog(IDOK);
}
