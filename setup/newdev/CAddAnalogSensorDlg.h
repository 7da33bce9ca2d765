#pragma once
// What the 4-20 mA and the mV sensor dialogs of the logger page share: the
// analog channel list (the first 24 entries of the logger's channel table,
// item data the channel code), the parameter label with its "···" picker,
// the switched-power list with its duration, the logged-value radios and
// the channel record the caller presets and copies after OK. Both end with
// the standard OK (1) and Cancel (2).

#include "drivers/korvane/loggers/C420maConfig.h"
#include "platform/ui/CDialog.h"

class CComboBox;

class CAddAnalogSensorDlg : public CDialog {
    DECLARE_DYNAMIC(CAddAnalogSensorDlg)
public:
    static constexpr int IDC_CHANNEL = 1881;
    static constexpr int IDC_PARM_LABEL = 1777;
    static constexpr int IDC_PICK_PARM = 1808;
    static constexpr int IDC_FLOW_CONVERSION = 1621;
    static constexpr int IDC_POWER = 2222;
    static constexpr int IDC_DURATION = 2223;
    static constexpr int IDC_LOGGED_NORM = 2151;
    static constexpr int IDC_LOGGED_AVG = 1103;
    static constexpr int IDC_LOGGED_MIN = 1171;
    static constexpr int IDC_LOGGED_MAX = 1174;

    // The record the logger page presets (type, NID) and copies after OK.
    C420maConfig m_Config;
    int m_nPowerIndex = 0;
    int m_nDuration = 0;

protected:
    CAddAnalogSensorDlg(UINT nIDTemplate, CWnd* pParentWnd);

    void DoDataExchange(CDataExchange* pDX) override;
    // The shared part of the opening: channel list and selection, label,
    // switched power and duration from the record.
    void InitAnalogControls();
    // Stores the channel selection in the record; FALSE after "Bad AD
    // channel." when there is none.
    BOOL StoreChannel();
    void StorePower();
    void ShowParmLabel();
    void UpdateDurationEnabled();
    CComboBox& ChannelCombo() const;

    afx_msg void OnPickParm();
    afx_msg void OnSelChangePower();
    afx_msg void OnFlowConversion();

    DECLARE_MESSAGE_MAP()

private:
    int m_nLogged = 0;
};
