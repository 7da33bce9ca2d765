#pragma once
// The one-page sheet of a sensor the program logs over a COM port of this
// computer. It holds two pages and shows the one its library entry wants:
// the WXT510 page for the weather transmitter, the port-only page for the
// DF868 flow meter, the CDOM sensor and the NTWC gauge. An entry of any
// other kind gets no page; the caller refuses such an entry first. The
// caller owns the sensor's node, the working copy (which the pages edit)
// and the reference copy.

#include "setup/CKiv2_SetupBaseSht.h"
#include "setup/CKiv2_SetupLogPCSensorPg.h"
#include "setup/CKiv2_SetupPanaDF868Pg.h"

class CKiv_DevNode;
class CKiv_DevLibNode;

class CKiv2_SetupLogPCSensorSht : public CKiv2_SetupBaseSht {
    DECLARE_DYNAMIC(CKiv2_SetupLogPCSensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63037;
    static constexpr DWORD kWXT510NID = 0x00130001;
    static constexpr DWORD kDF868NID = 0x001C0000;
    static constexpr DWORD kCDOMNID = 0x0010010E;
    static constexpr DWORD kNTWCGaugeNID = 0x001D001D;

    CKiv2_SetupLogPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef,
                              CWnd* pParentWnd, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);
    CKiv2_SetupLogPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef,
                              UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                              HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                              UINT nIDHeaderSubTitle);
    CKiv2_SetupLogPCSensorSht(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef,
                              LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                              HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                              UINT nIDHeaderSubTitle);

    // The entries this sheet has a page for.
    static bool HasPageFor(DWORD dwNID);

    // An existing sensor keeps its port settings.
    void SetExistingPort(BOOL bExisting);

    CKiv2_SetupLogPCSensorPg& GetWXT510Page() { return m_wxt510Page; }
    CKiv2_SetupPanaDF868Pg& GetPortPage() { return m_portPage; }

private:
    void ChoosePage(CKiv_DevNode* pNode, CKiv_DevLibNode* pWork, const CKiv_DevLibNode* pRef, UINT nIDHeaderTitle,
                    UINT nIDHeaderSubTitle);

    CKiv2_SetupLogPCSensorPg m_wxt510Page;
    CKiv2_SetupPanaDF868Pg m_portPage;
    CKiv_DevNode* m_pNode = nullptr;
    CKiv_DevLibNode* m_pWork = nullptr;
    const CKiv_DevLibNode* m_pRef = nullptr;
};
