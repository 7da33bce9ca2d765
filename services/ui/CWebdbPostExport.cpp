#include "services/ui/CWebdbPostExport.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"
#include "widgets/DateTimeCtrlAt.h"

namespace {

constexpr int IDC_SCOPE_ALL = 2253;
constexpr int IDC_SCOPE_DEFINED = 1103;
constexpr int IDC_FROM = 2175;
constexpr int IDC_TO = 1694;
constexpr int IDC_DEVICE = 1575;
constexpr int IDC_PARM_LABEL = 1104;
constexpr int IDC_PARM = 1680;
constexpr int IDC_AMOUNT = 2334;
constexpr int IDC_AMOUNT_LABEL = 2875;

constexpr const char* kPickerFormat = "MM/dd/yyyy h:mm:ss tt";
constexpr const char* kServiceCaption = "FloxwebLIVE Post";
constexpr const char* kServiceAmountLabel = "data points at a time (enter 0 for default)";

// The start of the local day that holds time.
CTime StartOfDay(CTime time)
{
    return CTime(time.GetYear(), time.GetMonth(), time.GetDay(), 0, 0, 0);
}

} // namespace

BEGIN_MESSAGE_MAP(CWebdbPostExport, CDialog)
    ON_BN_CLICKED(IDC_SCOPE_ALL, OnScopeClicked)
    ON_BN_CLICKED(IDC_SCOPE_DEFINED, OnScopeClicked)
    ON_CBN_SELCHANGE(IDC_DEVICE, OnDeviceChanged)
END_MESSAGE_MAP()

CWebdbPostExport::CWebdbPostExport(CQuorixDoc* pDoc, CWnd* pParentWnd) : CDialog(IDD, pParentWnd), m_pDoc(pDoc) {}

void CWebdbPostExport::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DEVICE, m_DeviceCombo);
    DDX_Control(pDX, IDC_PARM, m_ParmCombo);
    DDX_Radio(pDX, IDC_SCOPE_ALL, m_nScope);
    DDX_Text(pDX, IDC_AMOUNT, m_nAmount);
}

BOOL CWebdbPostExport::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    m_To = CTime::GetCurrentTime();
    m_From = StartOfDay(m_To);
    if (CreateDateTimeCtrlAt(this, IDC_FROM, m_FromCtrl, m_From, 0) &&
        CreateDateTimeCtrlAt(this, IDC_TO, m_ToCtrl, m_To, 0)) {
        m_FromCtrl.SetFormat(kPickerFormat);
        m_ToCtrl.SetFormat(kPickerFormat);
    }
    const int nShow = m_nServiceMode == 1 ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_PARM_LABEL)->ShowWindow(nShow);
    GetDlgItem(IDC_PARM)->ShowWindow(nShow);
    if (m_nServiceMode == 1) {
        SetWindowText(kServiceCaption);
        GetDlgItem(IDC_AMOUNT_LABEL)->SetWindowText(kServiceAmountLabel);
    }
    EnableWindowControls();
    FillDeviceList();
    UpdateData(FALSE);
    if (m_nServiceMode == 1)
        FillParmList();
    return bResult;
}

void CWebdbPostExport::OnScopeClicked()
{
    UpdateData(TRUE);
    EnableWindowControls();
}

void CWebdbPostExport::EnableWindowControls()
{
    const BOOL bEnable = m_nScope == 1;
    for (int nID : {IDC_FROM, IDC_TO, IDC_DEVICE, IDC_PARM}) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bEnable);
    }
}

// ---- The device list

void CWebdbPostExport::FillDeviceList()
{
    m_DeviceCombo.ResetContent();
    m_DeviceCombo.SetItemData(m_DeviceCombo.AddString("All devices"), 0);
    if (m_pDoc != nullptr) {
        for (int s = 0; s < m_pDoc->m_SiteArray.GetSize(); ++s) {
            const CKiv2_SiteObj* pSite = m_pDoc->m_SiteArray.GetSiteAt(s);
            for (int d = 0; pSite != nullptr && d < pSite->GetDevCount(); ++d) {
                if (const CKiv_DevNode* pNode = pSite->GetDev(d))
                    AddNodeEntries(pSite->GetName(), *pNode);
            }
        }
    }
    m_DeviceCombo.SetCurSel(0);
}

void CWebdbPostExport::AddNodeEntries(const CString& siteName, const CKiv_DevNode& node)
{
    const int nNodeIndex = node.GetDataSrcIdx();
    for (int c = 0; c < node.GetChildCount(); ++c) {
        const CKiv_DevNode* pChild = node.GetChild(c);
        if (pChild == nullptr || pChild->GetDataSrcIdx() == nNodeIndex)
            continue;
        const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(pChild->GetDataSrcIdx());
        if (pDataSrc == nullptr)
            continue;
        CString text;
        text.Format("%s.%s.%s [%d]", static_cast<LPCTSTR>(siteName), static_cast<LPCTSTR>(node.GetDisplayName()),
                    static_cast<LPCTSTR>(pChild->GetDisplayName()), pDataSrc->GetDeviceID());
        AddDeviceEntry(text, pChild->GetDataSrcIdx());
    }
    const CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(nNodeIndex);
    if (nNodeIndex == -1 || pDataSrc == nullptr)
        return;
    CString text;
    text.Format("%s.%s [%d]", static_cast<LPCTSTR>(siteName), static_cast<LPCTSTR>(node.GetDisplayName()),
                pDataSrc->GetDeviceID());
    AddDeviceEntry(text, nNodeIndex);
}

void CWebdbPostExport::AddDeviceEntry(const CString& text, int nDataSrcIndex)
{
    const int nItem = m_DeviceCombo.AddString(text);
    if (nItem >= 0)
        m_DeviceCombo.SetItemData(nItem, static_cast<DWORD_PTR>(nDataSrcIndex + 1));
}

// ---- The parameter list

void CWebdbPostExport::OnDeviceChanged()
{
    if (m_nServiceMode == 1)
        FillParmList();
}

void CWebdbPostExport::FillParmList()
{
    if (!ReadSelection(m_DeviceCombo, m_nDevice)) {
        AfxMessageBox("Device selection error.", MB_OK);
        return;
    }
    m_ParmCombo.ResetContent();
    m_ParmCombo.SetItemData(m_ParmCombo.AddString("All Parameters"), 0);
    const CBaseDataSrc* pDataSrc = m_pDoc != nullptr ? m_pDoc->GetDataSrc(m_nDevice) : nullptr;
    for (int i = 0; pDataSrc != nullptr && i < pDataSrc->GetParmObjCount(); ++i) {
        const CParmObj* pParm = pDataSrc->GetParmObj(i);
        const int nItem = m_ParmCombo.AddString(pParm != nullptr ? pParm->GetPrintableNameUnit() : CString());
        if (nItem < 0) {
            m_ParmCombo.ResetContent();
            return;
        }
        m_ParmCombo.SetItemData(nItem, static_cast<DWORD_PTR>(i + 1));
    }
    m_ParmCombo.SetCurSel(0);
}

BOOL CWebdbPostExport::ReadSelection(CComboBox& combo, int& nValue)
{
    const int nItem = combo.GetCurSel();
    if (nItem < 0)
        return FALSE;
    nValue = static_cast<int>(combo.GetItemData(nItem)) - 1;
    return TRUE;
}

// ---- OK

void CWebdbPostExport::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nScope == 1) {
        CTime from;
        CTime to;
        if (m_FromCtrl.GetTime(from) != GDT_VALID || m_ToCtrl.GetTime(to) != GDT_VALID) {
            AfxMessageBox("Invalid time selected", MB_OK);
            return;
        }
        m_From = from;
        m_To = to;
        if (m_From >= m_To) {
            AfxMessageBox("'From' time must be less than 'To' time.", MB_OK);
            return;
        }
    }
    if (m_nAmount < 0) {
        AfxMessageBox("Number of hours must be 0 or higher.", MB_OK);
        return;
    }
    if (!ReadSelection(m_DeviceCombo, m_nDevice)) {
        AfxMessageBox("Device selection error.", MB_OK);
        return;
    }
    if (m_nServiceMode == 1 && !ReadSelection(m_ParmCombo, m_nParm)) {
        AfxMessageBox("Parameter selection error.", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
