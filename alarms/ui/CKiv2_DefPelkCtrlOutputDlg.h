#pragma once
// "Define Pelk Output Control": a named, enabled list of logger conditions
// and the one output action they drive, edited on a copy that the caller
// fills before the modal run and reads back after OK. The condition and
// action dialogs edit the single records.

#include "drivers/korvane/loggers/CPelkAlarm.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

class CBaseDataSrc;

class CKiv2_DefPelkCtrlOutputDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_DefPelkCtrlOutputDlg)
public:
    enum { IDD = 819 };
    static constexpr int IDC_ENABLE = 2299;
    static constexpr int IDC_NAME = 1004;
    static constexpr int IDC_CONDITIONS = 2595;
    static constexpr int IDC_ADD = 1260;
    static constexpr int IDC_REMOVE = 1261;
    static constexpr int IDC_EDIT_CONDITION = 1259;
    static constexpr int IDC_OUTPUT = 2597;
    static constexpr int IDC_EDIT_OUTPUT = 2596;

    CKiv2_DefPelkCtrlOutputDlg(CBaseDataSrc* pDataSrc, CWnd* pParent);

    int m_nKind = 0;
    CPelkAlarmObj m_Obj;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnEnableClicked();
    afx_msg void OnSelChange();
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnEditCondition();
    afx_msg void OnEditOutput();
    DECLARE_MESSAGE_MAP()

private:
    void FillConditions();
    void ShowOutput();
    void EnableControls();

    CBaseDataSrc* m_pDataSrc;
    CListBox m_List;
};
