#pragma once
// The logger communication sheet: one page over the caller's port settings
// and connection chain (both stay the caller's; the caller works on copies
// and takes them back only after ID_WIZFINISH).

#include "setup/CKiv2_SetupBaseSht.h"
#include "setup/CKiv2_SetupLoggerPg.h"

class CCommOption;
class CCommPortInfo;

class CKiv2_SetupLoggerSht : public CKiv2_SetupBaseSht {
    DECLARE_DYNAMIC(CKiv2_SetupLoggerSht)
public:
    static constexpr UINT IDS_CAPTION = 63014;

    CKiv2_SetupLoggerSht(CCommPortInfo* pPortInfo, CCommOption* pCommOption, CWnd* pParentWnd, UINT nIDHeaderTitle,
                         UINT nIDHeaderSubTitle);
    CKiv2_SetupLoggerSht(CCommPortInfo* pPortInfo, CCommOption* pCommOption, UINT nIDCaption, CWnd* pParentWnd,
                         UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader,
                         UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);
    CKiv2_SetupLoggerSht(CCommPortInfo* pPortInfo, CCommOption* pCommOption, LPCTSTR pszCaption, CWnd* pParentWnd,
                         UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader,
                         UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);

    CCommPortInfo* GetPortInfo() const { return m_pPortInfo; }
    CCommOption* GetCommOption() const { return m_pCommOption; }
    CKiv2_SetupLoggerPg& GetLoggerPage() { return m_page; }

private:
    void AddLoggerPage(UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);

    CKiv2_SetupLoggerPg m_page;
    CCommPortInfo* m_pPortInfo;
    CCommOption* m_pCommOption;
};
