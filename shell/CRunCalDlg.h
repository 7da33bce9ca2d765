#pragma once
// The "Calibrate" dialog of the run mode: the caller fills the parameter
// names, runs it, and after OK reads the chosen parameter's index and the
// calibration value.

#include "platform/afx/CPtrArray.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

class CRunCalDlg : public CDialog {
    DECLARE_DYNAMIC(CRunCalDlg)
public:
    enum { IDD = 241 };
    enum { IDC_PARAMETER = 1680, IDC_CAL_VALUE = 1712 };

    explicit CRunCalDlg(CWnd* pParent = nullptr);

    CStringArray m_parmNames;
    double m_dCalValue = 0.0;
    // The chosen name's index after OK; untouched when the list was empty.
    int m_nSelIndex = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CComboBox m_parmCombo;
};
