#include "settings/ui/CSysSetupGenPg.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "core/ui/FileDialogs.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

namespace {

constexpr int IDC_SHOW_OPENING_DIALOG = 1392;
constexpr int IDC_RELOAD_PROJECT = 1391;
constexpr int IDC_RELOAD_BASEMAP = 1393;
constexpr int IDC_AUTOLOAD_REPORT = 1400;
constexpr int IDC_REPORT_LIST = 2595;
constexpr int IDC_REMOVE_REPORT = 2872;
constexpr int IDC_TIME_HM = 1857;
constexpr int IDC_HOUR_AMPM = 2795;
constexpr int IDC_YEAR_4DIGIT = 2796;
constexpr int IDC_SEPARATE_COLUMNS = 2798;
constexpr int IDC_INCLUDE_HEADER = 2799;
constexpr int IDC_ROTATE_DISPLAY = 1859;
constexpr int IDC_ROTATE_INTERVAL = 1935;
constexpr int IDC_FLASH_WARNING = 1858;
constexpr int IDC_TZ_OFFSET = 1936;
// The hidden autoscan group: neither loaded nor stored.
constexpr int kAutoscanControls[] = {2365, 2366, 2367, 2368};

constexpr const char* kAddNewLine = "--- ADD NEW ---";

// The four formats an hour choice writes, by the year form kept.
struct HourFormats {
    const char* timeShort;
    const char* timeLong;
    const char* dateTimeShort4;
    const char* dateTimeShort2;
    const char* dateTimeLong4;
    const char* dateTimeLong2;
};

constexpr HourFormats kAmPmFormats = {"%#I:%M %p",           "%#I:%M:%S %p",        "%m/%d/%Y %#I:%M %p",
                                      "%m/%d/%y %#I:%M %p",  "%m/%d/%Y %#I:%M:%S %p", "%m/%d/%y %#I:%M:%S %p"};
constexpr HourFormats k24HourFormats = {"%H:%M",          "%H:%M:%S",          "%m/%d/%Y %H:%M",
                                        "%m/%d/%y %H:%M", "%m/%d/%Y %H:%M:%S", "%m/%d/%y %H:%M:%S"};

// Replaces the letter after the per-cent sign of the token's first
// occurrence.
void ReplaceTokenLetter(CString& format, LPCTSTR lpszToken, char chLetter)
{
    const int nAt = format.Find(lpszToken);
    if (nAt < 0)
        return;
    std::string text(format.GetString(), static_cast<size_t>(format.GetLength()));
    text[static_cast<size_t>(nAt) + 1] = chLetter;
    format = text.c_str();
}

} // namespace

BEGIN_MESSAGE_MAP(CSysSetupGenPg, CPropertyPage)
    ON_BN_CLICKED(IDC_SHOW_OPENING_DIALOG, OnStartupDialogClicked)
    ON_BN_CLICKED(IDC_AUTOLOAD_REPORT, OnAutoloadReportClicked)
    ON_BN_CLICKED(IDC_ROTATE_DISPLAY, OnRotateDisplayClicked)
    ON_LBN_SELCHANGE(IDC_REPORT_LIST, OnReportListChange)
    ON_BN_CLICKED(IDC_REMOVE_REPORT, OnRemoveReport)
END_MESSAGE_MAP()

CSysSetupGenPg::CSysSetupGenPg() : CPropertyPage(IDD) {}

BOOL CSysSetupGenPg::HasToken(const CString& format, LPCTSTR lpszToken)
{
    // A token at the very start does not count.
    return format.Find(lpszToken) > 0 ? TRUE : FALSE;
}

BOOL CSysSetupGenPg::OnInitDialog()
{
    const CAppProfile& profile = GetAppProfile();
    m_bShowOpeningDialog = profile.m_bShowOpeningDialog ? 1 : 0;
    m_bReloadFileOnOpen = profile.m_bReloadFileOnOpen ? 1 : 0;
    m_bReloadCustomView = profile.m_bReloadCustomView ? 1 : 0;
    m_bAutoloadReport = profile.m_bAutoloadReport ? 1 : 0;
    m_nUseTimeFmt = profile.m_bUseTimeFmt ? 1 : 0;
    m_bSeparateTimeDateCols = profile.m_bSeparaterTimeDataColInCSVFile ? 1 : 0;
    m_bIncludeHeader = profile.m_bIncludeHeaderInCSVFile ? 1 : 0;
    m_bEnableRotateDisplay = profile.m_nEnableRotateDisplay > 0 ? 1 : 0;
    m_nRotateDisplayIntvSec = profile.m_lRotateDisplayIntvSec;
    m_bEnableFlashWarning = profile.m_bEnableFlashWarning ? 1 : 0;
    m_nTZOffsetSec = profile.m_lTZOffsetSec;
    m_strTimeFmtShort = profile.m_strTimeFmtShort;
    m_strTimeFmtLong = profile.m_strTimeFmtLong;
    m_strDateFmtLong = profile.m_strDateFmtLong;
    m_strDateTimeFmtShort = profile.m_strDateTimeFmtShort;
    m_strDateTimeFmtLong = profile.m_strDateTimeFmtLong;

    const bool bAmPm = HasToken(m_strTimeFmtShort, "%p") || HasToken(m_strTimeFmtLong, "%p") ||
                       HasToken(m_strDateTimeFmtShort, "%p") || HasToken(m_strDateTimeFmtLong, "%p");
    m_nHourChoice = bAmPm ? HourAmPm : Hour24;
    auto inAllDates = [this](LPCTSTR token) {
        return HasToken(m_strDateTimeFmtShort, token) && HasToken(m_strDateTimeFmtLong, token) &&
               HasToken(m_strDateFmtLong, token);
    };
    m_nYearChoice = inAllDates("%Y") ? Year4Digit : inAllDates("%y") ? Year2Digit : YearNone;
    m_nStartHourChoice = m_nHourChoice;
    m_nStartYearChoice = m_nYearChoice;

    CPropertyPage::OnInitDialog();

    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_REPORT_LIST));
    list->ResetContent();
    list->AddString(kAddNewLine);
    for (int i = 0; i < profile.m_AutoloadReportFiles.GetSize(); ++i)
        list->AddString(profile.m_AutoloadReportFiles.GetAt(i));
    list->SetCurSel(-1);
    m_bReportListChanged = FALSE;

    for (int nID : kAutoscanControls)
        GetDlgItem(nID)->ShowWindow(SW_HIDE);
    UpdateControlStates();
    return TRUE;
}

void CSysSetupGenPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SHOW_OPENING_DIALOG, m_bShowOpeningDialog);
    DDX_Check(pDX, IDC_RELOAD_PROJECT, m_bReloadFileOnOpen);
    DDX_Check(pDX, IDC_RELOAD_BASEMAP, m_bReloadCustomView);
    DDX_Check(pDX, IDC_AUTOLOAD_REPORT, m_bAutoloadReport);
    DDX_Radio(pDX, IDC_TIME_HM, m_nUseTimeFmt);
    DDX_Radio(pDX, IDC_HOUR_AMPM, m_nHourChoice);
    DDX_Radio(pDX, IDC_YEAR_4DIGIT, m_nYearChoice);
    DDX_Check(pDX, IDC_SEPARATE_COLUMNS, m_bSeparateTimeDateCols);
    DDX_Check(pDX, IDC_INCLUDE_HEADER, m_bIncludeHeader);
    DDX_Check(pDX, IDC_ROTATE_DISPLAY, m_bEnableRotateDisplay);
    DDX_Text(pDX, IDC_ROTATE_INTERVAL, m_nRotateDisplayIntvSec);
    DDX_Check(pDX, IDC_FLASH_WARNING, m_bEnableFlashWarning);
    DDX_Text(pDX, IDC_TZ_OFFSET, m_nTZOffsetSec);
    DDV_MinMaxInt(pDX, m_nTZOffsetSec, kMinTZOffsetSec, kMaxTZOffsetSec);
}

void CSysSetupGenPg::UpdateControlStates()
{
    // The auto-load boxes keep and store their values while greyed.
    const BOOL bStartupDialog = IsDlgButtonChecked(IDC_SHOW_OPENING_DIALOG) == BST_CHECKED;
    for (int nID : {IDC_RELOAD_PROJECT, IDC_RELOAD_BASEMAP, IDC_AUTOLOAD_REPORT})
        GetDlgItem(nID)->EnableWindow(!bStartupDialog);
    const BOOL bAutoload = IsDlgButtonChecked(IDC_AUTOLOAD_REPORT) == BST_CHECKED;
    GetDlgItem(IDC_REPORT_LIST)->EnableWindow(bAutoload);
    GetDlgItem(IDC_REMOVE_REPORT)->EnableWindow(bAutoload);
    GetDlgItem(IDC_ROTATE_INTERVAL)->EnableWindow(IsDlgButtonChecked(IDC_ROTATE_DISPLAY) == BST_CHECKED);
}

void CSysSetupGenPg::OnStartupDialogClicked()
{
    UpdateControlStates();
}

void CSysSetupGenPg::OnAutoloadReportClicked()
{
    UpdateControlStates();
}

void CSysSetupGenPg::OnRotateDisplayClicked()
{
    UpdateControlStates();
}

void CSysSetupGenPg::OnReportListChange()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_REPORT_LIST));
    if (list->GetCurSel() == 0)
        AddReportFile();
}

// Every way out but a file added clears the selection, so that the add
// line can be chosen again.
void CSysSetupGenPg::AddReportFile()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_REPORT_LIST));
    if (list->GetCount() > kMaxAutoloadReports) {
        AfxMessageBox("You have reached the maximum number of report that can be autoloaded.", MB_OK);
        list->SetCurSel(-1);
        return;
    }
    const CString path = PromptReportFile(TRUE);
    if (path.IsEmpty()) {
        list->SetCurSel(-1);
        return;
    }
    CString message;
    for (int i = 1; i < list->GetCount(); ++i) {
        CString line;
        list->GetText(i, line);
        if (line.CompareNoCase(path) == 0) {
            message.Format("File '%s' is in the list already.", path.GetString());
            AfxMessageBox(message, MB_OK);
            list->SetCurSel(-1);
            return;
        }
    }
    if (path.Right(4).CompareNoCase(".qrp") != 0) {
        message.Format("File '%s' is NOT Quorix report.", path.GetString());
        AfxMessageBox(message, MB_OK);
        list->SetCurSel(-1);
        return;
    }
    list->SetCurSel(list->AddString(path));
    m_bReportListChanged = TRUE;
}

void CSysSetupGenPg::OnRemoveReport()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_REPORT_LIST));
    const int nSel = list->GetCurSel();
    if (nSel <= 0) {
        AfxMessageBox("Please select a report file to remove.", MB_OK);
        return;
    }
    CString line;
    list->GetText(nSel, line);
    CString question;
    question.Format("Are you sure you want to remove the file '%s' from the autoload report list?", line.GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    list->DeleteString(static_cast<UINT>(nSel));
    list->SetCurSel(nSel < list->GetCount() ? nSel : -1);
    m_bReportListChanged = TRUE;
}

void CSysSetupGenPg::ApplyHourAndYearChoice()
{
    if (m_nHourChoice != m_nStartHourChoice) {
        const HourFormats& formats = m_nHourChoice == HourAmPm ? kAmPmFormats : k24HourFormats;
        const bool bFourDigits = m_nStartYearChoice == Year4Digit;
        m_strTimeFmtShort = formats.timeShort;
        m_strTimeFmtLong = formats.timeLong;
        m_strDateTimeFmtShort = bFourDigits ? formats.dateTimeShort4 : formats.dateTimeShort2;
        m_strDateTimeFmtLong = bFourDigits ? formats.dateTimeLong4 : formats.dateTimeLong2;
        m_nStartHourChoice = m_nHourChoice;
    }
    if (m_nYearChoice != m_nStartYearChoice) {
        const char* oldToken = m_nStartYearChoice == Year4Digit ? "%Y" : "%y";
        if (HasToken(m_strDateTimeFmtShort, oldToken) && HasToken(m_strDateTimeFmtLong, oldToken) &&
            HasToken(m_strDateFmtLong, oldToken)) {
            const char chLetter = m_nYearChoice == Year2Digit ? 'y' : 'Y';
            ReplaceTokenLetter(m_strDateTimeFmtShort, oldToken, chLetter);
            ReplaceTokenLetter(m_strDateTimeFmtLong, oldToken, chLetter);
            ReplaceTokenLetter(m_strDateFmtLong, oldToken, chLetter);
        }
        m_nStartYearChoice = m_nYearChoice;
    }
}

BOOL CSysSetupGenPg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    ApplyHourAndYearChoice();

    CAppProfile& profile = GetAppProfile();
    profile.m_bShowOpeningDialog = m_bShowOpeningDialog;
    profile.m_bReloadFileOnOpen = m_bReloadFileOnOpen;
    profile.m_bReloadCustomView = m_bReloadCustomView;
    profile.m_bAutoloadReport = m_bAutoloadReport;
    profile.m_bUseTimeFmt = m_nUseTimeFmt == 1 ? TRUE : FALSE;
    profile.m_bSeparaterTimeDataColInCSVFile = m_bSeparateTimeDateCols;
    profile.m_bIncludeHeaderInCSVFile = m_bIncludeHeader;
    profile.m_nEnableRotateDisplay = m_bEnableRotateDisplay;
    profile.m_lRotateDisplayIntvSec = m_nRotateDisplayIntvSec;
    profile.m_bEnableFlashWarning = m_bEnableFlashWarning;
    profile.m_lTZOffsetSec = m_nTZOffsetSec;
    profile.m_strTimeFmtShort = m_strTimeFmtShort;
    profile.m_strTimeFmtLong = m_strTimeFmtLong;
    profile.m_strDateFmtLong = m_strDateFmtLong;
    profile.m_strDateTimeFmtShort = m_strDateTimeFmtShort;
    profile.m_strDateTimeFmtLong = m_strDateTimeFmtLong;

    if (m_bReportListChanged) {
        auto* list = static_cast<CListBox*>(GetDlgItem(IDC_REPORT_LIST));
        profile.m_AutoloadReportFiles.RemoveAll();
        for (int i = 1; i < list->GetCount() && profile.m_AutoloadReportFiles.GetSize() < kMaxAutoloadReports; ++i) {
            CString line;
            list->GetText(i, line);
            if (!line.IsEmpty())
                profile.m_AutoloadReportFiles.Add(line);
        }
        m_bReportListChanged = FALSE;
    }
    return CPropertyPage::OnApply();
}
