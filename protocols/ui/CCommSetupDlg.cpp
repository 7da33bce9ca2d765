#include "protocols/ui/CCommSetupDlg.h"

#include "platform/ui/CComboBox.h"

#include <stdexcept>
#include <vector>

namespace {

constexpr int IDC_PORT = 1029;
constexpr int IDC_BAUD = 1030;
constexpr int IDC_DATA_BITS = 1032;
constexpr int IDC_STOP_BITS = 1033;
constexpr int IDC_PARITY = 1034;
constexpr int IDC_HANDSHAKE = 1037;
constexpr int IDC_OK = 977;
constexpr int IDC_CANCEL = 1000;

// One list of the dialog: its combo box, the texts of its entries (in the
// order of the settings' value list), and how a list position is read from
// and stored into the settings.
struct SSettingList {
    int nID;
    int (*count)();
    LPCTSTR (*text)(int nSel);
    int (CCommPortInfo::*getSel)() const;
    void (CCommPortInfo::*setSel)(int nSel);
};

constexpr SSettingList kFramingLists[] = {
    {IDC_BAUD, &CCommPortInfo::GetBaudListCount, &CCommPortInfo::GetBaudText, &CCommPortInfo::GetBaudSel,
     &CCommPortInfo::SetBaudSel},
    {IDC_DATA_BITS, &CCommPortInfo::GetDataBitsListCount, &CCommPortInfo::GetDataBitsText,
     &CCommPortInfo::GetDataBitsSel, &CCommPortInfo::SetDataBitsSel},
    {IDC_STOP_BITS, &CCommPortInfo::GetStopBitsListCount, &CCommPortInfo::GetStopBitsText,
     &CCommPortInfo::GetStopBitsSel, &CCommPortInfo::SetStopBitsSel},
    {IDC_PARITY, &CCommPortInfo::GetParityListCount, &CCommPortInfo::GetParityText, &CCommPortInfo::GetParitySel,
     &CCommPortInfo::SetParitySel},
    {IDC_HANDSHAKE, &CCommPortInfo::GetHandshakeListCount, &CCommPortInfo::GetHandshakeText,
     &CCommPortInfo::GetHandshakeSel, &CCommPortInfo::SetHandshakeSel},
};

// The entry texts of a list, ending with the null entry.
std::vector<LPCTSTR> ListTexts(const SSettingList& list)
{
    std::vector<LPCTSTR> texts;
    for (int nSel = 0; nSel < list.count(); ++nSel)
        texts.push_back(list.text(nSel));
    texts.push_back(nullptr);
    return texts;
}

} // namespace

IMPLEMENT_DYNAMIC(CCommSetupDlg, CDialog)

BEGIN_MESSAGE_MAP(CCommSetupDlg, CDialog)
    ON_BN_CLICKED(IDC_OK, OnOkButton)
    ON_BN_CLICKED(IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CCommSetupDlg::CCommSetupDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CCommSetupDlg::FillComboFromList(CComboBox& combo, const LPCTSTR* ppszList)
{
    combo.ResetContent();
    for (const LPCTSTR* pp = ppszList; pp != nullptr && *pp != nullptr; ++pp)
        combo.AddString(*pp);
}

void CCommSetupDlg::FillPortCombo(CComboBox& combo)
{
    combo.ResetContent();
    for (int nSel = 0; nSel < CCommPortInfo::GetPortListCount(); ++nSel)
        combo.AddString(CCommPortInfo::GetPortText(nSel));
}

CComboBox& CCommSetupDlg::Combo(int nID)
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(nID));
    if (pCombo == nullptr)
        throw std::logic_error("the port settings dialog has no combo box " + std::to_string(nID));
    return *pCombo;
}

BOOL CCommSetupDlg::OnInitDialog()
{
    const BOOL bResult = CDialog::OnInitDialog();
    FillPortCombo(Combo(IDC_PORT));
    Combo(IDC_PORT).SetCurSel(m_PortInfo.GetPortSel());
    for (const SSettingList& list : kFramingLists) {
        const std::vector<LPCTSTR> texts = ListTexts(list);
        FillComboFromList(Combo(list.nID), texts.data());
        // A setting outside its list selects nothing (position -1).
        Combo(list.nID).SetCurSel((m_PortInfo.*list.getSel)());
    }
    return bResult;
}

// Enter and Escape (and the close box) do nothing: only the dialog's own
// buttons close it.
void CCommSetupDlg::OnOK() {}
void CCommSetupDlg::OnCancel() {}

void CCommSetupDlg::OnOkButton()
{
    // A list without selection gives position -1, which the settings
    // ignore: the opening value stays.
    m_PortInfo.SetPortSel(Combo(IDC_PORT).GetCurSel());
    for (const SSettingList& list : kFramingLists)
        (m_PortInfo.*list.setSel)(Combo(list.nID).GetCurSel());
    EndDialog(IDOK);
}

void CCommSetupDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
