#pragma once
// " Parameter Order ": the report's items, one line each, moved up and down
// with two buttons. Each move is stored in the document at once.

#include "reports/sidebar/CBaseReptSetupPg.h"

#include "platform/ui/CComboBox.h"

class CReptParmOrderSetupPg : public CBaseReptSetupPg {
    DECLARE_DYNCREATE(CReptParmOrderSetupPg)
public:
    enum { IDD = 37170 };
    enum { IDC_ITEMS = 37171, IDC_UP = 37172, IDC_DOWN = 37173 };

    CReptParmOrderSetupPg();

    // The line of a report item: "device [id].parameter (unit)".
    static CString ItemLine(const CMirelReportDoc& doc, int nItem);

    CListBox m_ItemList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    afx_msg void OnSelChangeItems();
    afx_msg void OnUp();
    afx_msg void OnDown();

    // Moves the line and the item at nFrom to nTo, a neighbour.
    void MoveItem(int nFrom, int nTo);
    void UpdateButtons();
    void WriteOrderToDiag();

    DECLARE_MESSAGE_MAP()
};
