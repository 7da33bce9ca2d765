#pragma once
// "Select Data Source": the program's own chooser of an ODBC data source,
// in place of the driver manager's dialog that this platform lacks. It
// lists the data sources the driver manager knows and can add a user data
// source for an SQLite file or a PostgreSQL server. OK gives the connect
// string "DSN=<name>;" of the chosen source.

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include "platform/afx/CString.h"

#include <vector>

class CODBCSourceDlg : public CDialog {
public:
    enum { IDD = 30731 };
    enum {
        IDC_SOURCES = 30732,
        IDC_NAME = 30733,
        IDC_KIND = 30734,
        IDC_DATABASE = 30735,
        IDC_BROWSE = 30736,
        IDC_SERVER = 30737,
        IDC_PORT = 30738,
        IDC_USER = 30739,
        IDC_ADD = 30740,
    };
    // The kinds of data source the dialog adds, in the order of its list.
    enum Kind { kSqliteFile = 0, kPostgresServer = 1 };

    explicit CODBCSourceDlg(CWnd* pParentWnd = nullptr);

    // The chosen source's connect string, after OK.
    CString m_strConnect;

    // Whether the name can stand as a data source name in a connect string
    // and an INI section: not empty, at most 32 characters, none of
    // []{}(),;?*=!@\ or control characters.
    static BOOL IsValidSourceName(const CString& name);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnKindChange();
    afx_msg void OnBrowse();
    afx_msg void OnAdd();
    DECLARE_MESSAGE_MAP()

private:
    void FillSources(const CString& select);
    void EnableKindControls();
    // Registers the source the fields describe; FALSE with the reason shown.
    BOOL AddSource();

    CListBox m_sourceList;
    CComboBox m_kindCombo;
    std::vector<CString> m_sourceNames;
    CString m_strName;
    CString m_strDatabase;
    CString m_strServer = "127.0.0.1";
    CString m_strPort = "5432";
    CString m_strUser;
};
