#include "programming/sensor/CSensorProgConnPg.h"

#include "comm/CCommConnection.h"
#include "comm/ComPortProbe.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

namespace {

// The logger that carries the sensor, by each kind of link to it.
constexpr int kThroughLoggerKinds[] = {9, 13, 21, 17, 29, 31, 35, 37, 39, -1};
// The camera is wired to the PC port.
constexpr int kCameraKinds[] = {0, -1};

constexpr SensorConnProfile kStageMaxProfile{CStageMaxProgConnPg::IDD, 250, 9, kThroughLoggerKinds,
                                             CONN_NAME_THROUGH};
constexpr SensorConnProfile kAPGProfile{CAPGProgConnPg::IDD, 1, 9, kThroughLoggerKinds, CONN_NAME_THROUGH};
constexpr SensorConnProfile kCameraProfile{CCameraProgConnPg::IDD, 0, 0, kCameraKinds, CONN_NAME_SHORT};

// The controls a connection locks, in this order.
constexpr int kLinkControls[] = {CSensorProgConnPg::IDC_PC_PORT, CSensorProgConnPg::IDC_PORT_SETTINGS,
                                 CSensorProgConnPg::IDC_CONNECTION, CSensorProgConnPg::IDC_NUMBER,
                                 CSensorProgConnPg::IDC_CUSTOMIZE};

// The Kesta loggers name their group and address label after themselves.
constexpr int kKestaKinds[] = {35, 37, 39};

bool IsKestaKind(int nType)
{
    for (int nKesta : kKestaKinds)
        if (nKesta == nType)
            return true;
    return false;
}

} // namespace

IMPLEMENT_DYNAMIC(CSensorProgConnPg, CPelkLinkPg)
IMPLEMENT_DYNAMIC(CStageMaxProgConnPg, CSensorProgConnPg)
IMPLEMENT_DYNAMIC(CAPGProgConnPg, CSensorProgConnPg)
IMPLEMENT_DYNAMIC(CCameraProgConnPg, CSensorProgConnPg)

BEGIN_MESSAGE_MAP(CSensorProgConnPg, CPelkLinkPg)
    ON_CBN_SELCHANGE(CSensorProgConnPg::IDC_CONNECTION, OnConnTypeChange)
END_MESSAGE_MAP()

CStageMaxProgConnPg::CStageMaxProgConnPg() : CSensorProgConnPg(kStageMaxProfile)
{
}

CAPGProgConnPg::CAPGProgConnPg() : CSensorProgConnPg(kAPGProfile)
{
}

CCameraProgConnPg::CCameraProgConnPg() : CSensorProgConnPg(kCameraProfile)
{
}

CSensorProgConnPg::CSensorProgConnPg(const SensorConnProfile& profile)
    : CPelkLinkPg(profile.nIDTemplate, kLinkControls, profile.nFirstHopType),
      m_nSensorAddr(profile.nInitialSensorAddr), m_profile(profile)
{
}

void CSensorProgConnPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkLinkPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Text(pDX, IDC_LOGGER_ADDR, m_nLoggerAddr);
    DDX_Text(pDX, SensorAddrControl(), m_nSensorAddr);
    DDX_Text(pDX, IDC_IP_PORT, m_nIPPort);
    DDV_MinMaxInt(pDX, m_nIPPort, 1, 65535);
}

int CSensorProgConnPg::GetFirstHopType() const
{
    return m_commOption.GetConnectionCount() > 0 ? m_commOption.GetConnection(0)->GetType() : -1;
}

void CSensorProgConnPg::SetPortDefaults()
{
    m_portInfo.SetDefaultsLogger(0);
}

BOOL CSensorProgConnPg::OnInitDialog()
{
    CPelkLinkPg::OnInitDialog();
    m_commOption.SetSingleConnection(new CCommConnection(m_profile.nFirstHopType));
    SetPortDefaults();
    CreateStatusBox();
    FillPortCombo();

    CCommConnection* pFirst = FirstHop();
    m_nConnType = pFirst->GetType();
    m_strNumber = pFirst->GetNumber();
    auto* pKinds = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    FillConnTypeCombo(pKinds, m_profile.pConnKinds, m_profile.nNameStyle);
    for (int i = 0; i < pKinds->GetCount(); ++i)
        if (static_cast<int>(pKinds->GetItemData(i)) == m_nConnType)
            pKinds->SetCurSel(i);
    UpdateData(FALSE);
    OnConnTypeChange();
    AfterFirstTypeChange();
    if (CWnd* pAddr = GetDlgItem(IDC_LOGGER_ADDR))
        pAddr->SetFocus();
    return FALSE;
}

void CSensorProgConnPg::OnHopTypeChanged(int /*nOldType*/, int nNewType)
{
    // Only read: these pages never store into the remembered hops.
    m_strNumber = RememberedHop(GetPersistProfile().m_CommConnections, nNewType).GetNumber();
}

void CSensorProgConnPg::OnConnTypeChange()
{
    if (!TakeConnKind())
        return;
    AdjustPortForType();
    const BOOL bTcp = ShowKindControls();
    if (!KeepHopKind(bTcp)) {
        CCommConnection* pFirst = FirstHop();
        const int nOldType = pFirst->GetType();
        pFirst->SetType(m_nConnType);
        OnHopTypeChanged(nOldType, m_nConnType);
    }
    ShowLoggerGroup();
    UpdateData(FALSE);
}

void CSensorProgConnPg::ShowLoggerGroup()
{
    const BOOL bLogger = m_nConnType != 0;
    ShowControl(IDC_LOGGER_ADDR, bLogger);
    ShowControl(IDC_LOGGER_GROUP, bLogger);
    ShowControl(IDC_LOGGER_LABEL, bLogger);
    const bool bKesta = IsKestaKind(m_nConnType);
    SetDlgItemText(IDC_LOGGER_GROUP, bKesta ? "Kesta Settings" : "Pelk Settings");
    SetDlgItemText(IDC_LOGGER_LABEL, bKesta ? "Kesta Address" : "Pelk Address");
}

void CSensorProgConnPg::SetSensorAddr(int nAddr)
{
    UpdateData(TRUE);
    m_nSensorAddr = nAddr;
    UpdateData(FALSE);
}

void CSensorProgConnPg::Connect()
{
    if (!CheckNumber())
        return;
    FirstHop()->SetNumber(m_strNumber);
    m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(m_nLoggerAddr));
    m_pParmSrc->CopyPortInfo(m_portInfo);
    OnConnTypeChange();
    if (!InitLink())
        return;
    CWnd* pSheet = LockForOpen();
    if (m_pStatus != nullptr)
        m_pStatus->ResetCancel();
    ShowOpening(TRUE);
    const BOOL bOpened = m_pParmSrc->openCommChannel();
    ShowOpening(FALSE);
    if (bOpened) {
        MarkConnected();
        SetModified(FALSE);
        if (CPropertySheet* pProgSheet = GetSheet())
            QueryPelkPageSiblings(*pProgSheet, 1, 1);
    } else {
        ShowOpenFailed();
    }
    UnlockAfterOpen(pSheet);
    if (bOpened)
        AfterConnected();
}
