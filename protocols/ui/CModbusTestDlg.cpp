#include "protocols/ui/CModbusTestDlg.h"

#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/CCommModbus.h"
#include "protocols/CModbusObj.h"

namespace {

constexpr int IDC_TEST_READ = 920;
constexpr int IDC_TEST_WRITE = 928;
constexpr int IDC_EXIT = 977;
constexpr int IDC_MODBUS_ADDRESS = 2380;

} // namespace

IMPLEMENT_DYNAMIC(CModbusTestDlg, CModbusDiagDlg)

BEGIN_MESSAGE_MAP(CModbusTestDlg, CModbusDiagDlg)
    ON_BN_CLICKED(IDC_TEST_READ, OnRead)
    ON_BN_CLICKED(IDC_TEST_WRITE, OnWrite)
    ON_BN_CLICKED(IDC_EXIT, OnExit)
END_MESSAGE_MAP()

CModbusTestDlg::CModbusTestDlg(CCommModbus* pLink, CWnd* pParentWnd)
    : CModbusDiagDlg(IDD, pLink, std::make_unique<CModbusASCII>(), pParentWnd)
{
}

void CModbusTestDlg::DoDataExchange(CDataExchange* pDX)
{
    CModbusDiagDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MODBUS_ADDRESS, m_nAddress);
}

// Enter, Escape and the close box do nothing: only Exit closes the dialog.
void CModbusTestDlg::OnOK() {}
void CModbusTestDlg::OnCancel() {}

void CModbusTestDlg::OnExit()
{
    EndDialog(IDOK);
}

BOOL CModbusTestDlg::EnsureLinkOpen()
{
    if (m_pLink == nullptr) {
        AfxMessageBox("Fail to open COM port.");
        return FALSE;
    }
    if (m_pLink->IsOpen())
        return TRUE;
    m_pLink->CopyPortInfo(m_PortInfo);
    if (!m_pLink->Open()) {
        AfxMessageBox("Fail to open COM port.");
        return FALSE;
    }
    return TRUE;
}

void CModbusTestDlg::OnRead()
{
    if (!EnsureLinkOpen() || !UpdateData(TRUE))
        return;
    m_pModbus->SetSlaveAddr(m_nAddress);
    const CString request = m_pModbus->BuildReadRegs(static_cast<int>(m_nReadFirstReg), m_nReadNumReg);
    CString reply;
    if (!Exchange(request, reply)) {
        m_strResult = RecvErrorText(m_pLink->GetLastResult());
    } else {
        CByteArray replyFrame;
        m_strResult = CModbusObj::ParseFrame(replyFrame, reply) ? "OK" : "Recv Modbus msg error.";
    }
    m_strReadCmd = ShowUnprintable(request);
    m_strReadReply = ShowUnprintable(reply);
    UpdateData(FALSE);
}

CString CModbusTestDlg::BuildWriteRequest()
{
    const int nLength = m_strValues.GetLength();
    if (nLength == 0 || nLength % kDigitsPerRegister != 0) {
        AfxMessageBox("Value must be multiple of word size (4)");
        return CString();
    }
    CWordArray regs;
    ParseValueGroups(m_strValues, regs);
    m_pModbus->SetSlaveAddr(m_nAddress);
    const int nFirst = static_cast<int>(m_nWriteFirstReg);
    if (regs.GetSize() == 1)
        return m_pModbus->BuildWriteReg(nFirst, regs.GetAt(0));
    return m_pModbus->BuildWriteRegs(nFirst, regs);
}

void CModbusTestDlg::OnWrite()
{
    if (!EnsureLinkOpen() || !UpdateData(TRUE))
        return;
    m_strValues.MakeUpper();
    const CString request = BuildWriteRequest();
    // An empty request still goes out: no reply comes to it, and the reply
    // box says so with the link's code.
    CString reply;
    if (!Exchange(request, reply))
        m_strWriteReply = RecvErrorText(m_pLink->GetLastResult());
    else
        m_strWriteReply = ShowUnprintable(reply);
    m_strWriteCmd = ShowUnprintable(request);
    UpdateData(FALSE);
}

void CModbusTestDlg::AfterPortSetting()
{
    if (m_pLink == nullptr)
        return;
    m_pLink->SetCharTimeout(PortSettingCharTimeoutMs);
    m_pLink->SetRespTimeout(PortSettingRespTimeoutMs);
}
