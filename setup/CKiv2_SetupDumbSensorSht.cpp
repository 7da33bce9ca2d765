#include "setup/CKiv2_SetupDumbSensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupDumbSensorSht, CKiv2_SetupParmSelSht)

CKiv2_SetupDumbSensorSht::CKiv2_SetupDumbSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                                                   const CKiv_DevLibNode* pRefLibNode, CWnd* pParentWnd,
                                                   UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CKiv2_SetupParmSelShtOf(pLoggerNode, pWorkLibNode, pRefLibNode, IDS_CAPTION, pParentWnd, 0, nullptr, nullptr,
                              nullptr, nIDHeaderTitle, nIDHeaderSubTitle)
{
}

CKiv2_SetupDumbSensorSht::CKiv2_SetupDumbSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                                                   const CKiv_DevLibNode* pRefLibNode, UINT nIDCaption,
                                                   CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                                   HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                                                   UINT nIDHeaderSubTitle)
    : CKiv2_SetupParmSelShtOf(pLoggerNode, pWorkLibNode, pRefLibNode, nIDCaption, pParentWnd, iSelectPage,
                              hbmWatermark, hpalWatermark, hbmHeader, nIDHeaderTitle, nIDHeaderSubTitle)
{
}

CKiv2_SetupDumbSensorSht::CKiv2_SetupDumbSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                                                   const CKiv_DevLibNode* pRefLibNode, LPCTSTR pszCaption,
                                                   CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                                   HPALETTE hpalWatermark, HBITMAP hbmHeader, UINT nIDHeaderTitle,
                                                   UINT nIDHeaderSubTitle)
    : CKiv2_SetupParmSelShtOf(pLoggerNode, pWorkLibNode, pRefLibNode, pszCaption, pParentWnd, iSelectPage,
                              hbmWatermark, hpalWatermark, hbmHeader, nIDHeaderTitle, nIDHeaderSubTitle)
{
}
