#pragma once
// The analog sensor sheet: one page (CKiv2_SetupDumbSensorPg) over the
// caller's logger node, working copy and reference copy. Set the option
// flag to 0 before the run for an existing sensor; it starts at 1, a
// sensor being added.

#include "setup/CKiv2_SetupDumbSensorPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"

class CKiv2_SetupDumbSensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupDumbSensorPg> {
    DECLARE_DYNAMIC(CKiv2_SetupDumbSensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63021;
    // Header title of an existing sensor's sheet.
    static constexpr UINT IDS_EXISTING_TITLE = 63025;

    CKiv2_SetupDumbSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                             const CKiv_DevLibNode* pRefLibNode, CWnd* pParentWnd, UINT nIDHeaderTitle,
                             UINT nIDHeaderSubTitle);
    CKiv2_SetupDumbSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                             const CKiv_DevLibNode* pRefLibNode, UINT nIDCaption, CWnd* pParentWnd,
                             UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader,
                             UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);
    CKiv2_SetupDumbSensorSht(CKiv_DevNode* pLoggerNode, CKiv_DevLibNode* pWorkLibNode,
                             const CKiv_DevLibNode* pRefLibNode, LPCTSTR pszCaption, CWnd* pParentWnd,
                             UINT iSelectPage, HBITMAP hbmWatermark, HPALETTE hpalWatermark, HBITMAP hbmHeader,
                             UINT nIDHeaderTitle, UINT nIDHeaderSubTitle);
};
