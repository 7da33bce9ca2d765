#include "services/ui/CZarvoCAPXMLDlg.h"

#include "platform/ui/DDX.h"
#include "settings/ui/ItemToolTips.h"

namespace {

// The project ID field gets the tip of the NDBC dialog's station field: the
// CAP project ID is the station's number at the alert service.
constexpr CItemToolTip kCapToolTips[] = {
    {CZarvoCAPXMLDlg::IDC_PARM_LIST, "Click parameter name to map to an XML tag"},
    {CZarvoCAPXMLDlg::IDC_SENSOR_NAME, "Default is parameter name if leave empty"},
    {CZarvoCAPXMLDlg::IDC_PROJECT_ID, "Station ID provided by NDBC"},
};

} // namespace

BEGIN_MESSAGE_MAP(CZarvoCAPXMLDlg, CDialog)
    ON_LBN_SELCHANGE(IDC_PARM_LIST, OnSelchangeParmList)
END_MESSAGE_MAP()

CZarvoCAPXMLDlg::CZarvoCAPXMLDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
}

void CZarvoCAPXMLDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PARM_LIST, m_ParmList);
    DDX_Text(pDX, IDC_SENSOR_NAME, m_strSensorName);
    DDX_Text(pDX, IDC_SENSOR_UNIT, m_strSensorUnit);
    DDX_Text(pDX, IDC_PROJECT_ID, m_strProjectID);
    DDX_Text(pDX, IDC_STREAM_ID, m_strStreamID);
    DDX_Text(pDX, IDC_USER_DEFINED, m_strUserDefined);
    DDX_Text(pDX, IDC_INSTRUMENT_TYPE, m_strInstrumentType);
    DDX_Text(pDX, IDC_LATITUDE, m_dLatitude);
    DDX_Text(pDX, IDC_LONGITUDE, m_dLongitude);
    DDX_Text(pDX, IDC_SENDER, m_strSender);
}

BOOL CZarvoCAPXMLDlg::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    FillParmList();
    m_ParmList.SetCurSel(0);
    UpdateData(FALSE);
    OnSelchangeParmList();
    SetItemToolTips(*this, kCapToolTips);
    return bResult;
}

void CZarvoCAPXMLDlg::FillParmList()
{
    m_ParmList.ResetContent();
    for (const CString& text : m_ParmTexts)
        m_ParmList.AddString(text);
}

// The edit fields belong to the row they show: they go back into it before
// the newly chosen row is shown.
void CZarvoCAPXMLDlg::OnSelchangeParmList()
{
    if (UpdateData(TRUE))
        ShowSelectedRow();
}

void CZarvoCAPXMLDlg::ShowSelectedRow()
{
    const int nSel = m_ParmList.GetCurSel();
    if (nSel < 0)
        return;
    if (m_nRow >= 0 && m_nRow < static_cast<int>(m_SensorNames.size())) {
        m_SensorNames[static_cast<size_t>(m_nRow)] = m_strSensorName;
        m_SensorUnits[static_cast<size_t>(m_nRow)] = m_strSensorUnit;
    }
    if (nSel < static_cast<int>(m_SensorNames.size())) {
        m_strSensorName = m_SensorNames[static_cast<size_t>(nSel)];
        m_strSensorUnit = m_SensorUnits[static_cast<size_t>(nSel)];
    }
    m_nRow = nSel;
    UpdateData(FALSE);
}

// The row being edited keeps its texts. A latitude or longitude that is not
// a number keeps the dialog open with the exchange's own message, once.
void CZarvoCAPXMLDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    ShowSelectedRow();
    CDialog::OnOK();
}
