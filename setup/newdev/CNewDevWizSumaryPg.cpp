#include "setup/newdev/CNewDevWizSumaryPg.h"

#include "core/SleepWithMessages.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/CNewDevWizSheet.h"

IMPLEMENT_DYNAMIC(CNewDevWizSumaryPg, CNewDevWizBasePg)

namespace {

constexpr const char* kPelkQuestion = "Quorix will\n\n1. Erase existing program in the Pelk.\n2. Erase existing data "
                                      "in the Pelk.\n3. Synchronize the Pelk clock to PC clock.\n4. Setup the Pelk "
                                      "with the new program.\n\nWould you like to continue?";

} // namespace

CNewDevWizSumaryPg::CNewDevWizSumaryPg() : CNewDevWizBasePg(IDD) {}

void CNewDevWizSumaryPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE, m_strDevice);
    DDX_Text(pDX, IDC_DEV_ID, m_strDevID);
    DDX_Text(pDX, IDC_DESC, m_strDesc);
    DDX_Text(pDX, IDC_CONNECTION, m_strConnection);
    DDX_Text(pDX, IDC_COMMUNICATION, m_strCommunication);
}

BOOL CNewDevWizSumaryPg::OnSetActive()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return FALSE;
    m_strCommunication = pSheet->m_commPortPg.GetPortDescription();
    m_strConnection = pSheet->m_commConnPg.GetConnectionText();
    m_strDevID.Format("%u", pSheet->GetDevID());
    m_strDesc = pSheet->GetDescription();
    m_strDevice.Empty();
    if (const NewDevWizDevice* pDevice = pSheet->GetDevRecord())
        m_strDevice.LoadString(pDevice->nNameID);
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    const BOOL bActive = CNewDevWizBasePg::OnSetActive();
    UpdateData(FALSE);
    return bActive;
}

LRESULT CNewDevWizSumaryPg::OnWizardNext()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr)
        return -1;
    if (pSheet->GetDevType() == CNewDevWizSheet::kTypePelk &&
        AfxMessageBox(kPelkQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return -1;
    pSheet->ShowWindow(SW_HIDE);
    SleepWithMessages(kPauseMs);
    const BOOL bCreated = pSheet->CreateDevice();
    // The creation names the device and its port when it says why it
    // failed; this is said only when it did not.
    if (!bCreated && !pSheet->GetContext().m_bFailureShown)
        AfxMessageBox("Fail detecting device.", MB_OK);
    pSheet->ShowWindow(SW_SHOW);
    return bCreated ? pSheet->GetNextPage(IDD) : -1;
}
