#include "protocols/ui/CCommTestDlg.h"

#include "platform/afx/CPtrArray.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/CCommModbus.h"
#include "protocols/CModbusObj.h"

#include <bit>
#include <cstdint>

namespace {

constexpr int IDC_READ = 920;
constexpr int IDC_WRITE = 928;
constexpr int IDC_BASE_ADDRESS = 935;
constexpr int IDC_SONDE_ADDRESS = 939;

// The sonde's parameter list ends with a code 0, so every write of it
// carries one more register after the values typed.
constexpr WORD kParmListEnd = 0;

// The 6500 and its sondes use these opening fields.
constexpr UINT kFirstStatusReg = 256;
constexpr UINT kFirstParmListReg = 128;

} // namespace

IMPLEMENT_DYNAMIC(CCommTestDlg, CModbusDiagDlg)

BEGIN_MESSAGE_MAP(CCommTestDlg, CModbusDiagDlg)
    ON_BN_CLICKED(IDC_READ, OnRead)
    ON_BN_CLICKED(IDC_WRITE, OnWrite)
END_MESSAGE_MAP()

CCommTestDlg::CCommTestDlg(CCommModbus* pLink, CWnd* pParentWnd)
    : CModbusDiagDlg(IDD, pLink, std::make_unique<C6500Modbus>(), pParentWnd)
{
    m_nReadFirstReg = kFirstStatusReg;
    m_nWriteFirstReg = kFirstParmListReg;
}

void CCommTestDlg::DoDataExchange(CDataExchange* pDX)
{
    CModbusDiagDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BASE_ADDRESS, m_nAddress);
    DDX_Text(pDX, IDC_SONDE_ADDRESS, m_nSondeAddress);
}

int CCommTestDlg::SondeSlaveAddress() const
{
    return static_cast<BYTE>(m_nAddress + m_nSondeAddress);
}

void CCommTestDlg::OnRead()
{
    if (!UpdateData(TRUE))
        return;
    m_pModbus->SetSlaveAddr(SondeSlaveAddress());
    const CString request = m_pModbus->BuildReadRegs(static_cast<int>(m_nReadFirstReg), m_nReadNumReg);
    CString reply;
    if (!Exchange(request, reply)) {
        AfxMessageBox(RecvErrorText(m_pLink != nullptr ? m_pLink->GetLastResult() : COMM_NOT_OPEN));
    } else {
        m_strResult.Empty();
        CByteArray requestFrame;
        CModbusObj::ParseFrame(requestFrame, request);
        if (CModbus6500Map::IsDataRegRead(requestFrame))
            ShowDataValues(reply);
    }
    m_strReadCmd = request;
    m_strReadReply = reply;
    UpdateData(FALSE);
}

void CCommTestDlg::ShowDataValues(const CString& reply)
{
    CByteArray replyFrame;
    if (!CModbusObj::ParseFrame(replyFrame, reply)) {
        AfxMessageBox("Recv Modbus msg error.");
        return;
    }
    CDWordArray values;
    if (!CModbus6500Map::ParseDWordReply(values, replyFrame)) {
        AfxMessageBox("Bad floating point reg.");
        return;
    }
    for (int i = 0; i < values.GetSize(); ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(values.GetAt(i)));
        m_strResult.AppendFormat("%g; ", static_cast<double>(value));
    }
}

void CCommTestDlg::OnWrite()
{
    if (!UpdateData(TRUE))
        return;
    m_strValues.MakeUpper();
    CWordArray regs;
    ParseValueGroups(m_strValues, regs);
    regs.Add(kParmListEnd);
    m_pModbus->SetSlaveAddr(SondeSlaveAddress());
    const CString request = m_pModbus->BuildWriteRegs(static_cast<int>(m_nWriteFirstReg), regs);
    CString reply;
    if (!Exchange(request, reply))
        AfxMessageBox(RecvErrorText(m_pLink != nullptr ? m_pLink->GetLastResult() : COMM_NOT_OPEN));
    m_strWriteCmd = request;
    m_strWriteReply = reply;
    UpdateData(FALSE);
}
