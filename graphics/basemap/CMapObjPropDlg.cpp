#include "graphics/basemap/CMapObjPropDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CMapObjPropDlg, CDialog)

BEGIN_MESSAGE_MAP(CMapObjPropDlg, CDialog)
    ON_BN_CLICKED(CMapObjPropDlg::IDC_OK_BUTTON, OnButtonOK)
    ON_BN_CLICKED(CMapObjPropDlg::IDC_CANCEL_BUTTON, OnButtonCancel)
END_MESSAGE_MAP()

CMapObjPropDlg::CMapObjPropDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMapObjPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DATA_SOURCE, m_dataSrcList);
    DDX_Control(pDX, IDC_CUSTOM_VIEW, m_custViewList);
    DDX_Text(pDX, IDC_REPORT_LINK, m_strReportLink);
    DDX_Radio(pDX, IDC_ACTION_EDIT, m_nLeftAction);
}

BOOL CMapObjPropDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_reportEdit.m_strTitle = "Map Object Report Link";
    m_reportEdit.m_strFilter.LoadString(IDS_REPORT_FILTER);
    m_reportEdit.m_strInitialFolder = m_strReportFolder;
    m_reportEdit.Initialize(IDC_REPORT_LINK, this);
    FillDataSrcList();
    FillCustViewList();
    SetDlgItemText(IDC_ACTION_EDIT, "Edit");
    UpdateData(FALSE);
    return TRUE;
}

void CMapObjPropDlg::FillDataSrcList()
{
    m_dataSrcList.ResetContent();
    int nLinked = -1;
    for (std::size_t i = 0; i < m_saDataSrcNames.size(); ++i) {
        const int nItem = m_dataSrcList.AddString(m_saDataSrcNames[i]);
        if (nItem < 0)
            break;
        const DWORD dwNumber = i < m_dwaDataSrcNums.size() ? m_dwaDataSrcNums[i] : static_cast<DWORD>(i);
        m_dataSrcList.SetItemData(nItem, dwNumber);
        if (m_nDataSrc >= 0 && dwNumber == static_cast<DWORD>(m_nDataSrc) && nLinked < 0)
            nLinked = nItem;
    }
    if (m_dataSrcList.GetCount() > 0)
        m_dataSrcList.SetCurSel(nLinked >= 0 ? nLinked : 0);
}

void CMapObjPropDlg::FillCustViewList()
{
    m_custViewList.ResetContent();
    for (const CString& name : m_saCustViewNames)
        if (m_custViewList.AddString(name) < 0)
            break;
    // An index the list does not have leaves it without a selection.
    if (m_custViewList.GetCount() > 0)
        m_custViewList.SetCurSel(m_nCustView == -1 ? 0 : m_nCustView);
}

void CMapObjPropDlg::OnButtonOK()
{
    if (!UpdateData(TRUE))
        return;
    const int nSource = m_dataSrcList.GetCurSel();
    m_nDataSrc = nSource >= 0 ? static_cast<int>(m_dataSrcList.GetItemData(nSource)) : -1;
    m_nCustView = m_custViewList.GetCurSel() >= 0 ? m_custViewList.GetCurSel() : -1;
    EndDialog(IDOK);
}

void CMapObjPropDlg::OnButtonCancel()
{
    EndDialog(IDCANCEL);
}
