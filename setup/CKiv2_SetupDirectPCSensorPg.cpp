#include "setup/CKiv2_SetupDirectPCSensorPg.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "model/CKiv_DevLibNode.h"
#include "platform/ui/DDX.h"
#include "settings/ui/ItemToolTips.h"

#include <QString>
#include <QWidget>

IMPLEMENT_DYNAMIC(CKiv2_SetupDirectPCSensorPg, CKiv2_SetupPCPortPg)

namespace {

// The OTT gauges share the 19200-baud link; the MAWS talks at 9600 with
// its own transfer kind; any other sensor gets the plain 9600-baud link.
constexpr DWORD kDirectPCFirstOTT = 0x00120000;
constexpr DWORD kDirectPCLastOTT = 0x00120002;
constexpr DWORD kDirectPCInfraredGauge = 0x00120000;
constexpr DWORD kDirectPCLinkChoiceGauge = 0x00120001;
constexpr DWORD kDirectPCMAWS = 0x00130003;
constexpr UINT kDirectPCConnectNote = 63044;

CPCComPortBlock::Defaults DirectPCDefaultsOf(DWORD dwNID)
{
    if (dwNID >= kDirectPCFirstOTT && dwNID <= kDirectPCLastOTT)
        return &CCommPortInfo::SetDefaultsOTT;
    if (dwNID == kDirectPCMAWS)
        return &CCommPortInfo::SetDefaultsMAWS;
    return &CCommPortInfo::SetDefaultsLogger;
}

constexpr CItemToolTip kDirectPCTips[] = {
    {CPCComPortBlock::IDC_PORT_SETTINGS, "Change baud, data bit, stop bit, and parity."},
};

void ShowLinkItem(CWnd& page, int nID, bool bShow)
{
    if (CWnd* pItem = page.GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

} // namespace

CKiv2_SetupDirectPCSensorPg::CKiv2_SetupDirectPCSensorPg() : CKiv2_SetupPCPortPg(IDD, 0, 0) {}

void CKiv2_SetupDirectPCSensorPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupPCPortPg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_LINK_KIND, m_nLinkKind);
}

CString CKiv2_SetupDirectPCSensorPg::SensorName() const
{
    if (m_pWork == nullptr)
        return "Sensor";
    CString name = m_pWork->m_strModel;
    if (!m_pWork->m_strSubModel.IsEmpty())
        name += "-" + m_pWork->m_strSubModel;
    return name;
}

BOOL CKiv2_SetupDirectPCSensorPg::OnInitDialog()
{
    CKiv2_SetupBasePg::OnInitDialog();
    ShowLinkKind();
    ShowConnectNote();
    InitPortBlock(DirectPCDefaultsOf(m_pWork != nullptr ? m_pWork->GetDevNID() : 0));
    m_nLinkKind = InitialLinkKind();
    UpdateData(FALSE);
    SetItemToolTips(*this, kDirectPCTips);
    return TRUE;
}

void CKiv2_SetupDirectPCSensorPg::ShowLinkKind()
{
    SetDlgItemText(IDC_LINK_GROUP, SensorName() + " Connection");
    const bool bShown = m_pWork != nullptr && m_pWork->GetDevNID() == kDirectPCLinkChoiceGauge;
    ShowLinkItem(*this, IDC_LINK_GROUP, bShown);
    ShowLinkItem(*this, IDC_LINK_KIND, bShown);
}

void CKiv2_SetupDirectPCSensorPg::ShowConnectNote()
{
    CString format;
    format.LoadString(kDirectPCConnectNote);
    CString note = format;
    note.Replace("%1", SensorName());
    SetDlgItemText(IDC_CONNECT_NOTE, note);
    if (CWnd* pNote = GetDlgItem(IDC_CONNECT_NOTE); pNote != nullptr && pNote->m_hWnd != nullptr)
        pNote->m_hWnd->setStyleSheet("font-size: 13pt; font-weight: 900; color: rgb(2, 15, 125);");
}

int CKiv2_SetupDirectPCSensorPg::InitialLinkKind() const
{
    const CCommConnection* pHop = m_pChain != nullptr ? m_pChain->GetConnection(0) : nullptr;
    if (pHop != nullptr && pHop->GetType() != kDirectHop)
        return 1;
    if (m_pWork != nullptr && m_pWork->GetDevNID() == kDirectPCInfraredGauge)
        return 1;
    return 0;
}

BOOL CKiv2_SetupDirectPCSensorPg::OnWizardFinish()
{
    if (!UpdateData(TRUE) || m_pChain == nullptr)
        return FALSE;
    if (m_pChain->GetConnectionCount() != 1 || m_nLinkKind < 0 || m_nLinkKind > 1)
        return FALSE;
    m_pChain->GetConnection(0)->SetType(m_nLinkKind == 0 ? kDirectHop : kInfraredHop);
    return CKiv2_SetupBasePg::OnWizardFinish();
}
