#pragma once
// The project setup wizard: a wizard-97 sheet of seven pages that build a
// monitoring network straight into the open project (sites, loggers and
// their sensors, outputs, logging, programming). Every Add, Delete and move
// changes the document when it is made; the Cancel button reads "&Close"
// and closing undoes nothing. The sheet keeps no state of its own: each
// page reads the document again when it becomes active.

#include "platform/ui/CPropertySheet.h"
#include "setup/CKiv2_ProjSetup_FinishPg.h"
#include "setup/CKiv2_ProjSetup_IntroPg.h"
#include "setup/CKiv2_ProjSetup_LogPg.h"
#include "setup/CKiv2_ProjSetup_LoggerPg.h"
#include "setup/CKiv2_ProjSetup_OutputPg.h"
#include "setup/CKiv2_ProjSetup_SensorPg.h"
#include "setup/CKiv2_ProjSetup_SitePg.h"

class CQuorixDoc;

class CKiv2_ProjSetupSht : public CPropertySheetEx {
    DECLARE_DYNAMIC(CKiv2_ProjSetupSht)
public:
    static constexpr UINT IDS_CAPTION = 367;
    static constexpr int OffsetX = 200;
    static constexpr int OffsetY = 150;
    // The header and watermark pictures the setup command loads.
    static constexpr UINT IDB_HEADER = 777;
    static constexpr UINT IDB_WATERMARK = 778;

    CKiv2_ProjSetupSht(CQuorixDoc* pDoc, CWnd* pParentWnd);
    CKiv2_ProjSetupSht(CQuorixDoc* pDoc, UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                       HPALETTE hpalWatermark, HBITMAP hbmHeader);
    // Without a document: the pages then do nothing.
    CKiv2_ProjSetupSht(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                       HPALETTE hpalWatermark, HBITMAP hbmHeader);

    CQuorixDoc* GetDocument() const { return m_pDoc; }
    // The page's sheet when it is a project setup wizard, else null.
    static CKiv2_ProjSetupSht* FromPage(const CPropertyPage* pPage);

    BOOL OnInitDialog() override;

    // The pages, in page order.
    CKiv2_ProjSetup_IntroPg m_introPg;
    CKiv2_ProjSetup_SitePg m_sitePg;
    CKiv2_ProjSetup_LoggerPg m_loggerPg;
    CKiv2_ProjSetup_SensorPg m_sensorPg;
    CKiv2_ProjSetup_OutputPg m_outputPg;
    CKiv2_ProjSetup_LogPg m_logPg;
    CKiv2_ProjSetup_FinishPg m_finishPg;

private:
    void AddPages();

    CQuorixDoc* m_pDoc = nullptr;
    CWnd* m_pPlaceParent = nullptr;
};
