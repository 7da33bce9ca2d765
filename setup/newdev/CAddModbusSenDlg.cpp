#include "setup/newdev/CAddModbusSenDlg.h"

#include "model/CDevLibDB.h"
#include "model/DevLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

namespace {
constexpr int kBaud9600 = 3;
constexpr int kBaud19200 = 4;
constexpr int kFrameN81 = 0;
constexpr int kFrameE81 = 2;
constexpr int kFrameO81 = 3;
constexpr int kCommandInputRegisters = 4;
} // namespace

BEGIN_MESSAGE_MAP(CAddModbusSenDlg, CAddSerialSensorDlg)
    ON_CBN_SELCHANGE(CAddModbusSenDlg::IDC_SENSOR, OnSelChangeSensorList)
END_MESSAGE_MAP()

CAddModbusSenDlg::CAddModbusSenDlg(CWnd* pParentWnd) : CAddSerialSensorDlg(IDD, IDC_SENSOR, IDC_PORT, pParentWnd) {}

void CAddModbusSenDlg::DoDataExchange(CDataExchange* pDX)
{
    CAddSerialSensorDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BASE_REGISTER, m_dwBaseRegister);
    DDV_MinMaxUInt(pDX, m_dwBaseRegister, 0, 65535);
    DDX_Text(pDX, IDC_SLAVE_ADDRESS, m_bySlaveAddress);
    DDV_MinMaxByte(pDX, m_bySlaveAddress, 1, 247);
    DDX_Text(pDX, IDC_TIMEOUT, m_dwTimeout);
    DDV_MinMaxUInt(pDX, m_dwTimeout, 10, 65535);
    DDX_CBIndex(pDX, IDC_COMMAND, m_nCommandIndex);
    DDX_CBIndex(pDX, IDC_DATA_TYPE, m_nDataType);
}

BOOL CAddModbusSenDlg::OnInitDialog()
{
    CAddSerialSensorDlg::OnInitDialog();
    FillLinkCombos();
    return FALSE;
}

void CAddModbusSenDlg::FillLinkCombos()
{
    auto& baud = *static_cast<CComboBox*>(GetDlgItem(IDC_BAUD));
    baud.ResetContent();
    baud.SetItemData(baud.AddString("9600"), kBaud9600);
    baud.SetItemData(baud.AddString("19200"), kBaud19200);
    SelectByData(baud, m_nBaudCode == kBaud19200 ? kBaud19200 : kBaud9600);
    auto& frame = *static_cast<CComboBox*>(GetDlgItem(IDC_FRAME));
    frame.ResetContent();
    frame.SetItemData(frame.AddString("E81"), kFrameE81);
    frame.SetItemData(frame.AddString("N81"), kFrameN81);
    frame.SetItemData(frame.AddString("O81"), kFrameO81);
    const int nFrame = m_nFrameCode == kFrameN81 || m_nFrameCode == kFrameO81 ? m_nFrameCode : kFrameE81;
    SelectByData(frame, static_cast<DWORD_PTR>(nFrame));
}

BOOL CAddModbusSenDlg::SelectByData(CComboBox& combo, DWORD_PTR dwCode)
{
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetItemData(i) == dwCode) {
            combo.SetCurSel(i);
            return TRUE;
        }
    }
    return FALSE;
}

void CAddModbusSenDlg::FillSensorCombo(CComboBox& combo)
{
    GetAppDevLibDB().FillModbusCombo(combo);
}

bool CAddModbusSenDlg::GetEntry(int nIndex, Entry& entry) const
{
    const CModbusDev* pDev = GetAppDevLibDB().GetModbusAt(nIndex);
    if (pDev == nullptr)
        return false;
    entry = Entry{pDev->m_wID, pDev->m_nPwrChannel, pDev->m_nPwrDuration, &pDev->m_ParmNIDs};
    return true;
}

void CAddModbusSenDlg::TakeEntrySettings(int nIndex)
{
    const CModbusDev* pDev = GetAppDevLibDB().GetModbusAt(nIndex);
    if (pDev == nullptr)
        return;
    m_nDataType = pDev->m_nDataType;
    m_nCommandIndex = pDev->m_nFunction == kCommandInputRegisters ? 1 : 0;
    m_dwBaseRegister = static_cast<DWORD>(pDev->m_nBaseReg);
    m_bySlaveAddress = static_cast<BYTE>(pDev->m_nSlaveAddr);
    m_nBaudCode = pDev->m_nBaudCode;
    m_nFrameCode = pDev->m_nFrameCode;
    m_dwTimeout = static_cast<DWORD>(pDev->m_nTimeoutMs);
    if (CWnd* pBaud = GetDlgItem(IDC_BAUD))
        SelectByData(*static_cast<CComboBox*>(pBaud), static_cast<DWORD_PTR>(m_nBaudCode));
    if (CWnd* pFrame = GetDlgItem(IDC_FRAME))
        SelectByData(*static_cast<CComboBox*>(pFrame), static_cast<DWORD_PTR>(m_nFrameCode));
}

BOOL CAddModbusSenDlg::FinishOK()
{
    m_nFunctionCode = m_nCommandIndex == 1 ? kCommandInputRegisters : 3;
    auto& frame = *static_cast<CComboBox*>(GetDlgItem(IDC_FRAME));
    if (frame.GetCurSel() < 0) {
        AfxMessageBox("Bad frame selection.", MB_OK);
        return FALSE;
    }
    m_nFrameCode = static_cast<int>(frame.GetItemData(frame.GetCurSel()));
    auto& baud = *static_cast<CComboBox*>(GetDlgItem(IDC_BAUD));
    if (baud.GetCurSel() < 0) {
        AfxMessageBox("Bad baud selection.", MB_OK);
        return FALSE;
    }
    m_nBaudCode = static_cast<int>(baud.GetItemData(baud.GetCurSel()));
    return TRUE;
}
