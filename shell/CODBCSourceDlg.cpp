#include "shell/CODBCSourceDlg.h"

#include "platform/db/OdbcDataSources.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DDX.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CODBCSourceDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_KIND, OnKindChange)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_ADD, OnAdd)
END_MESSAGE_MAP()

namespace {

constexpr int kMaxSourceName = 32;
constexpr const char kRefusedNameChars[] = "[]{}(),;?*=!@\\";
constexpr const char* kKindNames[] = {"SQLite file", "PostgreSQL server"};
constexpr const char* kDatabaseFilter = "SQLite Databases (*.db)|*.db|All Files (*.*)|*.*||";

} // namespace

CODBCSourceDlg::CODBCSourceDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

BOOL CODBCSourceDlg::IsValidSourceName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > kMaxSourceName)
        return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(name[i]);
        if (ch < 0x20 || ch == 0x7F || std::strchr(kRefusedNameChars, ch) != nullptr)
            return FALSE;
    }
    return TRUE;
}

void CODBCSourceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SOURCES, m_sourceList);
    DDX_Control(pDX, IDC_KIND, m_kindCombo);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_DATABASE, m_strDatabase);
    DDX_Text(pDX, IDC_SERVER, m_strServer);
    DDX_Text(pDX, IDC_PORT, m_strPort);
    DDX_Text(pDX, IDC_USER, m_strUser);
}

BOOL CODBCSourceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    for (const char* kind : kKindNames)
        m_kindCombo.AddString(kind);
    m_kindCombo.SetCurSel(kSqliteFile);
    FillSources(CString());
    EnableKindControls();
    return TRUE;
}

void CODBCSourceDlg::FillSources(const CString& select)
{
    m_sourceList.ResetContent();
    m_sourceNames.clear();
    for (const OdbcDataSourceInfo& source : ListDataSources()) {
        m_sourceList.AddString(source.strName + " (" + source.strDescription + ")");
        m_sourceNames.push_back(source.strName);
        if (source.strName == select)
            m_sourceList.SetCurSel(static_cast<int>(m_sourceNames.size()) - 1);
    }
}

// A SQLite source needs only its file; a server source the rest.
void CODBCSourceDlg::EnableKindControls()
{
    const BOOL bServer = m_kindCombo.GetCurSel() == kPostgresServer;
    for (int nID : {IDC_SERVER, IDC_PORT, IDC_USER}) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bServer);
    }
    if (CWnd* pBrowse = GetDlgItem(IDC_BROWSE))
        pBrowse->EnableWindow(!bServer);
}

void CODBCSourceDlg::OnKindChange()
{
    EnableKindControls();
}

void CODBCSourceDlg::OnBrowse()
{
    UpdateData(TRUE);
    CFileDialog dlg(FALSE, "db", nullptr, OFN_HIDEREADONLY, kDatabaseFilter, this);
    dlg.m_ofn.lpstrTitle = "SQLite Database";
    if (dlg.DoModal() != IDOK)
        return;
    m_strDatabase = dlg.GetPathName();
    UpdateData(FALSE);
}

BOOL CODBCSourceDlg::AddSource()
{
    m_strName.Trim();
    m_strDatabase.Trim();
    if (!IsValidSourceName(m_strName)) {
        AfxMessageBox("A data source name has 1 to 32 characters and none of []{}(),;?*=!@\\.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const BOOL bServer = m_kindCombo.GetCurSel() == kPostgresServer;
    if (m_strDatabase.IsEmpty() || (bServer && (m_strServer.IsEmpty() || m_strUser.IsEmpty()))) {
        AfxMessageBox(bServer ? "Enter the server, the database and the user." : "Enter the database file.",
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString error;
    const BOOL bAdded = bServer ? RegisterPostgresDataSource(m_strName, m_strServer, m_strPort, m_strDatabase,
                                                             m_strUser, error)
                                : RegisterSqliteDataSource(m_strName, m_strDatabase, error);
    if (!bAdded) {
        CString text;
        text.Format("Fail to add data source '%s': %s", m_strName, error);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return bAdded;
}

void CODBCSourceDlg::OnAdd()
{
    UpdateData(TRUE);
    if (AddSource())
        FillSources(m_strName);
}

void CODBCSourceDlg::OnOK()
{
    const int nItem = m_sourceList.GetCurSel();
    if (nItem < 0 || nItem >= static_cast<int>(m_sourceNames.size())) {
        AfxMessageBox("Choose a data source.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_strConnect = "DSN=" + m_sourceNames[static_cast<size_t>(nItem)] + ";";
    EndDialog(IDOK);
}
