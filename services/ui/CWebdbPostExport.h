#pragma once
// The post scope dialog: what the repost command sends to the web data
// service. Either everything since the last automatic post (scope 0), or
// the samples of a time window (scope 1), for all devices or one, all its
// parameters or one; and how much data goes into each request. The dialog
// sends nothing: after IDOK the caller reads the members.
//
// The device list offers the project's data sources in tree order (item
// data: data-source index + 1, 0 for "All devices"); the parameter list,
// shown only in web-data-service mode, those of the chosen device (item
// data: parameter index + 1, 0 for "All Parameters").

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

class CKiv_DevNode;
class CQuorixDoc;

class CWebdbPostExport : public CDialog {
public:
    enum { IDD = 683 };

    CWebdbPostExport(CQuorixDoc* pDoc, CWnd* pParentWnd = nullptr);

    CQuorixDoc* m_pDoc;
    int m_nScope = 0;
    int m_nAmount = 0;
    CTime m_From;
    CTime m_To;
    int m_nDevice = -1;
    int m_nParm = -1;
    // 1: the web data service's mode (the parameter choice shown, its
    // caption and amount label); 0 leaves the template as it is.
    int m_nServiceMode = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnScopeClicked();
    afx_msg void OnDeviceChanged();
    DECLARE_MESSAGE_MAP()

private:
    void EnableWindowControls();
    void FillDeviceList();
    // The device entries of one primary node: its sensors with data sources
    // of their own, then the node itself when it has a data source.
    void AddNodeEntries(const CString& siteName, const CKiv_DevNode& node);
    void AddDeviceEntry(const CString& text, int nDataSrcIndex);
    void FillParmList();
    // The item data of the selected entry minus 1, in nValue; FALSE when
    // nothing is selected or its data cannot be read.
    static BOOL ReadSelection(CComboBox& combo, int& nValue);

    CDateTimeCtrl m_FromCtrl;
    CDateTimeCtrl m_ToCtrl;
    CComboBox m_DeviceCombo;
    CComboBox m_ParmCombo;
};
