#include "graphics/customview/CCustomVwPropSheet.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

#include <filesystem>

namespace {

CString PropSheetString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

IMPLEMENT_DYNCREATE(CCustomVwPropGenPg, CPropertyPage)
IMPLEMENT_DYNCREATE(CCustomVwPropGridPg, CPropertyPage)
IMPLEMENT_DYNCREATE(CCustomVwPropBkgndPg, CPropertyPage)
IMPLEMENT_DYNAMIC(CCustomVwPropSheet, CPropertySheet)

CCustomVwPropGenPg::CCustomVwPropGenPg() : CPropertyPage(IDD) {}

void CCustomVwPropGenPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_AUTO_OPEN, m_bAutoOpen);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

CCustomVwPropGridPg::CCustomVwPropGridPg() : CPropertyPage(IDD) {}

void CCustomVwPropGridPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GRID_ON, m_bGridOn);
    DDX_Text(pDX, IDC_HEIGHT, m_nGridHeight);
    DDX_Check(pDX, IDC_SNAP, m_bSnap);
    DDX_Text(pDX, IDC_WIDTH, m_nGridWidth);
}

BEGIN_MESSAGE_MAP(CCustomVwPropBkgndPg, CPropertyPage)
    ON_BN_CLICKED(CCustomVwPropBkgndPg::IDC_ENABLE, OnEnable)
    ON_BN_CLICKED(CCustomVwPropBkgndPg::IDC_COLOR, OnColor)
END_MESSAGE_MAP()

CCustomVwPropBkgndPg::CCustomVwPropBkgndPg() : CPropertyPage(IDD) {}

void CCustomVwPropBkgndPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE, m_strFile);
    DDX_Check(pDX, IDC_ENABLE, m_bEnabled);
}

BOOL CCustomVwPropBkgndPg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_FileEdit.m_strTitle = PropSheetString(IDS_FILE_TITLE);
    m_FileEdit.m_strFilter = PropSheetString(IDS_FILE_FILTER);
    m_FileEdit.Initialize(IDC_FILE, this);
    m_ColorButton.Attach(IDC_COLOR, this);
    m_ColorButton.SetColor(m_crBackground);
    UpdateData(FALSE);
    ApplyEnableRule();
    return TRUE;
}

void CCustomVwPropBkgndPg::OnEnable() { ApplyEnableRule(); }

void CCustomVwPropBkgndPg::OnColor()
{
    m_ColorButton.PickColor(this);
}

void CCustomVwPropBkgndPg::ApplyEnableRule()
{
    const BOOL bEnabled = IsDlgButtonChecked(IDC_ENABLE) ? TRUE : FALSE;
    if (CWnd* pFile = GetDlgItem(IDC_FILE))
        pFile->EnableWindow(bEnabled);
    if (CWnd* pColor = GetDlgItem(IDC_COLOR))
        pColor->EnableWindow(bEnabled ? FALSE : TRUE);
}

BOOL CCustomVwPropBkgndPg::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    m_crBackground = m_ColorButton.GetColor();
    std::error_code error;
    if (m_bEnabled
        && (m_strFile.IsEmpty() || !std::filesystem::is_regular_file(m_strFile.GetString(), error))) {
        CString message;
        message.Format("Invalid basemap file '%s'", m_strFile.GetString());
        AfxMessageBox(message, MB_OK);
        m_FileEdit.SetFocus();
        return FALSE;
    }
    return TRUE;
}

CCustomVwPropSheet::CCustomVwPropSheet(CWnd* pParentWnd) : CPropertySheet("Basemap Properties", pParentWnd)
{
    AddPage(&m_GenPage);
    AddPage(&m_GridPage);
    AddPage(&m_BkgndPage);
}
