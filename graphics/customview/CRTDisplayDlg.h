#pragma once
// "Chart View Property": the parameters a project chart view shows and in
// which order, its name, how many hours it shows and the sample interval
// of live reading. The caller fills the members and reads them back after
// OK; the dialog changes nothing else. The parameters are not owned.

#include "core/ui/CBaseDlg.h"
#include "platform/afx/CPtrArray.h"

class CListCtrl;
class CParmObj;

class CRTDisplayDlg : public CBaseDlg {
    DECLARE_DYNAMIC(CRTDisplayDlg)
public:
    enum { IDD = 140 };
    enum {
        IDC_PARMS = 1155,
        IDC_INTERVAL = 1012,
        IDC_DURATION = 1135,
        IDC_NAME = 1137,
        IDC_UP = 1150,
        IDC_DOWN = 1152,
        IDC_ADD = 1158,
        IDC_DEL = 1156,
        IDC_OK = 977,
        IDC_CANCEL = 1000,
    };
    static constexpr UINT IDS_PARAMETER = 62570;
    static constexpr UINT IDS_DEVICE = 62571;

    explicit CRTDisplayDlg(CWnd* pParent = nullptr);

    CString m_strInterval;
    CString m_strDuration;
    CString m_strName;
    // Parameters that "Add" offers, and the chart view's in display order.
    CPtrArray m_CandidateParms;
    CPtrArray m_ActiveParms;
    int m_nInterval = 0; // seconds
    int m_nDuration = 0; // seconds

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnAdd();
    afx_msg void OnDel();

    DECLARE_MESSAGE_MAP()

private:
    CListCtrl& ParmList() const;
    void InsertRow(int nRow);
    void SwapRows(int nFirst, int nSecond);
    void ShowTimes();
};
