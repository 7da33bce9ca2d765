#pragma once
// "Define Alert/Alarm": one threshold alarm of a parameter, its condition
// and its two actions. The caller sets the parameter's precision and
// copies the alarm into m_Alarm before the modal run, and takes it back
// after IDOK. OK refuses set and reset points that could never work for
// the parameter's precision, and an alarm without a first action.

#include "alarms/CAlarmObj.h"
#include "platform/ui/CDialog.h"

class CQuorixDoc;

class CKiv2_DefAlarmDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_DefAlarmDlg)
public:
    enum { IDD = 812 };
    enum {
        IDC_ENABLE = 2299,
        IDC_POST_PROCESS = 2300,
        IDC_CATEGORY_ALARM = 2585,
        IDC_CATEGORY_ALERT = 1301,
        IDC_TYPE = 2579,
        IDC_DATA_FLAG = 2578,
        IDC_RANGE = 2661,
        IDC_SET_VALUE1 = 1114,
        IDC_SET_VALUE2 = 1115,
        IDC_RESET_VALUE = 1116,
        IDC_COUNT = 1117,
        IDC_ACTION1 = 2586,
        IDC_ACTION2 = 2587,
        IDC_EDIT_ACTION1 = 2588,
        IDC_EDIT_ACTION2 = 2589,
    };

    // A new alarm: enabled, a low threshold at 1.0 that resets at 2.0.
    explicit CKiv2_DefAlarmDlg(CQuorixDoc* pDoc, CWnd* pParent = nullptr);

    // Decimal places of the parameter; the checks tell apart values that
    // differ by a tenth of its last place.
    int m_nPrecision = 6;
    CAlarmObj m_Alarm;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnChangeLayout();
    afx_msg void OnEditAction1();
    afx_msg void OnEditAction2();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyEnabling();
    void ShowActions();
    void EditAction(int nIndex);
    // The message of the first failed value check, or null.
    const char* CheckValues() const;

    CQuorixDoc* m_pDoc;
    int m_bEnabled = FALSE;
    int m_bPostProcess = FALSE;
    int m_nCategory = 0;
    int m_nType = 0;
    int m_nDataFlag = 0;
    int m_bRange = FALSE;
    double m_dSetValue1 = 0.0;
    double m_dSetValue2 = 0.0;
    double m_dResetValue = 0.0;
    int m_nCount = 1;
};
