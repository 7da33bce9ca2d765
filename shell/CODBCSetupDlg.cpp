#include "shell/CODBCSetupDlg.h"

#include "shell/CODBCSourceDlg.h"

#include "datasrc/CODBCDBase.h"
#include "datasrc/ODBCReport.h"

#include "platform/afx/CException.h"
#include "platform/db/CDBException.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

BEGIN_MESSAGE_MAP(CODBCSetupDlg, CDialog)
    ON_BN_CLICKED(IDC_ENABLE, OnEnable)
    ON_BN_CLICKED(IDC_NEW, OnNew)
    ON_BN_CLICKED(IDC_TEST, OnTestConnection)
    ON_BN_CLICKED(IDC_OK, OnOkButton)
END_MESSAGE_MAP()

CODBCSetupDlg::CODBCSetupDlg(CODBCDBase& db, CWnd* pParentWnd) : CDialog(IDD, pParentWnd), m_db(db)
{
    const CODBCConfig& config = db.GetConfig();
    m_bEnabled = config.GetEnabled();
    m_strDSN = config.GetDSN();
    m_strConnect = config.GetConnect();
    m_bPreview = config.GetPreview();
}

void CODBCSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DBTYPE, m_dbTypeCombo);
    DDX_Check(pDX, IDC_ENABLE, m_bEnabled);
    DDX_Text(pDX, IDC_DSN, m_strDSN);
    DDX_Text(pDX, IDC_CONNECT, m_strConnect);
    DDX_Check(pDX, IDC_PREVIEW, m_bPreview);
}

BOOL CODBCSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDefID(IDC_OK);
    UpdateData(FALSE);
    FillDBTypes();
    EnableControls();
    return TRUE;
}

void CODBCSetupDlg::FillDBTypes()
{
    for (int i = 0; i < CODBCConfig::GetDBTypeCount(); ++i) {
        const int nItem = m_dbTypeCombo.AddString(CODBCConfig::GetDBTypeName(i));
        if (nItem < 0)
            break;
        m_dbTypeCombo.SetItemData(nItem, static_cast<DWORD_PTR>(CODBCConfig::GetDBTypeId(i)));
    }
    const int nType = m_db.GetConfig().GetDBType();
    m_dbTypeCombo.SetCurSel(-1);
    for (int nItem = m_dbTypeCombo.GetCount() - 1; nItem >= 0; --nItem) {
        if (static_cast<int>(m_dbTypeCombo.GetItemData(nItem)) == nType) {
            m_dbTypeCombo.SetCurSel(nItem);
            break;
        }
    }
}

void CODBCSetupDlg::EnableControls()
{
    for (int nID : {IDC_DBTYPE, IDC_NEW, IDC_PREVIEW, IDC_TEST}) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(m_bEnabled ? TRUE : FALSE);
    }
}

void CODBCSetupDlg::OnEnable()
{
    UpdateData(TRUE);
    EnableControls();
}

BOOL CODBCSetupDlg::TryOpen(const CString& connect)
{
    try {
        if (m_db.OpenEx(connect, 0))
            return TRUE;
    } catch (CDBException* e) {
        LogDBException(e);
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("Fail to open database [CA exception]", MB_OK | MB_ICONEXCLAMATION);
    }
    if (m_db.IsOpen())
        m_db.Close();
    return FALSE;
}

void CODBCSetupDlg::OnNew()
{
    UpdateData(TRUE);
    // The driver manager would ask for a data source here; the chooser does.
    CODBCSourceDlg chooser(this);
    const BOOL bChosen = chooser.DoModal() == IDOK;
    if (bChosen && TryOpen(chooser.m_strConnect)) {
        CString dsnPart;
        CString connectPart;
        if (m_db.GetDSNString(dsnPart, connectPart)) {
            m_strDSN = dsnPart;
            m_strConnect = connectPart;
        } else {
            AfxMessageBox("Unable to get ODBC connection string.", MB_OK | MB_ICONEXCLAMATION);
        }
        UpdateData(FALSE);
        EnableControls();
    } else {
        AfxMessageBox("Fail to create new ODBC connection.", MB_OK | MB_ICONEXCLAMATION);
    }
    if (m_db.IsOpen())
        m_db.Close();
}

void CODBCSetupDlg::OnTestConnection()
{
    UpdateData(TRUE);
    const BOOL bWasOpen = m_db.IsOpen();
    if (bWasOpen)
        m_db.Close();
    if (TryOpen(m_strConnect))
        AfxMessageBox("Successfully open ODBC connection.", MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox("Fail to open ODBC connection.", MB_OK | MB_ICONEXCLAMATION);
    if (!bWasOpen && m_db.IsOpen())
        m_db.Close();
}

void CODBCSetupDlg::OnOkButton()
{
    if (!UpdateData(TRUE))
        return;
    CODBCConfig& config = m_db.GetConfig();
    if (m_bEnabled) {
        if (m_strDSN.IsEmpty() || m_strConnect.IsEmpty()) {
            AfxMessageBox("No ODBC connection defined.", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        const int nItem = m_dbTypeCombo.GetCurSel();
        if (nItem < 0 || static_cast<int>(m_dbTypeCombo.GetItemData(nItem)) == -1)
            return;
        config.SetDBType(static_cast<int>(m_dbTypeCombo.GetItemData(nItem)));
        config.SetDSN(m_strDSN);
        config.SetConnect(m_strConnect);
    }
    config.SetEnabled(m_bEnabled);
    EndDialog(IDOK);
}
