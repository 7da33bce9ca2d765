#pragma once
// "Select Parameters": the caller's parameter list beside the groups still
// on offer; Add and Remove move parameters between them. Group 0 stays on
// offer, so it can be chosen more than once. In SDI-12 mode the device
// text is the sensor's SDI-12 address, which the user types: OK then wants
// one character and at least one parameter.

#include "setup/CSelParmPickerDlg.h"

class CSelParmDlg : public CSelParmPickerDlg {
    DECLARE_DYNAMIC(CSelParmDlg)
public:
    enum { IDD = 23066 };
    static constexpr int IDC_DEVICE = 999;
    static constexpr int IDC_AVAILABLE_LABEL = 1324;
    static constexpr int IDC_SELECTED_LABEL = 1325;
    static constexpr int IDC_DEVICE_LABEL = 1327;

    static constexpr const char* kInvalidAddressMessage = "Invalid SDI-12 address";

    // nGroupMode: kCallerGroups when the caller fills m_GroupList.
    explicit CSelParmDlg(int nGroupMode, CWnd* pParent = nullptr);

    CString m_strDevice;
    int m_bSDI12 = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOKButton();

    DECLARE_MESSAGE_MAP()
};
