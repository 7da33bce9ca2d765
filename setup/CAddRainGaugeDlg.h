#pragma once
// "Add Rain Gauge": the device library's rain gauges in a combo box, the
// chosen one's description beneath it; OK answers its type id and refuses
// type 0 ("No rain gauge selected."). Enter and Escape leave it open.

#include "platform/ui/CDialog.h"

class CComboBox;

class CAddRainGaugeDlg : public CDialog {
    DECLARE_DYNAMIC(CAddRainGaugeDlg)
public:
    enum { IDD = 660 };
    static constexpr int IDC_TYPE = 2215;
    static constexpr int IDC_DESC = 2216;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;

    static constexpr const char* kNoGaugeMessage = "No rain gauge selected.";

    explicit CAddRainGaugeDlg(CWnd* pParent = nullptr);

    int m_nTypeID = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    afx_msg void OnSelChangeType();

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& TypeCombo() const;
    // The type id of the selected gauge; 0 when none is selected.
    int SelectedTypeID() const;
    void ShowDescription();
};
