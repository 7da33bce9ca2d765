#pragma once
// The PC alarm page: per parameter of the device, a high and a low alarm
// that the program evaluates, each with a set point, a reset point and two
// actions. The tree lists the device and its parameters; choosing a
// parameter shows its two alarms, leaving it keeps what was typed once the
// set points make sense. The alarms are copies of the parameters' own
// threshold alarms, and Apply stores them back.
//
// CKiv2_DevSetupQuorixAlarmPg is the same page with the parameters at the
// top of the tree, for the device setup sheet.

#include "setup/device/CDevAlarmSet.h"

#include "platform/ui/CPropertySheet.h"
#include "platform/ui/CTreeCtrl.h"

#include <memory>

class CBaseDataSrc;
class CQuorixDoc;

class CDevAlarmPage : public CPropertyPage {
    DECLARE_DYNAMIC(CDevAlarmPage)
public:
    static constexpr UINT IDD = 23122;
    enum {
        IDC_TREE = 1130,
        IDC_HIGH_SET = 1176,
        IDC_HIGH_RESET = 1177,
        IDC_LOW_SET = 1178,
        IDC_LOW_RESET = 1179,
        IDC_HIGH_ENABLE = 1180,
        IDC_LOW_ENABLE = 1181,
        IDC_HIGH_ACTION1_LABEL = 1122,
        IDC_HIGH_ACTION2_LABEL = 1123,
        IDC_LOW_ACTION1_LABEL = 1132,
        IDC_LOW_ACTION2_LABEL = 1133,
        IDC_HIGH_ACTION1 = 1182,
        IDC_HIGH_ACTION2 = 1184,
        IDC_LOW_ACTION1 = 1183,
        IDC_LOW_ACTION2 = 1185,
    };
    static constexpr UINT IDS_LOW_SET_POINT = 62552;
    static constexpr UINT IDS_HIGH_SET_POINT = 62553;
    static constexpr const char* kMissingLowAction = "Missing low alarm action.";
    static constexpr const char* kMissingHighAction = "Missing High alarm action.";
    static constexpr const char* kDuplicateAction = "Duplicate alarm action";

    explicit CDevAlarmPage(CBaseDataSrc* pDataSrc);
    ~CDevAlarmPage() override;

    CDevAlarmSet* GetWorkingSet() const { return m_pSet.get(); }
    CTreeCtrl& GetTree() { return m_Tree; }

    double m_dHighSet = 0.0;
    double m_dHighReset = 0.0;
    double m_dLowSet = 0.0;
    double m_dLowReset = 0.0;
    CString m_strHighAction1;
    CString m_strLowAction1;
    int m_bHighEnable = 0;
    int m_bLowEnable = 0;
    CString m_strHighAction2;
    CString m_strLowAction2;

protected:
    CDevAlarmPage(UINT nIDTemplate, CBaseDataSrc* pDataSrc, BOOL bFlatTree);

    // The document the action dialog searches; FALSE when the page is not
    // in the sheet it belongs to.
    virtual BOOL FindDocument(CQuorixDoc*& pDoc) const;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    afx_msg void OnSelchangingTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSelchangedTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnEnableHigh();
    afx_msg void OnEnableLow();
    afx_msg void OnHighAction1();
    afx_msg void OnHighAction2();
    afx_msg void OnLowAction1();
    afx_msg void OnLowAction2();
    DECLARE_MESSAGE_MAP()

private:
    void BuildWorkingSet();
    void FillTree();
    BOOL ValidateAlarms();
    void EnableHighControls();
    void EnableLowControls();
    void EnableAlarmControls(BOOL bEnable);
    void EnableList(std::initializer_list<int> ids, BOOL bEnable);
    void EditHighAction(int nAction);
    void EditLowAction(int nAction);
    void EditAction(BOOL bHigh, int nAction);
    BOOL IsParmItem(HTREEITEM hItem) const;
    int ParmIndexOf(HTREEITEM hItem) const;
    void StoreShown(int nParm);
    void LoadShown(int nParm);
    // Stores the shown values into the selected parameter; FALSE when they
    // do not validate or the selection is no parameter of the set.
    BOOL StoreSelected();

    CTreeCtrl m_Tree;
    CBaseDataSrc* m_pDataSrc = nullptr;
    std::unique_ptr<CDevAlarmSet> m_pSet;
    BOOL m_bFlatTree = FALSE;
};

class CKiv2_DevSetupQuorixAlarmPg : public CDevAlarmPage {
    DECLARE_DYNAMIC(CKiv2_DevSetupQuorixAlarmPg)
public:
    static constexpr UINT IDD = 23212;
    explicit CKiv2_DevSetupQuorixAlarmPg(CBaseDataSrc* pDataSrc);

protected:
    BOOL FindDocument(CQuorixDoc*& pDoc) const override;
};
