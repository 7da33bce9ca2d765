#pragma once
// The analog and switched-power page: switches the logger's switched-power
// outputs, reads and writes the power-up default of output A, and shows the
// live readings of one group of analog channels, refreshed by the sheet
// timer while "Enable" is ticked.

#include "programming/logger/CPelkBasePg.h"

class CPelkProgADPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkProgADPg)
public:
    static constexpr UINT IDD = 23150;
    static constexpr int IDC_ENABLE = 1871;
    static constexpr int IDC_SWITCH_A = 2283;
    static constexpr int IDC_GROUP = 2320;
    static constexpr int IDC_SW_DEFAULT = 2830;
    static constexpr int kLabelIds[8] = {1873, 1874, 1875, 1876, 1877, 1878, 1879, 1880};
    static constexpr int kValueIds[8] = {1867, 1687, 1868, 1696, 1869, 1702, 1870, 1706};

    CPelkProgADPg();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnSheetTimer() override;

    int m_bEnable = 0;
    CString m_strValue[8];
    CString m_strLabel[8];
    int m_bSwitch[4] = {};
    int m_nAdcSel = 0;
    int m_nSwDefault = -1;
    int m_nSwitchRequest = 0;
    BOOL m_bBusy = FALSE;
    BOOL m_bNoSelExchange = FALSE;
    BOOL m_bSkipRead = FALSE;
    BOOL m_bSwDefaultDirty = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnEnable();
    afx_msg void OnSwitch(UINT nID);
    afx_msg void OnSwDefaultChange();

    DECLARE_MESSAGE_MAP()

private:
    void SetLabels();
    void ReadGroup();
    int DevAddr();
};
