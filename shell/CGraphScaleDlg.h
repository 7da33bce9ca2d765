#pragma once
// The value range of a data file's chart: "High Limit" and "Low Limit" as
// single-precision numbers. The caller sets both before DoModal and reads
// them after IDOK. Only the dialog's own buttons close it: OK takes the
// two numbers (a text that is no number keeps the dialog open with the
// exchange's message), Cancel leaves them; Enter and Esc do nothing.

#include "platform/ui/CDialog.h"

class CGraphScaleDlg : public CDialog {
    DECLARE_DYNAMIC(CGraphScaleDlg)
public:
    enum { IDD = 141 };
    enum : UINT { IDC_LOW_LIMIT = 1049, IDC_HIGH_LIMIT = 1101, IDC_SCALE_OK = 977, IDC_SCALE_CANCEL = 1000 };

    explicit CGraphScaleDlg(CWnd* pParentWnd = nullptr);

    float m_fHighLimit = 0.0f;
    float m_fLowLimit = 0.0f;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnScaleOK();
    afx_msg void OnScaleCancel();
    DECLARE_MESSAGE_MAP()
};
