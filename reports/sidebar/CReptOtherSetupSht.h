#pragma once
// "Report Other Setup": the settings of a report that its side bar does
// not show, on four pages. A single Close button stands where OK was;
// Escape and the title bar still cancel.

#include "platform/ui/CPropertySheet.h"
#include "reports/sidebar/CReptFlagOutputSetupPg.h"
#include "reports/sidebar/CReptParmOrderSetupPg.h"
#include "reports/sidebar/CReptTimeSetupPg.h"
#include "reports/sidebar/CReptUnitSetupPg.h"

class CReptOtherSetupSht : public CPropertySheet {
    DECLARE_DYNAMIC(CReptOtherSetupSht)
public:
    static constexpr UINT IDS_CAPTION = 37142;

    explicit CReptOtherSetupSht(CMirelReportDoc* pDoc, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // Shows the sheet for the document, owned by the main window.
    static void Show(CMirelReportDoc& doc);

    CReptUnitSetupPg m_UnitPage;
    CReptTimeSetupPg m_TimePage;
    CReptParmOrderSetupPg m_ParmOrderPage;
    CReptFlagOutputSetupPg m_FlagPage;
};

// Lets the report documents open the sheet (Report > Other Setup...).
void RegisterReportOtherSetup();
