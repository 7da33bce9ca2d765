#include "setup/newdev/CNewDevWizGen420maPg.h"

#include "drivers/korvane/loggers/LoggerChannelTable.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/CSel1ParmDlg.h"
#include "setup/newdev/NewDevWizValues.h"

IMPLEMENT_DYNAMIC(CNewDevWizGen420maPg, CNewDevWizDevPg)

BEGIN_MESSAGE_MAP(CNewDevWizGen420maPg, CNewDevWizDevPg)
    ON_BN_CLICKED(CNewDevWizGen420maPg::IDC_PICK_PARM, OnPickParm)
END_MESSAGE_MAP()

CNewDevWizGen420maPg::CNewDevWizGen420maPg() : CNewDevWizDevPg(IDD)
{
    m_ChannelList.Add(new C420maConfig);
}

CComboBox& CNewDevWizGen420maPg::ChannelCombo() const
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_CHANNEL));
}

BOOL CNewDevWizGen420maPg::OnInitDialog()
{
    CComboBox& channels = ChannelCombo();
    channels.ResetContent();
    AddChannelRange(AnalogChannels, [&channels](const char* name, BYTE code) {
        const int nItem = channels.AddString(name);
        return nItem >= 0 && channels.SetItemData(nItem, code) >= 0 ? TRUE : FALSE;
    });
    static_cast<CComboBox*>(GetDlgItem(IDC_RESISTOR))->SetCurSel(0);
    GetDlgItemText(IDC_RESISTOR, m_strResistor);
    return CNewDevWizDevPg::OnInitDialog();
}

void CNewDevWizGen420maPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizDevPg::DoDataExchange(pDX);
    DDX_CBString(pDX, IDC_RESISTOR, m_strResistor);
    DDX_CBIndex(pDX, IDC_CHANNEL, m_nChannel);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    newdevwiz::DDV_IntervalMinutes(pDX, m_nLogInterval);
    // The logger keeps the two values as 32-bit floats.
    DDX_Text(pDX, IDC_LOW_VALUE, m_dLowValue);
    DDV_Float32(pDX, m_dLowValue);
    DDX_Text(pDX, IDC_HIGH_VALUE, m_dHighValue);
    DDV_Float32(pDX, m_dHighValue);
}

void CNewDevWizGen420maPg::LoadPage()
{
    const C420maConfig& channel = GetChannel();
    m_nLogInterval = SecondsToMinutes(static_cast<int>(m_ChannelList.GetLogInterval()));
    m_nChannel = channel.GetChannel();
    m_dLowValue = channel.m_Scaling.dOutLow;
    m_dHighValue = channel.m_Scaling.dOutHigh;
    ShowParmLabel();
}

void CNewDevWizGen420maPg::ShowParmLabel()
{
    SetDlgItemText(IDC_PARM_LABEL, GetParmDB().GetNIDLabel(GetChannel().GetParmNID()));
}

void CNewDevWizGen420maPg::OnPickParm()
{
    CSel1ParmDlg dlg(1, this);
    dlg.m_dwNID = GetChannel().GetParmNID();
    if (dlg.DoModal() == IDOK) {
        GetChannel().SetParmNID(dlg.m_dwNID);
        ShowParmLabel();
    }
}

BOOL CNewDevWizGen420maPg::CheckPage()
{
    if (m_nChannel < 0 || ChannelCombo().GetItemData(m_nChannel) == static_cast<DWORD_PTR>(-1))
        return Refuse("Bad AD channel.");
    if (!newdevwiz::ParseNumber(m_strResistor, m_dResistor) || m_dResistor < kMinResistor ||
        m_dResistor > kMaxResistor)
        return Refuse("Invalid sense resistor value.");
    return TRUE;
}

void CNewDevWizGen420maPg::StorePage()
{
    C420maConfig& channel = GetChannel();
    channel.SetChannel(m_nChannel);
    channel.m_Scaling.dOutLow = m_dLowValue;
    channel.m_Scaling.dOutHigh = m_dHighValue;
    channel.m_Scaling.dWorking = m_dResistor;
    m_ChannelList.SetLogInterval(static_cast<DWORD>(MinutesToSeconds(m_nLogInterval)));
}
