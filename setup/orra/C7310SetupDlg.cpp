#include "setup/orra/C7310SetupDlg.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOrra.h"
#include "platform/afx/CPtrArray.h"
#include "platform/ui/DDX.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(C7310SetupDlg, COrraSetupDlgBase)

BEGIN_MESSAGE_MAP(C7310SetupDlg, COrraSetupDlgBase)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_SYNC_CLOCK, OnSyncClock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_PORT_SETUP, OnPortSettings)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CHANGE_ADDRESS, OnChangeAddress)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_NEW_DEVICE, OnNewDevice)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CHANGE_BAUD, OnChangeBaud)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_ADDRESS_UNLOCK, OnAddressUnlock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_BAUD_UNLOCK, OnBaudUnlock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_SW12V_A, OnSwitch12V)
    ON_BN_CLICKED(C7310SetupDlg::IDC_ANALOG_ENABLE, OnAnalogEnable)
    ON_BN_CLICKED(C7310SetupDlg::IDC_KIND_TEMP, OnChannelKind)
    ON_BN_CLICKED(C7310SetupDlg::IDC_KIND_DO, OnChannelKind)
    ON_BN_CLICKED(C7310SetupDlg::IDC_KIND_ADC0, OnChannelKind)
    ON_BN_CLICKED(C7310SetupDlg::IDC_KIND_ADC1, OnChannelKind)
END_MESSAGE_MAP()

namespace {

struct ChannelKind7310 {
    int nChannels;
    int nKindCode;
};

// Temp, DO, ADC0, ADC1.
constexpr ChannelKind7310 kChannelKinds7310[] = {{4, 3}, {4, 4}, {8, 5}, {8, 6}};

const ChannelKind7310& KindOf7310(int nKind)
{
    return kChannelKinds7310[nKind >= 0 && nKind <= 3 ? nKind : 3];
}

} // namespace

C7310SetupDlg::C7310SetupDlg(CWnd* pParent) : COrraSetupDlgBase(IDD, pParent, std::make_unique<CCommOrra>())
{
    m_CommOption.SetSingleConnection(new CCommConnection(kConnectionType));
}

int C7310SetupDlg::ChannelCountOfKind(int nKind)
{
    return KindOf7310(nKind).nChannels;
}

int C7310SetupDlg::KindCodeOfKind(int nKind)
{
    return KindOf7310(nKind).nKindCode;
}

void C7310SetupDlg::DoDataExchange(CDataExchange* pDX)
{
    COrraSetupDlgBase::DoDataExchange(pDX);
    ExchangeStandardControls(pDX, IDC_COUNTER, TRUE);
    DDX_Check(pDX, IDC_SW12V_A, m_b12VOutputA);
    DDX_Check(pDX, IDC_ANALOG_ENABLE, m_bAnalogEnabled);
    for (int i = 0; i < kChannelCount; ++i)
        DDX_Text(pDX, kChannelIDs.at(static_cast<std::size_t>(i)), m_strChannels.at(static_cast<std::size_t>(i)));
    DDX_Radio(pDX, IDC_KIND_TEMP, m_nChannelKind);
    DDX_Check(pDX, IDC_DIFFERENTIAL, m_bDifferential);
}

BOOL C7310SetupDlg::OnInitDialog()
{
    if (!COrraSetupDlgBase::OnInitDialog())
        return FALSE;
    UpdateData(FALSE);
    ShowChannels();
    return TRUE;
}

void C7310SetupDlg::ShowChannels()
{
    const int nShow = m_bAnalogEnabled ? SW_SHOW : SW_HIDE;
    for (int i = 0; i < kChannelCount; ++i) {
        if (CWnd* pLabel = GetDlgItem(IDC_FIRST_CHANNEL_LABEL + i))
            pLabel->ShowWindow(nShow);
        if (CWnd* pValue = GetDlgItem(kChannelIDs.at(static_cast<std::size_t>(i))))
            pValue->ShowWindow(nShow);
    }
}

void C7310SetupDlg::OnAnalogEnable()
{
    UpdateData(TRUE);
    ShowChannels();
}

void C7310SetupDlg::OnChannelKind()
{
    UpdateData(TRUE);
    for (CString& text : m_strChannels)
        text.Empty();
    UpdateData(FALSE);
}

void C7310SetupDlg::DoPendingCommand()
{
    if (!m_bAnalogEnabled)
        return;
    ReadChannels();
}

void C7310SetupDlg::ReadChannels()
{
    const ChannelKind7310& kind = KindOf7310(m_nChannelKind);
    CDWordArray values;
    if (!Count(m_pComm->RdAnalogChannels(values, kind.nKindCode, m_nCurAddress, m_bDifferential)))
        return;
    const int nShown = std::min(kind.nChannels, static_cast<int>(values.GetSize()));
    for (int i = 0; i < nShown; ++i)
        m_strChannels.at(static_cast<std::size_t>(i)).Format("%1.0f", static_cast<double>(values.GetAt(i)));
    UpdateData(FALSE);
}

void C7310SetupDlg::UpdateStatusText()
{
    SetDlgItemText(IDC_CLOCK, m_strClock);
    SetDlgItemText(IDC_COUNTER, m_strCounter);
}
