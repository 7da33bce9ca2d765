#include "comm/ui/CSetModemDlg.h"

#include "comm/CCommModem.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <iterator>

namespace {

constexpr const char* kNone = "None";
constexpr const char* kCustom = "Custom";

// The five string fields in row order (after the name).
constexpr int kStringFields[] = {CSetModemDlg::IDC_INIT, CSetModemDlg::IDC_DIAL_TONE, CSetModemDlg::IDC_DIAL_PULSE,
                                 CSetModemDlg::IDC_AUTO_ANSWER, CSetModemDlg::IDC_HANG_UP};

} // namespace

BEGIN_MESSAGE_MAP(CSetModemDlg, CDialog)
    ON_CBN_SELCHANGE(CSetModemDlg::IDC_MODEM, OnModemChange)
    ON_EN_CHANGE(CSetModemDlg::IDC_INIT, OnStringChange)
    ON_EN_CHANGE(CSetModemDlg::IDC_DIAL_TONE, OnStringChange)
    ON_EN_CHANGE(CSetModemDlg::IDC_DIAL_PULSE, OnStringChange)
    ON_EN_CHANGE(CSetModemDlg::IDC_AUTO_ANSWER, OnStringChange)
    ON_EN_CHANGE(CSetModemDlg::IDC_HANG_UP, OnStringChange)
END_MESSAGE_MAP()

CSetModemDlg::CSetModemDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
}

BOOL CSetModemDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strCustomRow = CCommModem::EscapeModemString(FALSE, GetAppProfile().m_strCustomModemString);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_MODEM));
    CCommModem::FillModemCombo(pCombo);
    int nItem = pCombo->FindStringExact(-1, m_strModemType);
    if (nItem < 0)
        nItem = pCombo->FindStringExact(-1, kNone);
    pCombo->SetCurSel(nItem);
    OnModemChange();
    return TRUE;
}

void CSetModemDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PHONE, m_strPhoneNo);
    DDV_MaxChars(pDX, m_strPhoneNo, MaxStringChars);
    DDX_Text(pDX, IDC_TIMEOUT, m_nTimeoutSec);
    DDV_MinMaxInt(pDX, m_nTimeoutSec, 0, MaxTimeoutSec);
    DDX_Radio(pDX, IDC_TONE, m_nDialMode);
    for (int nID : kStringFields) {
        CString text;
        GetDlgItemText(nID, text);
        const int nMax = (nID == IDC_DIAL_TONE || nID == IDC_DIAL_PULSE) ? MaxPrefixChars : MaxStringChars;
        if (pDX->m_bSaveAndValidate) {
            pDX->PrepareEditCtrl(nID);
            DDV_MaxChars(pDX, text, nMax);
        }
    }
}

CString CSetModemDlg::SelectedModem() const
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_MODEM));
    CString name;
    const int nItem = pCombo->GetCurSel();
    if (nItem >= 0)
        pCombo->GetLBText(nItem, name);
    return name;
}

void CSetModemDlg::ShowRow(const CString& row, BOOL bEditable)
{
    CStringArray fields;
    CString rest = row;
    for (int nPos = rest.Find('\t'); nPos >= 0; nPos = rest.Find('\t')) {
        fields.Add(rest.Left(nPos));
        rest = rest.Mid(nPos + 1);
    }
    fields.Add(rest);
    m_bShowing = true;
    for (int i = 0; i < static_cast<int>(std::size(kStringFields)); ++i) {
        auto* pEdit = static_cast<CEdit*>(GetDlgItem(kStringFields[i]));
        pEdit->SetWindowText(i + 1 < fields.GetSize() ? fields[i + 1] : CString());
        pEdit->SetReadOnly(!bEditable);
    }
    m_bShowing = false;
}

CString CSetModemDlg::BuildCustomRow() const
{
    CString row = kCustom;
    for (int nID : kStringFields) {
        CString text;
        GetDlgItemText(nID, text);
        row += "\t" + text;
    }
    return row;
}

void CSetModemDlg::OnModemChange()
{
    const CString name = SelectedModem();
    if (name.IsEmpty() || name == kNone)
        ShowRow(CString(), FALSE);
    else if (name == kCustom)
        ShowRow(m_strCustomRow, TRUE);
    else
        ShowRow(CCommModem::ReadModemSettingString(name), FALSE);
}

void CSetModemDlg::OnStringChange()
{
    if (!m_bShowing && SelectedModem() == kCustom)
        m_strCustomRow = BuildCustomRow();
}

void CSetModemDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CString name = SelectedModem();
    if (name == kCustom) {
        m_strCustomRow = BuildCustomRow();
        GetAppProfile().m_strCustomModemString = CCommModem::EscapeModemString(TRUE, m_strCustomRow);
        m_strModemType = kCustom;
    } else if (name.IsEmpty() || name == kNone) {
        m_strModemType = kNone;
    } else {
        if (CCommModem::ReadModemSettingString(name).IsEmpty())
            return;
        m_strModemType = name;
    }
    EndDialog(IDOK);
}
