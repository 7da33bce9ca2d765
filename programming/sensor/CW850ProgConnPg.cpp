#include "programming/sensor/CW850ProgConnPg.h"

#include "comm/CCommConnection.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// Direct to the PC port, then each link through a logger.
constexpr int kW850Kinds[] = {0, 9, 13, 21, 17, 29, 31, 35, 37, 39, -1};
constexpr SensorConnProfile kW850Profile{CW850ProgConnPg::IDD, 252, 0, kW850Kinds, CONN_NAME_THROUGH};

} // namespace

IMPLEMENT_DYNAMIC(CW850ProgConnPg, CSensorProgConnPg)

CW850ProgConnPg::CW850ProgConnPg() : CSensorProgConnPg(kW850Profile)
{
    m_nLoggerAddr = GetAppProfile().m_nLastW850PelkAddr;
    m_nSensorAddr = GetAppProfile().m_nLastW850MosbusAddr;
}

CW850ProgConnPg::~CW850ProgConnPg() = default;

void CW850ProgConnPg::SetPortDefaults()
{
    m_portInfo.SetDefaultsLogger(GetAppProfile().m_nLastW850COMPort);
}

void CW850ProgConnPg::AfterFirstTypeChange()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == GetAppProfile().m_nLastW850Conn)
            pCombo->SetCurSel(i);
    OnConnTypeChange();
}

void CW850ProgConnPg::AdjustPortForType()
{
    m_portInfo.SetBaudRate(m_nConnType == 0 ? DirectBaud : LoggerBaud);
}

// One TCP address and port for every TCP kind, kept in the settings; the
// numbers remembered per kind are not used here.
void CW850ProgConnPg::OnHopTypeChanged(int nOldType, int nNewType)
{
    CAppProfile& profile = GetAppProfile();
    if (IsTcpConnType(nOldType)) {
        profile.m_strLastW850IPAddr = m_strNumber;
        profile.m_nLastW850IPPort = m_nIPPort;
    }
    if (IsTcpConnType(nNewType)) {
        m_strNumber = profile.m_strLastW850IPAddr;
        m_nIPPort = profile.m_nLastW850IPPort;
        FirstHop()->SetNumber(m_strNumber);
        FirstHop()->SetIPPort(m_nIPPort);
    }
}

void CW850ProgConnPg::ShowOpening(BOOL bShow)
{
    if (bShow)
        m_pOpening = std::make_unique<CPelkReadFrame>(*this, "Z-Node FR/Ax-RS485 Adapter Setup",
                                                      "Openning connection...", FALSE);
    else
        m_pOpening.reset();
}

void CW850ProgConnPg::AfterConnected()
{
    AfxMessageBox("Successfully openned connection to device.  Click 'Configuration' tab to read Z-Node "
                  "FR/Ax-RS485 adapter setting.",
                  MB_OK | MB_ICONINFORMATION);
}

void CW850ProgConnPg::SaveLastLink()
{
    if (m_commOption.GetConnectionCount() == 0)
        return;
    CAppProfile& profile = GetAppProfile();
    profile.m_nLastW850Conn = m_commOption.GetConnection(0)->GetType();
    profile.m_strLastW850IPAddr = m_strNumber;
    profile.m_nLastW850IPPort = m_nIPPort;
    profile.m_nLastW850MosbusAddr = m_nSensorAddr;
    profile.m_nLastW850PelkAddr = m_nLoggerAddr;
    profile.m_nLastW850COMPort = m_portInfo.GetPortIndex();
}

void CW850ProgConnPg::OnOK()
{
    SaveLastLink();
    CSensorProgConnPg::OnOK();
}

void CW850ProgConnPg::OnCancel()
{
    SaveLastLink();
    CSensorProgConnPg::OnCancel();
}
