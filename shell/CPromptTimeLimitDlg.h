#pragma once
// Asks for a date range before a device is interrogated over a time window.
// The caller sets the from and to times before DoModal and reads them after
// IDOK. The pickers show dates only, so the times of day the caller gave
// stay as they were; only the dates change. OK refuses, with a message box,
// a range that ends before it starts; equal times pass.

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"

class CPromptTimeLimitDlg : public CDialog {
    DECLARE_DYNAMIC(CPromptTimeLimitDlg)
public:
    enum { IDD = 489 };
    enum { IDC_FROM_TIME = 1212, IDC_TO_TIME = 1213 };
    static constexpr UINT IDS_INVALID_TIME = 62592;

    explicit CPromptTimeLimitDlg(CWnd* pParent = nullptr);

    CDateTimeCtrl m_FromPicker;
    CDateTimeCtrl m_ToPicker;
    CTime m_tFrom;
    CTime m_tTo;
    CString m_strDateFormat = "MM/dd/yy";

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The picker's date with the time of day of the time it replaces; FALSE
    // when the picker holds no valid time.
    static BOOL ReadDate(const CDateTimeCtrl& picker, const CTime& timeOfDay, CTime& result);
};
