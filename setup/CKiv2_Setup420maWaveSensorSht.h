#pragma once
// The 4-20 mA wave gauge sheet: one page (CKiv2_Setup420maWaveSensorPg)
// over the caller's logger node, working copy and reference copy. The
// option flag starts at 1, a gauge being added.

#include "setup/CKiv2_Setup420maWaveSensorPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"

class CKiv2_Setup420maWaveSensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_Setup420maWaveSensorPg> {
    DECLARE_DYNAMIC(CKiv2_Setup420maWaveSensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63080;

    CKiv2_Setup420maWaveSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                                  const CKiv_DevLibNode* pRefLibNode, CWnd* pParentWnd, UINT nIDHeaderTitle,
                                  UINT nIDHeaderSubTitle);
    CKiv2_Setup420maWaveSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                                  const CKiv_DevLibNode* pRefLibNode, UINT nIDCaption, CWnd* pParentWnd,
                                  UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark,
                                  HBITMAP hbmHeader, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);
    CKiv2_Setup420maWaveSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                                  const CKiv_DevLibNode* pRefLibNode, LPCTSTR pszCaption, CWnd* pParentWnd,
                                  UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark,
                                  HBITMAP hbmHeader, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);
};
