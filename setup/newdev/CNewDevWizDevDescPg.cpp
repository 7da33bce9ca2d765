#include "setup/newdev/CNewDevWizDevDescPg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/CNewDevWizSheet.h"

IMPLEMENT_DYNAMIC(CNewDevWizDevDescPg, CNewDevWizBasePg)

namespace {

constexpr DWORD kTypeYsiSonde = 0x10280;
constexpr DWORD kTypeYsi6500 = 0x10281;

} // namespace

CNewDevWizDevDescPg::CNewDevWizDevDescPg() : CNewDevWizBasePg(IDD) {}

void CNewDevWizDevDescPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEV_ID, m_nDevID);
    DDX_Text(pDX, IDC_ADDR, m_nDevAddr);
    DDX_Text(pDX, IDC_DESC, m_strDesc);
}

// The description is proposed once, when the page is first shown; a
// device chosen later keeps what is there.
BOOL CNewDevWizDevDescPg::OnInitDialog()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet != nullptr) {
        const NewDevWizDevice* pDevice = pSheet->GetDevRecord();
        CString base = "-undefined-";
        if (pDevice != nullptr && pDevice->dwType == kTypeYsiSonde)
            base = "Sonde";
        else if (pDevice != nullptr)
            base.LoadString(pDevice->nNameID);
        if (pDevice != nullptr && pDevice->dwType == kTypeYsi6500)
            m_nDevAddr = 1;
        m_strDesc.Format("%s-%u", static_cast<LPCTSTR>(base), m_nDevID);
    }
    return CNewDevWizBasePg::OnInitDialog();
}

BOOL CNewDevWizDevDescPg::OnSetActive()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return FALSE;
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    const NewDevWizDevice* pDevice = pSheet->GetDevRecord();
    const int nShow = pDevice != nullptr && pDevice->dwAddress == 1 ? SW_SHOW : SW_HIDE;
    for (int nID : {IDC_ADDR_LABEL, IDC_ADDR})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->ShowWindow(nShow);
    return CNewDevWizBasePg::OnSetActive();
}

LRESULT CNewDevWizDevDescPg::OnWizardNext()
{
    if (GetWizSheet() == nullptr || !UpdateData(TRUE))
        return -1;
    // The trimmed text goes back to the field, which leaving the page reads
    // again.
    m_strDesc.Trim();
    UpdateData(FALSE);
    if (m_strDesc.IsEmpty()) {
        AfxMessageBox("Missing device description.", MB_OK);
        return -1;
    }
    return CNewDevWizBasePg::OnWizardNext();
}
