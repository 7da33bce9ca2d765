#include "setup/newdev/CAddAnalogSensorDlg.h"

#include "drivers/korvane/loggers/LoggerChannelTable.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/CSel1ParmDlg.h"
#include "setup/newdev/CLevel2FlowPropDlg.h"

IMPLEMENT_DYNAMIC(CAddAnalogSensorDlg, CDialog)

BEGIN_MESSAGE_MAP(CAddAnalogSensorDlg, CDialog)
    ON_BN_CLICKED(CAddAnalogSensorDlg::IDC_PICK_PARM, OnPickParm)
    ON_CBN_SELCHANGE(CAddAnalogSensorDlg::IDC_POWER, OnSelChangePower)
    ON_BN_CLICKED(CAddAnalogSensorDlg::IDC_FLOW_CONVERSION, OnFlowConversion)
END_MESSAGE_MAP()

namespace {

// Levels (group 16) and stages (group 155) can be converted to a flow.
bool IsFlowConvertibleParm(DWORD dwNID)
{
    const DWORD dwGroup = dwNID >> 16;
    return dwGroup == 16 || dwGroup == 155;
}

} // namespace

CAddAnalogSensorDlg::CAddAnalogSensorDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd) {}

void CAddAnalogSensorDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate)
        m_nLogged = static_cast<int>(m_Config.GetLogValueType());
    DDX_Radio(pDX, IDC_LOGGED_NORM, m_nLogged);
    if (pDX->m_bSaveAndValidate)
        m_Config.SetLogValueType(static_cast<DWORD>(m_nLogged < 0 ? 0 : m_nLogged));
    DDX_CBIndex(pDX, IDC_POWER, m_nPowerIndex);
    DDX_Text(pDX, IDC_DURATION, m_nDuration);
}

CComboBox& CAddAnalogSensorDlg::ChannelCombo() const
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_CHANNEL));
}

void CAddAnalogSensorDlg::InitAnalogControls()
{
    CComboBox& combo = ChannelCombo();
    combo.ResetContent();
    AddChannelRange(AnalogChannels, [&combo](const char* name, BYTE code) {
        const int nItem = combo.AddString(name);
        return nItem >= 0 && combo.SetItemData(nItem, code) >= 0 ? TRUE : FALSE;
    });
    combo.SetCurSel(m_Config.GetChannel());
    ShowParmLabel();
    m_nPowerIndex = static_cast<int>(m_Config.m_dwOutputSelector);
    m_nDuration = static_cast<int>(m_Config.m_dwOutputTime);
}

BOOL CAddAnalogSensorDlg::StoreChannel()
{
    const int nSel = ChannelCombo().GetCurSel();
    if (nSel < 0 || ChannelCombo().GetItemData(nSel) == static_cast<DWORD_PTR>(-1)) {
        AfxMessageBox("Bad AD channel.", MB_OK);
        return FALSE;
    }
    m_Config.SetChannel(nSel);
    return TRUE;
}

void CAddAnalogSensorDlg::StorePower()
{
    m_Config.m_dwOutputSelector = static_cast<DWORD>(m_nPowerIndex < 0 ? 0 : m_nPowerIndex);
    m_Config.m_dwOutputTime = static_cast<DWORD>(m_nDuration < 0 ? 0 : m_nDuration);
}

void CAddAnalogSensorDlg::ShowParmLabel()
{
    SetDlgItemText(IDC_PARM_LABEL, GetParmDB().GetNIDLabel(m_Config.GetParmNID()));
    if (CWnd* pFlow = GetDlgItem(IDC_FLOW_CONVERSION))
        pFlow->ShowWindow(IsFlowConvertibleParm(m_Config.GetParmNID()) ? SW_SHOW : SW_HIDE);
}

void CAddAnalogSensorDlg::UpdateDurationEnabled()
{
    if (CWnd* pDuration = GetDlgItem(IDC_DURATION))
        pDuration->EnableWindow(m_nPowerIndex > 0);
}

void CAddAnalogSensorDlg::OnPickParm()
{
    if (!UpdateData(TRUE))
        return;
    CSel1ParmDlg dlg(1, this);
    dlg.m_dwNID = m_Config.GetParmNID();
    if (dlg.DoModal() == IDOK) {
        m_Config.SetParmNID(dlg.m_dwNID);
        ShowParmLabel();
    }
    UpdateData(FALSE);
}

void CAddAnalogSensorDlg::OnFlowConversion()
{
    if (!UpdateData(TRUE))
        return;
    CLevel2FlowPropDlg dlg(this);
    dlg.m_Level2Flow.CopyFrom(m_Config.m_Level2Flow);
    if (dlg.DoModal() != IDOK)
        return;
    m_Config.m_Level2Flow.CopyFrom(dlg.m_Level2Flow);
    UpdateData(FALSE);
}

void CAddAnalogSensorDlg::OnSelChangePower()
{
    UpdateData(TRUE);
    UpdateDurationEnabled();
}
