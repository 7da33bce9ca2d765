// The project monitor: its sheet command and its status and alert e-mails.

#include "project/CQuorixDoc.h"

#include "project/CProjectServices.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/ScheduleClock.h"

#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"

#include "platform/win/WinFiles.h"

#include <climits>

namespace {

using namespace monitortext;

constexpr const char* kTimeFormat = "%x %X";
constexpr const char* kAlertFileName = "alert.csv";
constexpr const char* kArchiveFolder = "Archive";

// The alert sections' box lines.
constexpr const char* kSystemTitle = "=  S y s t e m             =";
constexpr const char* kDeviceTitle = "=  D e v i c e             =";
constexpr const char* kDataTitle = "=  D a t a                 =";
constexpr const char* kPostTitle = "=  F l o x w e b           =";
constexpr const char* kDataFlagTitle = "=  D a t a    F l a g      =";

char Mark(bool bSet) { return bSet ? '*' : ' '; }

CString StatusChangeMark(const CBaseDataSrc& dataSrc)
{
    return CString(Mark(dataSrc.IsEnabled() != dataSrc.GetStatusReportedEnabled()));
}

CString AlertChangeMark(const CBaseDataSrc& dataSrc)
{
    return CString(Mark(dataSrc.IsEnabled() != dataSrc.GetAlertReportedEnabled()));
}

// text between a leading and a trailing edge character, centred in width.
CString CentredLine(char edge, const char* text, int nWidth)
{
    const int nInner = nWidth - 2;
    const int nText = static_cast<int>(CString(text).GetLength());
    const int nLeft = nText < nInner ? (nInner - nText) / 2 : 0;
    const int nRight = nText < nInner ? nInner - nText - nLeft : 0;
    return CString(edge) + CString(' ', nLeft) + text + CString(' ', nRight) + CString(edge);
}

CString StatusFooter()
{
    const CString separator('-', kStatusLineWidth);
    return separator + "\n" + "- This email was sent automatically by Quorix -\n" +
           "-           Korvane Technology, Inc.          -\n" + CentredLine('-', kMakerWebAddress, kStatusLineWidth) +
           "\n" + separator;
}

CString AlertFooter()
{
    const CString border('=', kAlertLineWidth);
    return border + "\n" + "= Korvane Technology, Inc. =\n" + CentredLine('=', kMakerWebAddress, kAlertLineWidth) +
           "\n" + border;
}

CString SectionBox(const char* title)
{
    const CString border('=', kAlertLineWidth);
    return border + "\n" + title + "\n" + border + "\n";
}

CString ProjectTitle(const CString& path) { return ExtractFileTitle(ExtractFileName(path)); }

// Moves the sent attachment into the Archive folder beside it.
void ArchiveAttachment(const CString& path)
{
    const CString folder = ExtractFileFolder(path) + kArchiveFolder;
    if (CopyFileStamped(path, folder) && DeleteFile(path))
        return;
    GetDebugObj().DiagPrintf(kMoveFailed, path, folder);
}

} // namespace

// ---- CMonitorReportedStates

void CMonitorReportedStates::NoteStatus(CBaseDataSrc& dataSrc) { m_changes.push_back({&dataSrc, false}); }

void CMonitorReportedStates::NoteAlert(CBaseDataSrc& dataSrc) { m_changes.push_back({&dataSrc, true}); }

void CMonitorReportedStates::Apply() const
{
    for (const Change& change : m_changes) {
        if (change.bAlert)
            change.pDataSrc->SetAlertReportedEnabled(change.pDataSrc->IsEnabled());
        else
            change.pDataSrc->SetStatusReportedEnabled(change.pDataSrc->IsEnabled());
    }
}

// ---- The sheet

void CQuorixDoc::OnProjectMonitor()
{
    if (!BeginSetup())
        return;
    CSysMonSch status;
    CSysMonSch alert;
    status.Copy(m_SysMonStatusSch);
    alert.Copy(m_SysMonAlertSch);
    if (GetProjectServices().RunSysMonitorSheet(*this, status, alert) == IDOK) {
        if (status != m_SysMonStatusSch) {
            m_SysMonStatusSch.Copy(status);
            m_SysMonStatusSch.UpdateNextTime();
        }
        if (alert != m_SysMonAlertSch) {
            m_SysMonAlertSch.Copy(alert);
            m_SysMonAlertSch.UpdateNextTime();
        }
    }
    EndSetup();
}

// ---- The alarm manager

void CQuorixDoc::OnManageQuorixAlarm() { GetProjectServices().RunAlarmManager(*this); }

// ---- The status e-mail

int CQuorixDoc::SendMonitorStatus(const MonitorMailSender& send)
{
    if (m_SysMonStatusSch.GetAddress().IsEmpty()) {
        GetDebugObj().DiagLine(kEmptyAddress);
        return 0;
    }
    const CTime now = GetScheduleTime();
    const CString path = GetPathName();
    const int nCount = GetDataSrcCount();

    bool bChanged = false;
    for (int i = 0; i < nCount; ++i) {
        const CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (pDataSrc != nullptr && pDataSrc->IsEnabled() != pDataSrc->GetStatusReportedEnabled())
            bChanged = true;
    }

    CMonitorMail mail;
    mail.strAddress = m_SysMonStatusSch.GetAddress();
    const char* state = (m_bClosing || m_bPauseAutoInterrogation) ? "STOP"
                        : (m_bSetup || m_bCalibrating)           ? "PAUSE"
                        : bChanged                               ? "CHANGE"
                                                                 : "NO CHANGE";
    mail.strSubject.Format("Quorix project '%s' - %s", ProjectTitle(path), state);

    const CString separator = CString('-', kStatusLineWidth) + "\n";
    CString& body = mail.strBody;
    body.AppendFormat("Quorix project: %s\n", ExtractFileName(path));
    body.AppendFormat("Time generated: %s\n\n", now.Format(kTimeFormat));
    body += separator;
    body.AppendFormat(" %c Closing: %s\n", Mark(m_bClosing), m_bClosing ? "YES" : "NO");
    body.AppendFormat(" %c Autointerrogation: %s\n", Mark(m_bPauseAutoInterrogation),
                      m_bPauseAutoInterrogation ? "OFF" : "ON");
    body += separator;

    CMonitorReportedStates states;
    for (int i = 0; i < nCount; ++i) {
        CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (pDataSrc == nullptr || pDataSrc->IsEnabled())
            continue;
        body.AppendFormat(" %s%s: %s\n", " " + StatusChangeMark(*pDataSrc), pDataSrc->GetNameWithID(), "DISABLE");
        states.NoteStatus(*pDataSrc);
    }
    body += separator;
    const int nFailLimit = m_SysMonStatusSch.GetFailCount();
    for (int i = 0; i < nCount; ++i) {
        CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (pDataSrc == nullptr || !pDataSrc->IsEnabled())
            continue;
        const int nMissed = pDataSrc->CountDueTimesSinceLastData();
        const CString marks = CString(Mark(nMissed < 0 || nMissed > nFailLimit)) + StatusChangeMark(*pDataSrc);
        body.AppendFormat(" %s%s: %s\n", marks, pDataSrc->GetNameWithID(), "Enable");
        states.NoteStatus(*pDataSrc);
    }
    body += StatusFooter();

    const int nResult = send(mail) ? 1 : 0;
    if (nResult)
        states.Apply();
    return nResult;
}

// ---- The alert e-mail

int CQuorixDoc::SendMonitorAlert(const MonitorMailSender& send)
{
    if (m_SysMonAlertSch.GetAddress().IsEmpty()) {
        GetDebugObj().DiagLine(kEmptyAddress);
        return 0;
    }
    const CTime now = GetScheduleTime();
    const CString path = GetPathName();

    CMonitorMail mail;
    mail.strAddress = m_SysMonAlertSch.GetAddress();
    mail.strSubject.Format("ALERT: Quorix project '%s'", ProjectTitle(path));
    mail.strBody.Format("Quorix project: %s\n", ExtractFileName(path));
    mail.strBody.AppendFormat("Generated: %s\n\n", now.Format(kTimeFormat));

    CMonitorReportedStates states;
    bool bDue = false;
    const auto append = [&](int nLines, const CString& section) {
        if (nLines <= 0)
            return;
        mail.strBody += section;
        bDue = true;
    };
    CString section;
    append(BuildMonitorSystemSection(section), section);
    section.Empty();
    append(BuildMonitorDeviceSection(section, states), section);
    section.Empty();
    append(BuildMonitorDataSection(section, states, now), section);
    section.Empty();
    append(BuildMonitorPostSection(section), section);
    section.Empty();
    append(BuildMonitorDataFlagSection(section, mail.strAttachment), section);
    mail.strBody += AlertFooter();

    if (!bDue) {
        states.Apply();
        return 1;
    }
    const int nResult = send(mail) ? 1 : 0;
    if (!nResult)
        return nResult;
    states.Apply();
    if (!mail.strAttachment.IsEmpty())
        ArchiveAttachment(mail.strAttachment);
    return nResult;
}

int CQuorixDoc::BuildMonitorSystemSection(CString& text)
{
    CString lines;
    int nCount = 0;
    if (m_bClosing) {
        lines.AppendFormat(" %c Closing: %s\n", '*', "YES");
        ++nCount;
    }
    if (m_bPauseAutoInterrogation) {
        lines.AppendFormat(" %c Autointerrogation: %s\n", '*', "OFF");
        ++nCount;
    }
    text += SectionBox(kSystemTitle) + lines + "\n";
    return nCount;
}

int CQuorixDoc::BuildMonitorDeviceSection(CString& text, CMonitorReportedStates& states)
{
    CString lines;
    int nCount = 0;
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (pDataSrc == nullptr || pDataSrc->IsEnabled() ||
            pDataSrc->GetAlertReportedEnabled() == pDataSrc->IsEnabled())
            continue;
        lines.AppendFormat(" %s%s: %s\n", " " + AlertChangeMark(*pDataSrc), pDataSrc->GetNameWithID(), "DISABLE");
        states.NoteAlert(*pDataSrc);
        ++nCount;
    }
    text += SectionBox(kDeviceTitle) + lines + "\n";
    return nCount;
}

int CQuorixDoc::BuildMonitorDataSection(CString& text, CMonitorReportedStates& states, const CTime& now)
{
    const CSysMonSch& setting = m_SysMonAlertSch;
    CString lines;
    int nCount = 0;
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = GetDataSrc(i);
        if (pDataSrc == nullptr || !pDataSrc->IsEnabled() || pDataSrc->IsDeleted() ||
            pDataSrc->IsExcludedFromMonitor())
            continue;
        const LONG last = pDataSrc->GetEarliestLastDataTime();
        bool bAlert = false;
        if (setting.GetCheckDataAge() && setting.GetDataAgeSec() != 0) {
            const long long age = static_cast<long long>(now.GetTime()) - last;
            bAlert = age < 0 || age >= setting.GetDataAgeSec();
        }
        const int nLimit = setting.GetFailCount();
        if (!bAlert && setting.GetCheckFailCount() && nLimit != 0) {
            const int nMissed = pDataSrc->CountDueTimesSinceLastData();
            bAlert = nMissed < 0 || nMissed >= nLimit || pDataSrc->GetConsecutiveFailCount() >= nLimit;
        }
        if (bAlert) {
            const bool bNoSample = last <= 0 || last == INT_MAX;
            const CString timeText = bNoSample ? CString("Unknown") : CTime(last).Format(kTimeFormat);
            lines.AppendFormat(" %s%s: last data at %s\n", "*" + AlertChangeMark(*pDataSrc), pDataSrc->GetNameWithID(),
                               timeText);
            ++nCount;
        }
        states.NoteAlert(*pDataSrc);
    }
    text += SectionBox(kDataTitle) + lines + "\n";
    return nCount;
}

int CQuorixDoc::BuildMonitorPostSection(CString& text)
{
    const int nLimit = m_SysMonAlertSch.GetPostFailCount();
    if (nLimit == 0 || m_nWebPostFailCount < nLimit)
        return 0;
    text += SectionBox(kPostTitle);
    text.AppendFormat("   Fail posting '%d' times", m_nWebPostFailCount);
    text += "\n";
    return 1;
}

int CQuorixDoc::BuildMonitorDataFlagSection(CString& text, CString& strAttachment)
{
    strAttachment.Empty();
    if (!m_SysMonAlertSch.GetCheckDataFlags())
        return 0;
    const CString folder = GetProjectAlertFolder(GetPathName());
    if (!CreateDirectoryTree(folder)) {
        GetDebugObj().DiagPrintf("Fail to create alert folder '%s'...\r\n", folder);
        return 0;
    }
    const CString path = folder + "/" + kAlertFileName;
    if (!FileExists(path))
        return 0;
    text += SectionBox(kDataFlagTitle) + "  *See attachment.\n" + "\n";
    strAttachment = path;
    return 1;
}
