#pragma once
// "ODBC Setup": edits a project's database settings (posting on or off,
// the database product, the data source and connect string) and lets the
// user make a connection (New..., through the data source chooser, since
// this platform's driver manager has no dialog of its own) and test one.
// OK stores the values; with posting enabled it insists on a connection
// and a product. The preview box is read by the caller after OK.

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include "platform/afx/CString.h"

class CODBCDBase;

class CODBCSetupDlg : public CDialog {
public:
    enum { IDD = 731 };
    enum {
        IDC_ENABLE = 2299,
        IDC_DBTYPE = 2335,
        IDC_DSN = 2336,
        IDC_NEW = 2337,
        IDC_CONNECT = 1685,
        IDC_PREVIEW = 2601,
        IDC_TEST = 2503,
        IDC_OK = 977,
    };

    explicit CODBCSetupDlg(CODBCDBase& db, CWnd* pParentWnd = nullptr);

    int m_bPreview = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The dialog's OK button stores; the IDOK command does nothing.
    void OnOK() override {}

    afx_msg void OnEnable();
    afx_msg void OnNew();
    afx_msg void OnTestConnection();
    afx_msg void OnOkButton();
    DECLARE_MESSAGE_MAP()

private:
    void FillDBTypes();
    // Database, New..., preview and Test Connection follow Enable.
    void EnableControls();
    // Opens the connection with connect; FALSE when it did not open (the
    // reason logged or shown).
    BOOL TryOpen(const CString& connect);

    CODBCDBase& m_db;
    CComboBox m_dbTypeCombo;
    int m_bEnabled = FALSE;
    CString m_strDSN;
    CString m_strConnect;
};
