#include "protocols/ui/CModbusDiagDlg.h"

#include "platform/afx/CPtrArray.h"
#include "platform/ui/DDX.h"
#include "protocols/CCommModbus.h"
#include "protocols/CModbusObj.h"
#include "protocols/ui/CCommSetupDlg.h"

namespace {

constexpr int IDC_READ_CMD = 923;
constexpr int IDC_READ_REPLY = 927;
constexpr int IDC_READ_FIRST = 929;
constexpr int IDC_READ_NUM = 931;
constexpr int IDC_VALUES = 940;
constexpr int IDC_WRITE_CMD = 942;
constexpr int IDC_WRITE_REPLY = 944;
constexpr int IDC_WRITE_FIRST = 949;
constexpr int IDC_WRITE_NUM = 953;
constexpr int IDC_RESULT = 957;
constexpr int IDC_PORT_SETTING = 1019;
constexpr int IDC_DIAG_PORT = 1035;

// One hexadecimal digit as the devices' own tools read it: anything above
// '9' counts from 'A', anything else from '0', kept to four bits.
WORD HexDigitValue(char ch)
{
    const int value = ch > '9' ? ch - 55 : ch - 48;
    return static_cast<WORD>(value & 0x0F);
}

bool IsPrintable(unsigned char ch)
{
    return ch >= 0x20 && ch < 0x7F;
}

} // namespace

IMPLEMENT_DYNAMIC(CModbusDiagDlg, CDialog)

BEGIN_MESSAGE_MAP(CModbusDiagDlg, CDialog)
    ON_BN_CLICKED(IDC_PORT_SETTING, OnPortSetting)
END_MESSAGE_MAP()

CModbusDiagDlg::CModbusDiagDlg(UINT nIDTemplate, CCommModbus* pLink, std::unique_ptr<CModbus6500Map> pModbus,
                               CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_pLink(pLink), m_pModbus(std::move(pModbus))
{
}

CModbusDiagDlg::~CModbusDiagDlg() = default;

void CModbusDiagDlg::ParseValueGroups(const CString& values, CWordArray& regs)
{
    const int nGroups = values.GetLength() / kDigitsPerRegister;
    for (int group = 0; group < nGroups; ++group) {
        WORD reg = 0;
        for (int digit = 0; digit < kDigitsPerRegister; ++digit)
            reg = static_cast<WORD>(reg << 4 | HexDigitValue(values[group * kDigitsPerRegister + digit]));
        regs.Add(reg);
    }
}

CString CModbusDiagDlg::ShowUnprintable(const CString& text)
{
    CString shown;
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (IsPrintable(ch))
            shown += static_cast<char>(ch);
        else
            shown.AppendFormat("<%02X>", static_cast<unsigned>(ch));
    }
    return shown;
}

CString CModbusDiagDlg::RecvErrorText(int nCode)
{
    CString text;
    text.Format("Error receiving Modbus respond.  Ecode=%d", nCode);
    return text;
}

BOOL CModbusDiagDlg::OnInitDialog()
{
    m_PortInfo.SetDefaultsDiag(0);
    if (m_pLink != nullptr)
        m_pLink->CopyPortInfo(m_PortInfo);
    m_strPort = m_PortInfo.GetDescription();
    return CDialog::OnInitDialog();
}

void CModbusDiagDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_READ_FIRST, m_nReadFirstReg);
    DDX_Text(pDX, IDC_READ_NUM, m_nReadNumReg);
    DDX_Text(pDX, IDC_WRITE_FIRST, m_nWriteFirstReg);
    DDX_Text(pDX, IDC_WRITE_NUM, m_nWriteNumReg);
    DDX_Text(pDX, IDC_VALUES, m_strValues);
    DDX_Text(pDX, IDC_READ_CMD, m_strReadCmd);
    DDX_Text(pDX, IDC_READ_REPLY, m_strReadReply);
    DDX_Text(pDX, IDC_WRITE_CMD, m_strWriteCmd);
    DDX_Text(pDX, IDC_WRITE_REPLY, m_strWriteReply);
    DDX_Text(pDX, IDC_RESULT, m_strResult);
    DDX_Text(pDX, IDC_DIAG_PORT, m_strPort);
}

BOOL CModbusDiagDlg::Exchange(const CString& request, CString& reply)
{
    reply.Empty();
    if (m_pLink == nullptr)
        return FALSE;
    if (!m_pLink->SendFrame(request))
        return FALSE;
    return m_pLink->RecvFrame(reply);
}

void CModbusDiagDlg::OnPortSetting()
{
    if (!UpdateData(TRUE))
        return;
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() == IDOK && m_pLink != nullptr) {
        m_pLink->Close();
        m_PortInfo.Copy(dlg.m_PortInfo);
        m_pLink->CopyPortInfo(m_PortInfo);
        m_strPort = m_PortInfo.GetDescription();
        UpdateData(FALSE);
        m_pLink->Open();
    }
    AfterPortSetting();
}
