#include "setup/device/CKiv2_DevSchSht.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CPelkDataSrc.h"
#include "setup/device/DevSheetPages.h"

IMPLEMENT_DYNAMIC(CKiv2_DevSchSht, CPropertySheet)

CKiv2_DevSchSht::CKiv2_DevSchSht(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(IDS_CAPTION, pParentWnd, iSelectPage), m_pDoc(pDoc), m_pDataSrc(pDataSrc)
{
    if (pDataSrc == nullptr)
        return;
    m_pInterrogationPage.reset(MakeInterrogationSchedulePage(pDataSrc));
    if (pDataSrc->IsKindOf(RUNTIME_CLASS(CPelkDataSrc)))
        m_pSyncRTCPage.reset(MakeSyncRTCSchedulePage(pDataSrc));
    if (m_pInterrogationPage)
        AddPage(m_pInterrogationPage.get());
    if (m_pSyncRTCPage)
        AddPage(m_pSyncRTCPage.get());
}

CKiv2_DevSchSht::~CKiv2_DevSchSht()
{
    // The window goes before the pages it shows.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

CKiv2_DevSchSht* CKiv2_DevSchSht::GetSchSheet(const CPropertyPage* pPage)
{
    return pPage != nullptr ? DYNAMIC_DOWNCAST(CKiv2_DevSchSht, pPage->GetSheet()) : nullptr;
}

BOOL CKiv2_DevSchSht::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    CenterWindow();
    return bResult;
}
