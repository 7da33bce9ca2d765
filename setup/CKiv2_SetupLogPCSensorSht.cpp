#include "setup/CKiv2_SetupLogPCSensorSht.h"

#include "model/CKiv_DevLibNode.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupLogPCSensorSht, CKiv2_SetupBaseSht)

CKiv2_SetupLogPCSensorSht::CKiv2_SetupLogPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork,
                                                     const CKiv_DevLibNode* pRef, CWnd* pParentWnd,
                                                     UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(IDS_CAPTION, pParentWnd, 0, nullptr, nullptr, nullptr)
{
    ChoosePage(pNode, pWork, pRef, nIDHeaderTitle, nIDHeaderSubTitle);
}

CKiv2_SetupLogPCSensorSht::CKiv2_SetupLogPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork,
                                                     const CKiv_DevLibNode* pRef, UINT nIDCaption,
                                                     CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                                     HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                                                     UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(nIDCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader)
{
    ChoosePage(pNode, pWork, pRef, nIDHeaderTitle, nIDHeaderSubTitle);
}

CKiv2_SetupLogPCSensorSht::CKiv2_SetupLogPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork,
                                                     const CKiv_DevLibNode* pRef, LPCTSTR pszCaption,
                                                     CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                                     HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                                                     UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(pszCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader)
{
    ChoosePage(pNode, pWork, pRef, nIDHeaderTitle, nIDHeaderSubTitle);
}

bool CKiv2_SetupLogPCSensorSht::HasPageFor(DWORD dwNID)
{
    return dwNID == kWXT510NID || dwNID == kDF868NID || dwNID == kCDOMNID || dwNID == kNTWCGaugeNID;
}

void CKiv2_SetupLogPCSensorSht::ChoosePage(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef,
                                           UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
{
    m_pNode = pNode;
    m_pWork = pWork;
    m_pRef = pRef;
    m_wxt510Page.SetWorkLibNode(pWork);
    m_portPage.SetWorkLibNode(pWork);
    m_wxt510Page.LoadHeaderText(nIDHeaderTitle, nIDHeaderSubTitle);
    const DWORD dwNID = pWork != nullptr ? pWork->GetDevNID() : 0;
    if (dwNID == kWXT510NID) {
        AddPage(&m_wxt510Page);
    } else if (dwNID == kDF868NID) {
        AddPage(&m_portPage);
    } else if (dwNID == kCDOMNID || dwNID == kNTWCGaugeNID) {
        m_portPage.LoadHeaderText(nIDHeaderTitle, nIDHeaderSubTitle);
        AddPage(&m_portPage);
    }
}

void CKiv2_SetupLogPCSensorSht::SetExistingPort(BOOL bExisting)
{
    m_wxt510Page.SetExistingPort(bExisting);
    m_portPage.SetExistingPort(bExisting);
}
