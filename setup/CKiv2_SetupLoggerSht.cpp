#include "setup/CKiv2_SetupLoggerSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupLoggerSht, CKiv2_SetupBaseSht)

CKiv2_SetupLoggerSht::CKiv2_SetupLoggerSht(CCommPortInfo* pPortInfo, CCommOption* pCommOption, CWnd* pParentWnd,
                                           UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(IDS_CAPTION, pParentWnd, 0, nullptr, nullptr, nullptr), m_pPortInfo(pPortInfo),
      m_pCommOption(pCommOption)
{
    AddLoggerPage(nIDHeaderTitle, nIDHeaderSubTitle);
}

CKiv2_SetupLoggerSht::CKiv2_SetupLoggerSht(CCommPortInfo* pPortInfo, CCommOption* pCommOption, UINT nIDCaption,
                                           CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                           HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                                           UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(nIDCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader),
      m_pPortInfo(pPortInfo), m_pCommOption(pCommOption)
{
    AddLoggerPage(nIDHeaderTitle, nIDHeaderSubTitle);
}

CKiv2_SetupLoggerSht::CKiv2_SetupLoggerSht(CCommPortInfo* pPortInfo, CCommOption* pCommOption, LPCTSTR pszCaption,
                                           CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                           HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                                           UINT nIDHeaderSubTitle)
    : CKiv2_SetupBaseSht(pszCaption, pParentWnd, iSelectPage, hbmWatermark, hpalWatermark, hbmHeader),
      m_pPortInfo(pPortInfo), m_pCommOption(pCommOption)
{
    AddLoggerPage(nIDHeaderTitle, nIDHeaderSubTitle);
}

void CKiv2_SetupLoggerSht::AddLoggerPage(UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
{
    m_page.LoadHeaderText(nIDHeaderTitle, nIDHeaderSubTitle);
    AddPage(&m_page);
}
