#include "setup/device/CDiagMAWSComm.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/CCommMAWS.h"
#include "protocols/ui/CCommSetupDlg.h"

IMPLEMENT_DYNAMIC(CDiagMAWSComm, CBaseDlg)

BEGIN_MESSAGE_MAP(CDiagMAWSComm, CBaseDlg)
    ON_BN_CLICKED(CDiagMAWSComm::IDC_PORT_SETTING, OnPortSetting)
    ON_BN_CLICKED(CDiagMAWSComm::IDC_SEND, OnSend)
    ON_BN_CLICKED(CDiagMAWSComm::IDC_OPEN_SERVICE, OnOpenService)
    ON_BN_CLICKED(CDiagMAWSComm::IDC_CLOSE_SERVICE, OnCloseService)
    ON_BN_CLICKED(CDiagMAWSComm::IDC_POLL_DATA, OnPollData)
    ON_BN_CLICKED(CDiagMAWSComm::IDC_POLL_PARM, OnPollParm)
    ON_BN_CLICKED(CDiagMAWSComm::IDC_CLOSE, OnClose)
END_MESSAGE_MAP()

CDiagMAWSComm::CDiagMAWSComm(CWnd* pParent) : CBaseDlg(IDD, pParent) {}

CDiagMAWSComm::~CDiagMAWSComm()
{
    if (m_pLink)
        m_pLink->Close();
}

std::vector<CString> CDiagMAWSComm::DataLines(const std::vector<float>& values)
{
    std::vector<CString> lines;
    for (size_t i = 0; i < values.size(); ++i) {
        CString line;
        if (values[i] == kInvalidValue)
            line.Format("%d: -----", static_cast<int>(i));
        else
            line.Format("%d: %g", static_cast<int>(i), static_cast<double>(values[i]));
        lines.push_back(line);
    }
    return lines;
}

void CDiagMAWSComm::FillList(CListBox& list, const std::vector<CString>& lines)
{
    list.ResetContent();
    for (const CString& line : lines)
        list.AddString(line);
}

void CDiagMAWSComm::DoDataExchange(CDataExchange* pDX)
{
    CBaseDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DATA, m_DataList);
    DDX_Control(pDX, IDC_PARMS, m_ParmList);
    DDX_Text(pDX, IDC_PORT, m_strPort);
    DDX_Text(pDX, IDC_RESPONSE, m_strResponse);
    DDX_Text(pDX, IDC_COMMAND, m_strCommand);
}

BOOL CDiagMAWSComm::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    m_PortInfo.SetDefaultsDiag(0);
    m_pLink = std::make_unique<CCommMAWS>();
    m_pLink->CopyPortInfo(m_PortInfo);
    if (!m_pLink->Open()) {
        CString format;
        format.LoadString(IDS_OPEN_FAILED);
        if (format.IsEmpty())
            format = "Unable to open COM%d.";
        CString text;
        text.Format(format, m_PortInfo.GetPortIndex() + 1);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    m_strPort = m_PortInfo.GetDescription();
    UpdateData(FALSE);
    return TRUE;
}

void CDiagMAWSComm::OnPortSetting()
{
    if (!m_pLink)
        return;
    UpdateData(TRUE);
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() == IDOK) {
        m_pLink->Close();
        m_PortInfo.Copy(dlg.m_PortInfo);
        m_pLink->CopyPortInfo(m_PortInfo);
        m_strPort = m_PortInfo.GetDescription();
        // A port that does not open leaves the link closed; the buttons
        // then report their own failures.
        m_pLink->Open();
    }
    UpdateData(FALSE);
}

void CDiagMAWSComm::OnSend()
{
    if (!m_pLink)
        return;
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void CDiagMAWSComm::OnOpenService()
{
    if (!m_pLink)
        return;
    UpdateData(TRUE);
    if (!m_pLink->OpenService())
        AfxMessageBox("Fail open service to MAWS.", MB_OK | MB_ICONEXCLAMATION);
    UpdateData(FALSE);
}

void CDiagMAWSComm::OnCloseService()
{
    if (!m_pLink)
        return;
    UpdateData(TRUE);
    if (!m_pLink->CloseService())
        AfxMessageBox("Fail close service to MAWS.", MB_OK | MB_ICONEXCLAMATION);
    UpdateData(FALSE);
}

void CDiagMAWSComm::OnPollData()
{
    if (!m_pLink)
        return;
    UpdateData(TRUE);
    std::vector<float> values;
    if (m_pLink->PollData(values))
        FillList(m_DataList, DataLines(values));
    UpdateData(FALSE);
}

void CDiagMAWSComm::OnPollParm()
{
    if (!m_pLink)
        return;
    UpdateData(TRUE);
    CDWordArray ids;
    if (m_pLink->PollParmIDs(ids)) {
        std::vector<CString> lines;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
            CString line;
            line.Format("%d: %s", static_cast<int>(i), GetParmDB().GetNIDLabel(ids[i]).GetString());
            lines.push_back(line);
        }
        FillList(m_ParmList, lines);
    }
    UpdateData(FALSE);
}

void CDiagMAWSComm::OnClose()
{
    EndOK();
}
