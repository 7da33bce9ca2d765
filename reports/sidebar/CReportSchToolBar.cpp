#include "reports/sidebar/CReportSchToolBar.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "datasrc/CParmObj.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptItemRef.h"
#include "reports/model/CReptParm.h"
#include "services/ui/CMapNDBCXMLTagDlg.h"
#include "services/ui/CZarvoCAPXMLDlg.h"
#include "widgets/DateTimeCtrlAt.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr int kSchPageDaySeconds = 86400;
// A time picker in the none state sorts after every set one.
constexpr int kSchPageNoTime = kSchPageDaySeconds;

constexpr const char* kSchPageDestinations[] = {"Display", "Printer", "Email", "FTP", "Folder", "Zarvo Cloud"};
constexpr const char* kSchPageWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thur", "Fri", "Sat"};

CTime SchPageOnToday(int nSecondsOfDay)
{
    const CTime now = CTime::GetCurrentTime();
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), nSecondsOfDay / 3600, nSecondsOfDay % 3600 / 60,
                 nSecondsOfDay % 60);
}

int SchPageSecondsOfDay(const CTime& t)
{
    return t.GetHour() * 3600 + t.GetMinute() * 60 + t.GetSecond();
}

BOOL SchPageHasTime(const CDateTimeCtrl& picker, CTime& t)
{
    return picker.GetSafeHwnd() != nullptr && picker.GetTime(t) == GDT_VALID && t.GetTime() > 0;
}

} // namespace

BOOL CReportFolderEdit::Browse()
{
    CString folder;
    GetWindowText(folder);
    CFolderDialog dialog(GetDialogTitle(), folder.IsEmpty() ? GetInitialFolder() : folder, GetParent());
    if (dialog.DoModal() != IDOK || dialog.GetFolderPath().IsEmpty())
        return FALSE;
    SetWindowText(dialog.GetFolderPath());
    return TRUE;
}

IMPLEMENT_DYNAMIC(CReportSchToolBar, CReportToolEx)

BEGIN_MESSAGE_MAP(CReportSchToolBar, CReportToolEx)
    ON_BN_CLICKED(IDC_ENABLE, OnEnable)
    ON_CBN_SELCHANGE(IDC_DESTINATION, OnDestinationChange)
    ON_CBN_SELCHANGE(IDC_FORMAT, OnFormatChange)
    ON_BN_CLICKED(IDC_FORMAT_SETUP, OnFormatSetup)
    ON_BN_CLICKED(IDC_EVERY, OnEvery)
    ON_BN_CLICKED(IDC_AT, OnAt)
    ON_BN_CLICKED(IDC_USE_FIXED_NAME, OnUseFixedName)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CReportSchToolBar::CReportSchToolBar() = default;

CReportSchToolBar::~CReportSchToolBar() = default;

void CReportSchToolBar::DoDataExchange(CDataExchange* pDX)
{
    CReportToolEx::DoDataExchange(pDX);
    int nEnabled = m_Schedule.IsEnabled() ? 1 : 0;
    DDX_Check(pDX, IDC_ENABLE, nEnabled);
    // Only a changed check box changes the schedule: filling the controls,
    // or reading them back unchanged, notes no change.
    if (pDX->m_bSaveAndValidate && nEnabled != (m_Schedule.IsEnabled() ? 1 : 0))
        m_Schedule.SetEnabled(nEnabled);
    DDX_Radio(pDX, IDC_EVERY, m_nMode);
    DDX_Text(pDX, IDC_OFFSET, m_lOffset);
    // The schedule keeps its offset as an int.
    DDV_MinMaxLong(pDX, m_lOffset, INT_MIN, INT_MAX);
    DDX_CBIndex(pDX, IDC_FORMAT, m_nFormat);
    DDX_Text(pDX, IDC_ADDRESS, m_strEmailAddress);
    DDX_Text(pDX, IDC_URL, m_strURL);
    DDX_Text(pDX, IDC_LOGIN, m_strLogin);
    DDX_Text(pDX, IDC_SUBJECT, m_strSubject);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_Check(pDX, IDC_USE_FIXED_NAME, m_bUseFixedName);
    DDX_Text(pDX, IDC_FIXED_NAME, m_strFixedName);
    DDX_Text(pDX, IDC_FOLDER, m_strFolder);
    DDX_Text(pDX, IDC_INTERVAL, m_nIntervalMin);
    DDV_MinMaxInt(pDX, m_nIntervalMin, 0, kMaxIntervalMinutes);
}

// ---------------------------------------------------------------------------
// Filling the controls

void CReportSchToolBar::InitControls()
{
    if (m_FolderEdit.m_hWnd == nullptr && m_FolderEdit.Initialize(IDC_FOLDER, this))
        m_FolderEdit.SetDialogTitle(kFolderTitle);
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_DESTINATION))) {
        pList->ResetContent();
        for (int i = 0; i < static_cast<int>(std::size(kSchPageDestinations)); ++i)
            pList->SetItemData(pList->AddString(kSchPageDestinations[i]), static_cast<DWORD_PTR>(i));
    }
    if (m_pDoc == nullptr)
        m_nDestination = CReptSchedule::kDestDisplay;
    SelectDestination();
    ApplyDestination();
    CreatePickers();
    m_bControlsReady = TRUE;
    const CDailySch& daily = m_Schedule.GetDailySch();
    m_nMode = daily.GetMode();
    EnableByMode();
    m_nIntervalMin = daily.GetInterval() / 60;
    m_lOffset = daily.GetOffset();
    if (m_Days.m_hWnd == nullptr)
        m_Days.SubclassDlgItem(IDC_DAYS, this);
    if (m_Days.m_hWnd != nullptr) {
        m_Days.ResetContent();
        for (int d = 0; d < CDailySch::kDayCount; ++d)
            m_Days.SetCheck(m_Days.AddString(kSchPageWeekdays[d]), daily.GetDayMark(d) != 0);
    }
    UpdateData(FALSE);
    ApplyEnable();
    OnFormatChange();
    m_bLoaded = TRUE;
}

void CReportSchToolBar::CreatePickers()
{
    const CDailySch& daily = m_Schedule.GetDailySch();
    for (int i = 0; i < kTimeCount; ++i) {
        const int nTime = daily.GetTime(i);
        const int nShown = nTime >= 0 && nTime < kSchPageDaySeconds ? nTime : 0;
        if (CreateDateTimeCtrlAt(this, IDC_TIME1 + i, TimePicker(i), SchPageOnToday(nShown),
                                 DTS_TIMEFORMAT | DTS_SHOWNONE) &&
            nTime < 0)
            TimePicker(i).SetTime(nullptr);
    }
    const int window[2] = {daily.GetWindowStart(), daily.GetWindowEnd()};
    for (int i = 0; i < 2; ++i) {
        const int nShown = window[i] >= 0 && window[i] < kSchPageDaySeconds ? window[i] : 0;
        CreateDateTimeCtrlAt(this, i == 0 ? IDC_WINDOW_START : IDC_WINDOW_END, WindowPicker(i),
                             SchPageOnToday(nShown), DTS_TIMEFORMAT | DTS_UPDOWN);
    }
}

void CReportSchToolBar::SetPicker(CDateTimeCtrl& picker, int nSecondsOfDay, BOOL bNoneWhenUnset)
{
    if (picker.GetSafeHwnd() == nullptr)
        return;
    if (bNoneWhenUnset && nSecondsOfDay < 0) {
        picker.SetTime(nullptr);
        return;
    }
    const CTime shown = SchPageOnToday(nSecondsOfDay >= 0 && nSecondsOfDay < kSchPageDaySeconds ? nSecondsOfDay : 0);
    picker.SetTime(&shown);
}

void CReportSchToolBar::PutSchedule()
{
    if (!m_bControlsReady)
        return;
    const CDailySch& daily = m_Schedule.GetDailySch();
    m_nMode = daily.GetMode();
    for (int i = 0; i < kTimeCount; ++i)
        SetPicker(TimePicker(i), daily.GetTime(i), TRUE);
    SetPicker(WindowPicker(0), daily.GetWindowStart(), FALSE);
    SetPicker(WindowPicker(1), daily.GetWindowEnd(), FALSE);
    EnableByMode();
    m_nIntervalMin = daily.GetInterval() / 60;
    if (m_Days.m_hWnd != nullptr) {
        for (int d = 0; d < CDailySch::kDayCount && d < m_Days.GetCount(); ++d)
            m_Days.SetCheck(d, daily.GetDayMark(d) != 0);
    }
    m_lOffset = daily.GetOffset();
    UpdateData(FALSE);
    SelectDestination();
    ApplyDestination();
    ApplyEnable();
}

// ---------------------------------------------------------------------------
// Taking the schedule

BOOL CReportSchToolBar::StoreTimes()
{
    CDailySch& daily = m_Schedule.GetDailySch();
    if (m_nMode == kModeAt) {
        std::array<int, kTimeCount> times{};
        bool bAnySet = false;
        for (int i = 0; i < kTimeCount; ++i) {
            CTime t;
            const BOOL bSet = SchPageHasTime(TimePicker(i), t);
            times.at(static_cast<std::size_t>(i)) = bSet ? SchPageSecondsOfDay(t) : kSchPageNoTime;
            bAnySet = bAnySet || bSet;
        }
        if (!bAnySet && m_Schedule.IsEnabled())
            AfxMessageBox(kNoScheduleWarning, MB_OK | MB_ICONEXCLAMATION);
        std::sort(times.begin(), times.end());
        for (int i = 0; i < kTimeCount; ++i) {
            const int nTime = times.at(static_cast<std::size_t>(i));
            daily.SetTime(i, nTime == kSchPageNoTime ? CDailySch::kEmptyTime : nTime);
        }
        return TRUE;
    }
    CTime start;
    CTime end;
    if (!SchPageHasTime(WindowPicker(0), start) || !SchPageHasTime(WindowPicker(1), end)) {
        AfxMessageBox(kInvalidTime, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const int nStart = SchPageSecondsOfDay(start);
    const int nEnd = SchPageSecondsOfDay(end);
    // A day's window cannot run past midnight; swapping its ends would
    // turn 18:00-06:00 into the daytime, the opposite of what was asked.
    if (nEnd < nStart) {
        AfxMessageBox(kInvalidTime, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    daily.SetIntervalSeconds(m_nIntervalMin * 60);
    daily.SetWindow(nStart, nEnd);
    return TRUE;
}

BOOL CReportSchToolBar::GetSchedule()
{
    if (m_hWnd == nullptr || !m_bControlsReady)
        return TRUE;
    if (!UpdateData(TRUE))
        return FALSE;
    // Nothing of the schedule changes unless all of it is taken.
    CInterrogateSch kept;
    kept.Copy(m_Schedule);
    m_Schedule.GetDailySch().SetMode(m_nMode == kModeAt ? CDailySch::kModeFixedTimes : CDailySch::kModeInterval);
    if (!StoreTimes()) {
        m_Schedule.Copy(kept);
        return FALSE;
    }
    CDailySch& daily = m_Schedule.GetDailySch();
    if (m_Days.m_hWnd != nullptr) {
        bool bAnyDay = false;
        for (int d = 0; d < CDailySch::kDayCount && d < m_Days.GetCount(); ++d) {
            daily.SetDayMark(d, m_Days.GetCheck(d) ? 1 : 0);
            bAnyDay = bAnyDay || m_Days.GetCheck(d);
        }
        // The day list starts empty, and a schedule without a day is never
        // due: the user hears of it, and the schedule is still taken.
        if (!bAnyDay && m_Schedule.IsEnabled())
            AfxMessageBox(kNoDayWarning, MB_OK | MB_ICONEXCLAMATION);
    }
    daily.SetOffset(static_cast<int>(m_lOffset));
    HandToReport();
    return TRUE;
}

void CReportSchToolBar::TakeSchedule()
{
    if (m_hWnd != nullptr && m_bControlsReady)
        UpdateData(TRUE);
    HandToReport();
}

BOOL CReportSchToolBar::AcceptPage()
{
    return GetSchedule();
}

void CReportSchToolBar::FillRecord(CReptSchedule& record) const
{
    record.SetDestination(m_nDestination);
    record.SetEmailAddress(m_strEmailAddress);
    record.SetSubject(m_strSubject);
    record.SetURL(m_strURL);
    record.SetLogin(m_strLogin);
    record.SetPassword(m_strPassword);
    record.SetOutputFormat(m_nFormat);
    record.SetUseFixedFileName(m_bUseFixedName);
    record.SetFixedFileName(m_strFixedName);
    record.SetFolder(m_strFolder);
    record.GetSchedule().Copy(m_Schedule);
}

void CReportSchToolBar::HandToReport()
{
    if (m_pDoc == nullptr)
        return;
    CReptSchedule record;
    FillRecord(record);
    m_pDoc->SetSchVars(record);
}

// ---------------------------------------------------------------------------
// The report

void CReportSchToolBar::LoadFromReport(const CReptSchedule& schedule)
{
    m_Schedule.Copy(schedule.GetSchedule());
    m_nDestination = schedule.GetDestination();
    m_strEmailAddress = schedule.GetEmailAddress();
    m_strSubject = schedule.GetSubject();
    m_strURL = schedule.GetURL();
    m_strLogin = schedule.GetLogin();
    m_strPassword = schedule.GetPassword();
    m_nFormat = schedule.GetOutputFormat();
    m_bUseFixedName = schedule.GetUseFixedFileName() ? 1 : 0;
    m_strFixedName = schedule.GetFixedFileName();
    m_strFolder = schedule.GetFolder();
}

void CReportSchToolBar::AttachReport(CMirelReportDoc& doc)
{
    CReportToolEx::AttachReport(doc);
    LoadFromReport(doc.GetSchedule());
    PutSchedule();
    if (m_bControlsReady)
        OnFormatChange();
    HandToReport();
}

// ---------------------------------------------------------------------------
// Handlers

void CReportSchToolBar::EnableControl(int nID, BOOL bEnable)
{
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->EnableWindow(bEnable);
}

void CReportSchToolBar::ShowControls(std::initializer_list<int> ids, BOOL bShow)
{
    for (int nID : ids) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

void CReportSchToolBar::SelectDestination()
{
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_DESTINATION));
    if (pList == nullptr)
        return;
    for (int i = 0; i < pList->GetCount(); ++i) {
        if (static_cast<int>(pList->GetItemData(i)) == m_nDestination) {
            pList->SetCurSel(i);
            return;
        }
    }
    pList->SetCurSel(-1);
}

void CReportSchToolBar::EnableDestinationFields()
{
    const BOOL bFormat = m_nDestination != CReptSchedule::kDestDisplay && m_nDestination != CReptSchedule::kDestPrinter;
    const BOOL bFixedName = m_nDestination != CReptSchedule::kDestDisplay;
    EnableControl(IDC_FORMAT, bFormat);
    EnableControl(IDC_USE_FIXED_NAME, bFixedName);
    EnableControl(IDC_FIXED_NAME, bFixedName && m_bUseFixedName);
}

void CReportSchToolBar::ApplyDestination()
{
    const std::initializer_list<int> email = {IDC_ADDRESS_LABEL, IDC_ADDRESS, IDC_SUBJECT_LABEL, IDC_SUBJECT};
    const std::initializer_list<int> folder = {IDC_FOLDER_LABEL, IDC_FOLDER};
    const std::initializer_list<int> url = {IDC_URL_LABEL, IDC_URL};
    const std::initializer_list<int> login = {IDC_LOGIN_LABEL, IDC_LOGIN, IDC_PASSWORD_LABEL, IDC_PASSWORD};
    ShowControls(email, m_nDestination == CReptSchedule::kDestEmail);
    ShowControls(folder, m_nDestination == CReptSchedule::kDestFolder);
    // The cloud service takes the login and password alone.
    ShowControls(url, m_nDestination == CReptSchedule::kDestFTP);
    ShowControls(login, m_nDestination == CReptSchedule::kDestFTP || m_nDestination == CReptSchedule::kDestZarvo);
    if (m_Schedule.IsEnabled())
        EnableDestinationFields();
}

void CReportSchToolBar::EnableByMode()
{
    const BOOL bEvery = m_nMode != kModeAt;
    EnableControl(IDC_INTERVAL, bEvery);
    EnableControl(IDC_WINDOW_START, bEvery);
    EnableControl(IDC_WINDOW_END, bEvery);
    for (int i = 0; i < kTimeCount; ++i)
        EnableControl(IDC_TIME1 + i, !bEvery);
}

void CReportSchToolBar::ApplyEnable()
{
    const BOOL bEnabled = m_Schedule.IsEnabled() ? TRUE : FALSE;
    for (int nID : {IDC_DESTINATION, IDC_FORMAT, IDC_EVERY, IDC_ADDRESS, IDC_URL, IDC_LOGIN, IDC_PASSWORD, IDC_FOLDER,
                    IDC_SUBJECT, IDC_FIXED_NAME, IDC_DAYS, IDC_INTERVAL, IDC_WINDOW_START, IDC_WINDOW_END, IDC_AT,
                    IDC_OFFSET, IDC_USE_FIXED_NAME})
        EnableControl(nID, bEnabled);
    for (int i = 0; i < kTimeCount; ++i)
        EnableControl(IDC_TIME1 + i, bEnabled);
    if (bEnabled) {
        EnableByMode();
        EnableDestinationFields();
    }
    UpdateData(FALSE);
}

void CReportSchToolBar::OnEnable()
{
    UpdateData(TRUE);
    ApplyEnable();
}

void CReportSchToolBar::OnDestinationChange()
{
    UpdateData(TRUE);
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_DESTINATION));
    const int nSel = pList != nullptr ? pList->GetCurSel() : CB_ERR;
    if (nSel == CB_ERR)
        return;
    m_nDestination = static_cast<int>(pList->GetItemData(nSel));
    ApplyDestination();
}

void CReportSchToolBar::OnFormatChange()
{
    UpdateData(TRUE);
    const BOOL bSetup = m_pDoc != nullptr &&
                        (m_nFormat == CReptSchedule::kFormatNDBCXML || m_nFormat == CReptSchedule::kFormatGLOSXML ||
                         m_nFormat == CReptSchedule::kFormatZarvoCAPXML);
    EnableControl(IDC_FORMAT_SETUP, bSetup);
}

// "..." edits the settings of the chosen XML format.
void CReportSchToolBar::OnFormatSetup()
{
    UpdateData(TRUE);
    if (m_pDoc == nullptr)
        return;
    if (m_nFormat == CReptSchedule::kFormatNDBCXML || m_nFormat == CReptSchedule::kFormatGLOSXML)
        EditNDBCTags();
    else if (m_nFormat == CReptSchedule::kFormatZarvoCAPXML)
        EditCAPSettings();
}

namespace {

// The parameters of the report's columns, in report order.
std::vector<CParmObj*> ReportParms(CMirelReportDoc& doc)
{
    std::vector<CParmObj*> parms;
    const CReptItemRefPtrArray& columns = doc.GetColumns();
    for (int i = 0; i < columns.GetSize(); ++i) {
        const CReptParm* pItem = columns.GetAt(i)->GetItem();
        if (pItem != nullptr && pItem->GetParm() != nullptr)
            parms.push_back(pItem->GetParm());
    }
    return parms;
}

} // namespace

void CReportSchToolBar::EditCAPSettings()
{
    CMirelReportDoc& doc = *m_pDoc;
    CZarvoCAPXMLDlg dlg(this);
    dlg.m_strProjectID = doc.GetCAPSource(kCapSourceProjectID);
    dlg.m_strUserDefined = doc.GetCAPSource(kCapSourceUserDefined);
    dlg.m_strInstrumentType = doc.GetCAPSource(kCapSourceInstrumentType);
    dlg.m_strStreamID = doc.GetCAPSource(kCapSourceStreamID);
    dlg.m_dLatitude = doc.GetCAPLatitude();
    dlg.m_dLongitude = doc.GetCAPLongitude();
    dlg.m_strSender = doc.GetCAPSender();
    const std::vector<CParmObj*> parms = ReportParms(doc);
    for (const CParmObj* pParm : parms) {
        dlg.m_ParmTexts.push_back(pParm->GetNameUnit());
        dlg.m_SensorNames.push_back(pParm->GetCAPText(kCapTextSensorName));
        dlg.m_SensorUnits.push_back(pParm->GetCAPText(kCapTextSensorUnit));
    }
    if (dlg.DoModal() != IDOK)
        return;
    doc.SetCAPSource(kCapSourceProjectID, dlg.m_strProjectID);
    doc.SetCAPSource(kCapSourceUserDefined, dlg.m_strUserDefined);
    doc.SetCAPSource(kCapSourceInstrumentType, dlg.m_strInstrumentType);
    doc.SetCAPSource(kCapSourceStreamID, dlg.m_strStreamID);
    doc.SetCAPLatitude(dlg.m_dLatitude);
    doc.SetCAPLongitude(dlg.m_dLongitude);
    doc.SetCAPSender(dlg.m_strSender);
    for (size_t i = 0; i < parms.size(); ++i) {
        parms[i]->SetCAPText(kCapTextSensorName, dlg.m_SensorNames[i]);
        parms[i]->SetCAPText(kCapTextSensorUnit, dlg.m_SensorUnits[i]);
    }
    // The settings are saved with the report file.
    doc.SetModifiedFlag(TRUE);
}

void CReportSchToolBar::EditNDBCTags()
{
    CMirelReportDoc& doc = *m_pDoc;
    CMapNDBCXMLTagDlg dlg(this);
    dlg.m_strStationID = doc.GetNDBCStation();
    const CStringArray& names = doc.GetNDBCTagNames();
    const CStringArray& values = doc.GetNDBCTagValues();
    for (int i = 0; i < names.GetSize(); ++i)
        dlg.m_GlobalTagNames.push_back(names.GetAt(i));
    for (int i = 0; i < values.GetSize(); ++i)
        dlg.m_GlobalTagValues.push_back(values.GetAt(i));
    const std::vector<CParmObj*> parms = ReportParms(doc);
    for (const CParmObj* pParm : parms) {
        dlg.m_ParmTexts.push_back(pParm->GetNameUnit());
        dlg.m_ParmTags.push_back(pParm->GetNDBCText(kNdbcTextParmTag));
        dlg.m_DepthTags.push_back(pParm->GetNDBCText(kNdbcTextDepthTag));
        dlg.m_DepthValues.push_back(pParm->GetNDBCText(kNdbcTextDepthValue));
    }
    if (dlg.DoModal() != IDOK)
        return;
    doc.SetNDBCStation(dlg.m_strStationID);
    CStringArray& storedNames = doc.GetNDBCTagNames();
    CStringArray& storedValues = doc.GetNDBCTagValues();
    storedNames.RemoveAll();
    storedValues.RemoveAll();
    for (const CString& name : dlg.m_GlobalTagNames)
        storedNames.Add(name);
    for (const CString& value : dlg.m_GlobalTagValues)
        storedValues.Add(value);
    for (size_t i = 0; i < parms.size(); ++i) {
        parms[i]->SetNDBCText(kNdbcTextParmTag, dlg.m_ParmTags[i]);
        parms[i]->SetNDBCText(kNdbcTextDepthTag, dlg.m_DepthTags[i]);
        parms[i]->SetNDBCText(kNdbcTextDepthValue, dlg.m_DepthValues[i]);
    }
    doc.SetModifiedFlag(TRUE);
}

void CReportSchToolBar::OnEvery()
{
    m_nMode = kModeEvery;
    EnableByMode();
}

void CReportSchToolBar::OnAt()
{
    UpdateData(TRUE);
    m_nMode = kModeAt;
    EnableByMode();
}

void CReportSchToolBar::OnUseFixedName()
{
    UpdateData(TRUE);
    EnableControl(IDC_FIXED_NAME, m_bUseFixedName);
    if (m_bUseFixedName) {
        if (CWnd* pEdit = GetDlgItem(IDC_FIXED_NAME))
            pEdit->SetFocus();
    }
    UpdateData(FALSE);
}

void CReportSchToolBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Hidden without a report (the bar going away after the last report
    // closed) there is nobody to hand the schedule to, nor to tell about
    // a value that would be refused.
    if (m_bLoaded && nStatus == 0) {
        if (bShow)
            PutSchedule();
        else if (m_pDoc != nullptr)
            GetSchedule();
    }
    CReportToolEx::OnShowWindow(bShow, nStatus);
}
