#pragma once
// The eight time markers of a report graph: a text and a time a row, the
// time in a date-time picker. The caller copies the texts and times in
// before DoModal and back after IDOK. Only the dialog's own buttons close
// it: OK needs a valid time in every picker ("Invalid time." otherwise, the
// dialog stays open and the caller's times stay as they were), Cancel
// leaves everything; Enter and Esc do nothing.

#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"

class CGraphMarkerDlg : public CDialog {
    DECLARE_DYNAMIC(CGraphMarkerDlg)
public:
    static constexpr int kMarkers = 8;
    enum { IDD = 759 };
    enum : UINT { IDC_MARKER_OK = 977, IDC_MARKER_CANCEL = 1000 };
    static constexpr UINT IDS_INVALID_TIME = 62592;
    static constexpr UINT kTimeIds[kMarkers] = {2397, 2238, 2239, 2240, 2241, 2242, 2243, 2244};
    static constexpr UINT kTextIds[kMarkers] = {2398, 2399, 1687, 2400, 1689, 1690, 1691, 1692};

    explicit CGraphMarkerDlg(CWnd* pParentWnd = nullptr);

    CString m_strText[kMarkers];
    CTime m_Time[kMarkers];
    CDateTimeCtrl m_Picker[kMarkers];

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnMarkerOK();
    afx_msg void OnMarkerCancel();
    DECLARE_MESSAGE_MAP()
};
