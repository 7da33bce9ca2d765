#include "reports/sidebar/CReptOtherSetupSht.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/document/ReportSetupHook.h"

IMPLEMENT_DYNAMIC(CReptOtherSetupSht, CPropertySheet)

CReptOtherSetupSht::CReptOtherSetupSht(CMirelReportDoc* pDoc, CWnd* pParentWnd)
    : CPropertySheet(IDS_CAPTION, pParentWnd)
{
    CBaseReptSetupPg* pages[] = {&m_UnitPage, &m_TimePage, &m_ParmOrderPage, &m_FlagPage};
    for (CBaseReptSetupPg* pPage : pages) {
        pPage->SetReportDoc(pDoc);
        AddPage(pPage);
    }
}

BOOL CReptOtherSetupSht::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    if (CWnd* pClose = GetDlgItem(IDOK)) {
        if (CWnd* pHelp = GetDlgItem(IDHELP)) {
            CRect helpRect;
            CRect closeRect;
            pHelp->GetWindowRect(&helpRect);
            pClose->GetWindowRect(&closeRect);
            ScreenToClient(&helpRect);
            pClose->MoveWindow(helpRect.left, helpRect.top, closeRect.Width(), closeRect.Height());
        }
        pClose->SetWindowText("Close");
    }
    const int hidden[] = {ID_APPLY_NOW, IDCANCEL, IDHELP};
    for (int nID : hidden) {
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->ShowWindow(SW_HIDE);
    }
    return bResult;
}

void CReptOtherSetupSht::Show(CMirelReportDoc& doc)
{
    CReptOtherSetupSht sheet(&doc);
    sheet.DoModal();
}

void RegisterReportOtherSetup()
{
    SetReportOtherSetupShower(&CReptOtherSetupSht::Show);
}
