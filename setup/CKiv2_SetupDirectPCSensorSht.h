#pragma once
// The one-page sheet of a sensor wired straight to a COM port of this
// computer. The caller owns the sensor's device node (whose connection
// chain Finish adjusts), the working copy of its library entry (whose port
// settings the page edits) and the reference copy.

#include "setup/CKiv2_SetupBaseSht.h"
#include "setup/CKiv2_SetupDirectPCSensorPg.h"

class CKiv_DevNode;
class CKiv_DevLibNode;

class CKiv2_SetupDirectPCSensorSht : public CKiv2_SetupBaseSht {
    DECLARE_DYNAMIC(CKiv2_SetupDirectPCSensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63041;
    static constexpr UINT IDS_TITLE = 63042;
    static constexpr UINT IDS_SUBTITLE = 63043;

    CKiv2_SetupDirectPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef,
                                 CWnd* pParentWnd, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);
    CKiv2_SetupDirectPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef,
                                 UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                 HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                                 UINT nIDHeaderSubTitle);
    CKiv2_SetupDirectPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef,
                                 LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                 HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                                 UINT nIDHeaderSubTitle);

    // The Property command edits a copy of the node's chain rather than
    // the node's own.
    void EditChain(CCommOption& chain) { m_page.Attach(m_pWork, &chain); }
    // An existing sensor keeps its port settings; a new one starts from
    // its kind's defaults.
    void SetExistingPort(BOOL bExisting) { m_page.SetExistingPort(bExisting); }

    CKiv2_SetupDirectPCSensorPg& GetPage() { return m_page; }

private:
    void BuildPage(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef, UINT nIDHeaderTitle,
                   UINT nIDHeaderSubTitle);

    CKiv2_SetupDirectPCSensorPg m_page;
    CKiv_DevNode* m_pNode = nullptr;
    CKiv_DevLibNode* m_pWork = nullptr;
    const CKiv_DevLibNode* m_pRef = nullptr;
};
