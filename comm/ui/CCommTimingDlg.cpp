#include "comm/ui/CCommTimingDlg.h"

#include "comm/CCommConnection.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <QFont>
#include <QProgressDialog>
#include <QWidget>

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// The connection types the dialog offers, in the order of its list.
constexpr int kTimingConnTypes[] = {0,  9,  12, 13, 14, 15, 16, 17, 5,  6,  20, 21, 22, 23,
                                    24, 25, 26, 27, 28, 29, 30, 31, 34, 35, 36, 37, 38, 39};

constexpr const char* kAskDefaults = "Set all timings to the default?";
constexpr const char* kSavingCaption = "Saving Device Timing";

// The save's progress as the settings report it, in a Qt progress dialog.
class CTimingSaveProgress : public CSaveProgress {
public:
    explicit CTimingSaveProgress(QWidget* pParent)
        : m_dialog(QString::fromLatin1(kSavingCaption), QString(), 0, 100, pParent)
    {
        m_dialog.setWindowTitle(QString::fromLatin1(kSavingCaption));
        m_dialog.setCancelButton(nullptr);
        m_dialog.setMinimumDuration(0);
        m_dialog.setValue(0);
    }
    void SetPos(int nPercent) override { m_dialog.setValue(nPercent); }

private:
    QProgressDialog m_dialog;
};

int ComboData(const CWnd* pDlg, int nID)
{
    const auto* pCombo = static_cast<const CComboBox*>(pDlg->GetDlgItem(nID));
    if (pCombo == nullptr)
        return -1;
    const int nItem = pCombo->GetCurSel();
    return nItem < 0 ? -1 : static_cast<int>(pCombo->GetItemData(nItem));
}

// Selects the item holding the value, else the first one.
void SelectByData(CWnd* pDlg, int nID, int nValue)
{
    auto* pCombo = static_cast<CComboBox*>(pDlg->GetDlgItem(nID));
    if (pCombo == nullptr)
        return;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if (static_cast<int>(pCombo->GetItemData(i)) == nValue) {
            pCombo->SetCurSel(i);
            return;
        }
    }
    pCombo->SetCurSel(0);
}

} // namespace

BEGIN_MESSAGE_MAP(CCommTimingDlg, CDialog)
    ON_CBN_SELCHANGE(CCommTimingDlg::IDC_DEVICE, OnSelectionChange)
    ON_CBN_SELCHANGE(CCommTimingDlg::IDC_COMM_OPTION, OnSelectionChange)
    ON_BN_CLICKED(CCommTimingDlg::IDC_DEFAULT, OnDefault)
END_MESSAGE_MAP()

CCommTimingDlg::CCommTimingDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pTable(std::make_unique<CCommTimingTable>())
{
}

CCommTimingDlg::~CCommTimingDlg() = default;

BOOL CCommTimingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pTable->Copy(GetAppProfile().GetCommTimingTable());
    FillLists();
    MakeNotesBold();
    const CPersistProfile& persist = GetPersistProfile();
    SelectByData(this, IDC_DEVICE, persist.m_nLastModTimingDev);
    SelectByData(this, IDC_COMM_OPTION, persist.m_nLastModTimingCommOpt);
    OnSelectionChange();
    return TRUE;
}

void CCommTimingDlg::FillLists()
{
    auto* pDevices = static_cast<CComboBox*>(GetDlgItem(IDC_DEVICE));
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_COMM_OPTION));
    pDevices->ResetContent();
    for (int nDevice = 0; nDevice < NumOfferedDevices; ++nDevice) {
        const int nItem = pDevices->AddString(CCommTimingTable::GetDeviceDisplayName(nDevice));
        pDevices->SetItemData(nItem, static_cast<DWORD_PTR>(nDevice));
    }
    pTypes->ResetContent();
    for (int nType : kTimingConnTypes) {
        const int nItem = pTypes->AddString(GetConnTypeName(nType, CONN_NAME_LONG));
        pTypes->SetItemData(nItem, static_cast<DWORD_PTR>(nType));
    }
}

void CCommTimingDlg::MakeNotesBold()
{
    for (int nID : {IDC_NOTE, IDC_WARNING}) {
        CWnd* pText = GetDlgItem(nID);
        if (pText == nullptr || pText->m_hWnd == nullptr)
            continue;
        QFont font = pText->m_hWnd->font();
        font.setBold(true);
        pText->m_hWnd->setFont(font);
    }
}

int CCommTimingDlg::SelectedDevice() const
{
    return ComboData(this, IDC_DEVICE);
}

int CCommTimingDlg::SelectedConnType() const
{
    return ComboData(this, IDC_COMM_OPTION);
}

BOOL CCommTimingDlg::StoreShownValues()
{
    if (m_nShownDevice < 0 || m_nShownDevice >= CCommTimingTable::NumDevices) {
        GetDebugObj().DiagPrintf("Bad device: %d\r\n", m_nShownDevice);
        return FALSE;
    }
    CCommTiming* pRecord = m_pTable->GetRecord(m_nShownDevice, m_nShownConnType);
    if (pRecord == nullptr) {
        GetDebugObj().DiagPrintf("Bad comm option: %d\r\n", m_nShownConnType);
        return FALSE;
    }
    for (int i = 0; i < CCommTiming::NumValues; ++i) {
        CString text;
        GetDlgItemText(IDC_FIRST_VALUE + i, text);
        // A value that is not a whole number of the record's range counts
        // as the default, so a long number is not stored cut down.
        char* pEnd = nullptr;
        errno = 0;
        const long long nValue = std::strtoll(text.GetString(), &pEnd, 10);
        const bool bNumber = pEnd != text.GetString() && *pEnd == '\0' && errno == 0 &&
                             nValue >= std::numeric_limits<int>::min() && nValue <= std::numeric_limits<int>::max();
        pRecord->SetValue(i, bNumber ? static_cast<int>(nValue) : -1);
    }
    return TRUE;
}

void CCommTimingDlg::ShowValues(int nDevice, int nConnType)
{
    if (nDevice < 0 || nDevice >= CCommTimingTable::NumDevices) {
        GetDebugObj().DiagPrintf("Bad device: %d\r\n", nDevice);
        return;
    }
    const CCommTiming* pRecord = m_pTable->GetRecord(nDevice, nConnType);
    if (pRecord == nullptr) {
        GetDebugObj().DiagPrintf("Bad comm option: %d\r\n", nConnType);
        return;
    }
    for (int i = 0; i < CCommTiming::NumValues; ++i) {
        CString text;
        text.Format("%ld", static_cast<long>(pRecord->GetValue(i)));
        SetDlgItemText(IDC_FIRST_VALUE + i, text);
    }
    m_nShownDevice = nDevice;
    m_nShownConnType = nConnType;
}

void CCommTimingDlg::OnSelectionChange()
{
    StoreShownValues();
    ShowValues(SelectedDevice(), SelectedConnType());
}

void CCommTimingDlg::OnDefault()
{
    if (AfxMessageBox(kAskDefaults, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        SetDlgItemText(IDC_FIRST_VALUE + i, "-1");
}

BOOL CCommTimingDlg::SaveTable()
{
    CAppProfile& profile = GetAppProfile();
    profile.GetCommTimingTable().Copy(*m_pTable);
    profile.ApplyTimingDefaults();
    CPersistProfile& persist = GetPersistProfile();
    persist.m_nLastModTimingDev = m_nShownDevice;
    persist.m_nLastModTimingCommOpt = m_nShownConnType;
    EnableWindow(FALSE);
    CTimingSaveProgress progress(m_hWnd);
    const BOOL bSaved = profile.SaveCommTiming(&progress);
    EnableWindow(TRUE);
    return bSaved;
}

void CCommTimingDlg::OnOK()
{
    StoreShownValues();
    // The table in use changes even when the file cannot be written; the
    // user is told, since the values are lost at the next start.
    if (!SaveTable())
        AfxMessageBox(GetAppProfile().GetLastSaveError().IsEmpty() ? CString("Fail saving timing.ini.")
                                                                  : GetAppProfile().GetLastSaveError(),
                      MB_OK | MB_ICONEXCLAMATION);
    CDialog::OnOK();
}
