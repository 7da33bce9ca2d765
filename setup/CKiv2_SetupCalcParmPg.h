#pragma once
// The page of a calculated parameter the logger computes from one or two of
// its own parameters: level to flow through a lookup table, totals from a
// flow rate, area-velocity flow through a channel shape, wind direction
// corrected by a compass, dissolved gas pressure against the barometer.
// The kind is the working node's device NID.
//
// Finish writes the result unit, the two source indexes, the kind's
// arguments and the calculation code (kept as the node's device address)
// into the working node, and only when every check passed. Edits and
// imports of the lookup table change the node's table at once.

#include "platform/ui/CBitmap.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CListCtrl.h"
#include "setup/CKiv2_SetupCalcParmBasePg.h"

class CKiv_DevLibNode;

class CKiv2_SetupCalcParmPg : public CKiv2_SetupCalcParmBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupCalcParmPg)
public:
    enum { IDD = 23233 };
    static constexpr UINT IDS_TITLE = 63046;
    static constexpr UINT IDS_SUBTITLE = 63047;
    static constexpr int IDC_SOURCE1_LABEL = 2837;
    static constexpr int IDC_SOURCE1 = 2620;
    static constexpr int IDC_SOURCE2_LABEL = 2838;
    static constexpr int IDC_SOURCE2 = 2623;
    static constexpr int IDC_CALC_GROUP = 2732;
    static constexpr int IDC_CALC = 2621;
    static constexpr int IDC_TABLE = 2619;
    static constexpr int IDC_LOAD = 2622;
    static constexpr int IDC_EDIT_ENTRY = 1258;
    static constexpr int IDC_PICTURE = 2501;
    static constexpr int kDimLabelIDs[4] = {2651, 2653, 2655, 2657};
    static constexpr int kDimEditIDs[4] = {2652, 2654, 2656, 2658};
    static constexpr UINT IDI_TABLE_ENTRY = 133;
    static constexpr UINT IDI_TABLE_EMPTY = 162;
    // The rows the lookup table list shows, and the most entries an
    // import takes.
    static constexpr int TableRows = 50;

    CKiv2_SetupCalcParmPg();

    float m_fDim[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    CString m_strSource1Group;
    CString m_strSource2Group;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnWizardFinish() override;

    BOOL FillSourceCombos();
    void FillCalcCombo();
    void SetupTableList();
    void FillTableList();

    // The shape checks: bWrite 1 checks the page's dimensions and stores
    // them in the node's arguments, 0 reads them from the arguments.
    BOOL CheckPipeArgs(BOOL bWrite);
    BOOL CheckRectTriArgs(BOOL bWrite);
    BOOL CheckTrapArgs(BOOL bWrite);
    BOOL CheckTrapTriArgs(BOOL bWrite);
    BOOL CheckAVParms();
    BOOL Validate();

    afx_msg void OnEditEntry();
    afx_msg void OnTableDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnImport();
    afx_msg void OnSelChangeSource1();
    afx_msg void OnSelChangeSource2();
    DECLARE_MESSAGE_MAP()

private:
    // What Finish writes into the node once every check has passed.
    struct PendingArgs {
        int nCount = 0;
        int nFirst = 0;
        float values[4] = {};
    };

    // The check of one channel shape (see the Check*Args functions); an
    // unknown shape is refused.
    BOOL CheckShape(int nShape, BOOL bWrite);
    BOOL CheckFlowTotal(const CParmObj& source);
    BOOL CheckKindQuestions(const CParmObj& source1, const CParmObj& source2);
    void ShowKindControls();
    void ShowPicture();
    int SelectedTableRow() const;
    // Replaces the table's entries by the file's; FALSE (table unchanged)
    // when the file held none.
    BOOL ImportTable(const CString& path);
    void SourceChanged(int nComboID, CString& groupName, int nColumn);

    CListCtrl m_table;
    CImageList m_images;
    CBitmap m_picture;
    PendingArgs m_pending;
};
