#include "shell/CBackupSht.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DDX.h"

#include <array>

namespace {

constexpr int IDC_PROJECT = 1137;
constexpr int IDC_FOLDER = 1165;
constexpr int IDC_COUNT = 1163;
constexpr int IDC_DAYS_LABEL = 1169;
constexpr int IDC_MINUTES_LABEL = 1173;
constexpr int IDC_TIME = 1160;
constexpr int IDC_RESTORE_PATH = 1161;
constexpr UINT IDS_SELECT_FOLDER = 62574;
constexpr UINT IDS_SELECT_FILE = 62575;

constexpr int kKindNone = 0;
constexpr int kKindRemindDays = 1;
constexpr int kKindDaily = 2;
constexpr int kKindWeekly = 3;
constexpr int kKindEveryMinutes = 5;
constexpr int kBackupSecondsPerDay = 86400;
constexpr int kSecondsPerMinute = 60;

struct RadioChoice {
    int nID;
    int nValue;
};

// The schedule's radio buttons and the kinds they choose, in the page's order.
constexpr std::array<RadioChoice, 5> kKindRadios = {{
    {1168, kKindNone},
    {1166, kKindRemindDays},
    {1157, kKindDaily},
    {1159, kKindWeekly},
    {1161, kKindEveryMinutes},
}};

constexpr std::array<RadioChoice, 3> kScopeRadios = {{{1170, 0}, {1174, 1}, {1171, 2}}};

template <size_t N>
void CheckChoice(CWnd& page, const std::array<RadioChoice, N>& radios, int nValue)
{
    for (const RadioChoice& radio : radios)
        page.CheckDlgButton(radio.nID, radio.nValue == nValue ? BST_CHECKED : BST_UNCHECKED);
}

template <size_t N>
int CheckedChoice(const CWnd& page, const std::array<RadioChoice, N>& radios)
{
    for (const RadioChoice& radio : radios) {
        if (page.IsDlgButtonChecked(radio.nID) == BST_CHECKED)
            return radio.nValue;
    }
    return radios.front().nValue;
}

bool IsTimeOfDayKind(int nKind)
{
    return nKind == kKindDaily || nKind == kKindWeekly;
}

CTime TodayMidnight()
{
    const CTime now = CTime::GetCurrentTime();
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
}

} // namespace

// ---------------------------------------------------------------------------
// Backup page

BEGIN_MESSAGE_MAP(CBackupPg, CPropertyPage)
    ON_BN_CLICKED(1168, OnKindClicked)
    ON_BN_CLICKED(1166, OnKindClicked)
    ON_BN_CLICKED(1157, OnKindClicked)
    ON_BN_CLICKED(1159, OnKindClicked)
    ON_BN_CLICKED(1161, OnKindClicked)
    ON_BN_CLICKED(CBackupPg::IDC_BACKUP_NOW, OnBackupNow)
END_MESSAGE_MAP()

CBackupPg::CBackupPg() : CPropertyPage(IDD) {}

BOOL CBackupPg::OnInitDialog()
{
    LoadSchedule();
    CPropertyPage::OnInitDialog();
    m_folderEdit.m_strTitle = AfxLoadString(IDS_SELECT_FOLDER);
    m_folderEdit.Initialize(IDC_FOLDER, this);
    ShowKindControls();
    return TRUE;
}

// The stored kind and value as the page shows them; a kind the page does
// not offer shows as none.
void CBackupPg::LoadSchedule()
{
    m_time = TodayMidnight();
    switch (m_nKind) {
    case kKindRemindDays:
        m_nCount = m_nValue / kBackupSecondsPerDay;
        break;
    case kKindEveryMinutes:
        m_nCount = m_nValue / kSecondsPerMinute;
        break;
    case kKindDaily:
    case kKindWeekly:
        m_time = CTime(m_nValue);
        break;
    default:
        m_nKind = kKindNone;
        break;
    }
}

void CBackupPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TIME, m_timeCtrl);
    DDX_Text(pDX, IDC_PROJECT, m_strProject);
    DDX_Text(pDX, IDC_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    DDX_DateTimeCtrl(pDX, IDC_TIME, m_time);
    if (pDX->m_bSaveAndValidate) {
        m_nKind = CheckedKind();
        m_nScope = CheckedChoice(*this, kScopeRadios);
    } else {
        CheckChoice(*this, kKindRadios, m_nKind);
        CheckChoice(*this, kScopeRadios, m_nScope);
    }
}

int CBackupPg::CheckedKind() const
{
    return CheckedChoice(*this, kKindRadios);
}

void CBackupPg::ShowKindControls()
{
    const int nKind = CheckedKind();
    const auto show = [this](int nID, bool bShow) { GetDlgItem(nID)->ShowWindow(bShow ? SW_SHOW : SW_HIDE); };
    show(IDC_COUNT, nKind == kKindRemindDays || nKind == kKindEveryMinutes);
    show(IDC_DAYS_LABEL, nKind == kKindRemindDays);
    show(IDC_MINUTES_LABEL, nKind == kKindEveryMinutes);
    show(IDC_TIME, IsTimeOfDayKind(nKind));
    if (IsTimeOfDayKind(nKind))
        m_timeCtrl.SetFormat(nKind == kKindWeekly ? "dddd hh:mm:ss tt" : "hh:mm:ss tt");
}

void CBackupPg::OnKindClicked()
{
    const int nKind = CheckedKind();
    // A time of day chosen for the first time starts at today's midnight.
    if (IsTimeOfDayKind(nKind) && !IsTimeOfDayKind(m_nKind)) {
        m_time = TodayMidnight();
        m_timeCtrl.SetTime(&m_time);
    }
    m_nKind = nKind;
    ShowKindControls();
}

void CBackupPg::StoreSchedule()
{
    switch (m_nKind) {
    case kKindRemindDays:
        m_nValue = m_nCount * kBackupSecondsPerDay;
        break;
    case kKindEveryMinutes:
        m_nValue = m_nCount * kSecondsPerMinute;
        break;
    case kKindDaily:
    case kKindWeekly:
        m_nValue = static_cast<int>(m_time.GetTime());
        break;
    default:
        m_nValue = 0;
        break;
    }
}

BOOL CBackupPg::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    StoreSchedule();
    return TRUE;
}

void CBackupPg::OnBackupNow()
{
    if (!UpdateData(TRUE))
        return;
    StoreSchedule();
    GetSheet()->EndDialog(IDC_BACKUP_NOW);
}

// ---------------------------------------------------------------------------
// Restore page

BEGIN_MESSAGE_MAP(CRestorePg, CPropertyPage)
    ON_BN_CLICKED(CRestorePg::IDC_RESTORE_NOW, OnRestoreNow)
END_MESSAGE_MAP()

CRestorePg::CRestorePg() : CPropertyPage(IDD) {}

BOOL CRestorePg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_fileEdit.m_strTitle = AfxLoadString(IDS_SELECT_FILE);
    m_fileEdit.m_strFilter =
        "Quorix project files (*.qpr)|*.qpr|Quorix QDB files (*.qdb)|*.qdb|All Files (*.*)|*.*||";
    m_fileEdit.m_dwFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
    m_fileEdit.Initialize(IDC_RESTORE_PATH, this);
    return TRUE;
}

void CRestorePg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_RESTORE_PATH, m_strPath);
}

void CRestorePg::OnRestoreNow()
{
    if (!UpdateData(TRUE))
        return;
    GetSheet()->EndDialog(IDC_RESTORE_NOW);
}

// ---------------------------------------------------------------------------
// Sheet

CBackupSht::CBackupSht(BOOL bBackupMode, CWnd* pParent) : CPropertySheet(IDS_CAPTION, pParent)
{
    m_psh.dwFlags &= ~PSH_HASHELP;
    if (bBackupMode) {
        m_BackupPg.Construct(CBackupPg::IDD, CBackupPg::IDS_TITLE);
        AddPage(&m_BackupPg);
    } else {
        m_RestorePg.Construct(CRestorePg::IDD, CRestorePg::IDS_TITLE);
        AddPage(&m_RestorePg);
    }
}
