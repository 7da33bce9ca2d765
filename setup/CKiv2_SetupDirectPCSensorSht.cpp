#include "setup/CKiv2_SetupDirectPCSensorSht.h"

#include "model/CKiv_DevNode.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupDirectPCSensorSht, CKiv2_SetupBaseSht)

CKiv2_SetupDirectPCSensorSht::CKiv2_SetupDirectPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork,
                                                           const CKiv_DevLibNode* pRef, CWnd* pParentWnd,
                                                           UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(IDS_CAPTION, pParentWnd, 0, nullptr, nullptr, nullptr)
{
    BuildPage(pNode, pWork, pRef, nIDHeaderTitle, nIDHeaderSubTitle);
}

CKiv2_SetupDirectPCSensorSht::CKiv2_SetupDirectPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork,
                                                           const CKiv_DevLibNode* pRef, UINT nIDCaption,
                                                           CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                                           HPALETTE hpalWatermark, HBITMAP hbmHeader,
                                                           UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(nIDCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader)
{
    BuildPage(pNode, pWork, pRef, nIDHeaderTitle, nIDHeaderSubTitle);
}

CKiv2_SetupDirectPCSensorSht::CKiv2_SetupDirectPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork,
                                                           const CKiv_DevLibNode* pRef, LPCTSTR pszCaption,
                                                           CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                                           HPALETTE hpalWatermark, HBITMAP hbmHeader,
                                                           UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(pszCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader)
{
    BuildPage(pNode, pWork, pRef, nIDHeaderTitle, nIDHeaderSubTitle);
}

void CKiv2_SetupDirectPCSensorSht::BuildPage(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork,
                                             const CKiv_DevLibNode* pRef, UINT nIDHeaderTitle,
                                             UINT nIDHeaderSubTitle)
{
    m_pNode = pNode;
    m_pWork = pWork;
    m_pRef = pRef;
    m_page.Attach(pWork, pNode != nullptr ? &pNode->GetCommOption() : nullptr);
    m_page.LoadHeaderText(nIDHeaderTitle, nIDHeaderSubTitle);
    AddPage(&m_page);
}
