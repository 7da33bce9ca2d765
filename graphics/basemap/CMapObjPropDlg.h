#pragma once
// The links of a map object (a data component on the map or on a custom
// display page): the device it stands for, the report file and the custom
// view it opens, and what a left click does in run mode. The caller fills
// the lists and the current values, runs the dialog and, on IDOK with a
// device chosen, takes the results back.
//
// The device list opens on the device the object is linked to (the entry
// whose number is m_nDataSrc), on the first entry for an unlinked object,
// so confirming without touching it keeps the link.

#include "core/ui/CBrowseEdits.h"
#include "platform/afx/CString.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CMapObjPropDlg : public CDialog {
    DECLARE_DYNAMIC(CMapObjPropDlg)
public:
    enum { IDD = 23040 };
    enum {
        IDC_DATA_SOURCE = 1575,
        IDC_REPORT_LINK = 1577,
        IDC_CUSTOM_VIEW = 1579,
        IDC_ACTION_EDIT = 1932,
        IDC_ACTION_INTERROGATE = 1302,
        IDC_ACTION_REPORT = 1304,
        IDC_ACTION_VIEW = 1103,
        IDC_OK_BUTTON = 977,
        IDC_CANCEL_BUTTON = 1000,
    };
    static constexpr UINT IDS_REPORT_FILTER = 62590;

    explicit CMapObjPropDlg(CWnd* pParent = nullptr);

    // Filled by the caller: one name and one data source number per
    // device, and the custom views in their order.
    std::vector<CString> m_saDataSrcNames;
    std::vector<DWORD> m_dwaDataSrcNums;
    std::vector<CString> m_saCustViewNames;

    CString m_strReportLink;
    // 0 Edit, 1 Interrogate, 2 Report, 3 View; -1 none.
    int m_nLeftAction = -1;
    // In: the linked device's number (-1 for none). Out: the chosen one,
    // -1 when the list has no selection.
    int m_nDataSrc = -1;
    // In: the view to select (-1: the first). Out: the chosen index or -1.
    int m_nCustView = -1;
    CString m_strReportFolder;

    CComboBox& GetDataSrcList() { return m_dataSrcList; }
    CComboBox& GetCustViewList() { return m_custViewList; }
    CMyBrowserFileEdit& GetReportEdit() { return m_reportEdit; }

    afx_msg void OnButtonOK();
    afx_msg void OnButtonCancel();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter reaches OnButtonOK through the default button; Escape and the
    // close box do nothing.
    void OnOK() override {}
    void OnCancel() override {}

    DECLARE_MESSAGE_MAP()

private:
    void FillDataSrcList();
    void FillCustViewList();

    CComboBox m_dataSrcList;
    CComboBox m_custViewList;
    CMyBrowserFileEdit m_reportEdit;
};
