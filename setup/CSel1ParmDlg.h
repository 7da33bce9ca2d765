#pragma once
// "Select Parameter": one parameter group and its unit. The dialog opens
// on the group and unit of the caller's NID when the group is on offer,
// else on the first group; OK answers the NID of the chosen group and unit
// and does nothing while no group is chosen.

#include "setup/CSelParmPickerDlg.h"

class CSel1ParmDlg : public CSelParmPickerDlg {
    DECLARE_DYNAMIC(CSel1ParmDlg)
public:
    enum { IDD = 23088 };
    static constexpr int IDC_DEVICE = 999;
    static constexpr int IDC_PARMS_LABEL = 1324;
    static constexpr int IDC_UNITS_LABEL = 1326;
    static constexpr int IDC_DEVICE_LABEL = 1327;

    // nGroupMode: kCallerGroups when the caller fills m_GroupList.
    explicit CSel1ParmDlg(int nGroupMode, CWnd* pParent = nullptr);

    CString m_strDevice;
    DWORD m_dwNID = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOKButton();

    DECLARE_MESSAGE_MAP()

private:
    // Selects the group of the caller's NID and its unit when it is listed.
    void SelectCallerNID();
};
