#pragma once
// The logger alert page of the device property sheet: the Pelk logger's
// single alert rule (a parameter, less-or-equal or greater-or-equal a value
// for a count of readings, an SMS or e-mail message to a destination). The
// page edits a copy of the configuration's rule; "Update Pelk" and Apply
// send a copy of the configuration with the set-alarm request raised when
// the rule changed, and "Acknowledge" acknowledges the logger's alert.

#include "drivers/korvane/loggers/CAlertLogic.h"
#include "setup/device/CDevSpecificBasePage.h"

#include "platform/ui/CComboBox.h"

class CDevPelkAlarmPg : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevPelkAlarmPg)
public:
    static constexpr UINT IDD = 23149;
    enum {
        IDC_ENABLE = 2299,
        IDC_PARM = 1680,
        IDC_CONDITION = 2300,
        IDC_VALUE = 940,
        IDC_COUNT = 2302,
        IDC_ACTION = 2301,
        IDC_DESTINATION_LABEL = 2298,
        IDC_DESTINATION = 1686,
        IDC_FORMAT = 1685,
        IDC_EDIT_FORMAT = 2303,
        IDC_UPDATE = 1492,
        IDC_ACKNOWLEDGE = 1493,
    };
    static constexpr const char* kCaption = "Pelk Alert Configuration";
    static constexpr const char* kUpdating = "Updating the Pelk alert configuration.";
    static constexpr const char* kUpdateFailed = "Fail updating the Pelk alarm configuration.";
    static constexpr const char* kAcknowledging = "Acknowledging the Pelk alert condition...";
    static constexpr const char* kAcknowledged = "Successfully acknowledging the Pelk alert condition.";
    static constexpr const char* kAcknowledgeFailed = "Fail acknowledging the Pelk alert condition.";

    explicit CDevPelkAlarmPg(CBaseDataSrc* pDataSrc);

    // "ALERT: <LO|HI> <short name>\r%<index>.<decimals>" (a backslash and
    // an r: the logger's line break).
    static CString AlertFormat(BOOL bGreater, const CString& shortName, int nIndex, int nDecimals);

    const CAlertLogic& GetWorkingRule() const { return m_Rule; }
    // Sends the rule when it differs from the configuration's; FALSE when
    // the logger did not take it.
    BOOL WriteAlertConfig();

    int m_bEnable = 0;
    int m_nCondition = 0;
    float m_fValue = 0.0f;
    int m_nCount = 2;
    int m_nAction = 0;
    CString m_strDestinationLabel;
    CString m_strDestination;
    CString m_strFormat;
    int m_bEditFormat = 0;
    CComboBox m_ParmList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    afx_msg void OnEnableAlert();
    afx_msg void OnEditFormat();
    afx_msg void OnSelchangeAction();
    afx_msg void OnSelchangeRule();
    afx_msg void OnUpdateLogger();
    afx_msg void OnAcknowledge();
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls();
    void RebuildFormat();
    CString DestinationLabel() const;

    CAlertLogic m_Rule;
};
