#pragma once
// The page base of the report's other setup: the report document the page
// edits (null until the sheet hands it over) and the item data of the tree
// item the unit page shows (-1 for none).

#include "platform/ui/CPropertySheet.h"

class CMirelReportDoc;

class CBaseReptSetupPg : public CPropertyPage {
    DECLARE_DYNCREATE(CBaseReptSetupPg)
public:
    CBaseReptSetupPg() = default;
    explicit CBaseReptSetupPg(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

    void SetReportDoc(CMirelReportDoc* pDoc) { m_pDoc = pDoc; }
    CMirelReportDoc* GetReportDoc() const { return m_pDoc; }

protected:
    CMirelReportDoc* m_pDoc = nullptr;
    int m_nRememberedItem = -1;
};
