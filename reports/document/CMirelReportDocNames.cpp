// The report's texts and the names of its automatic output files.

#include "reports/document/CMirelReportDoc.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/ui/FileDialogs.h"
#include "datasrc/ScheduleClock.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"
#include "reports/model/CReptDataBuf.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

// Report titles by time-limit type (0 to 4, then any other) and statistics
// mode (0, 1).
constexpr const char* kReportTitles[6][2] = {
    {"Complete Standard Report", "Complete Condensed Report"},
    {"Daily Standard Report", "Daily Condensed Report"},
    {"Monthly Standard Report", "Monthly Condensed Report"},
    {"Annual Standard Report", "Annual Condensed Report"},
    {"Custom Standard Report", "Custom Condensed Report"},
    {"Unknown Standard Report", "Unknown Condensed Report"},
};

constexpr const char* kTypeLetters = "ADMYCU";
constexpr const char* kModeLetters = "DS";

// Extensions of the automatic output files by output format 0 to 8.
constexpr const char* kOutputExtensions[] = {".csv", ".qdb", ".pdf", ".xlsx", ".xml", ".xml", ".emf", ".csv", ".xml"};

int TypeIndex(int nType)
{
    return nType >= 0 && nType <= 4 ? nType : 5;
}

BOOL IsReportTime(CTime time)
{
    return time.GetTime() >= CReptDataBuf::kEarliestTime;
}

// A file name that stays in its folder: no separator and no parent step.
BOOL IsPlainFileName(const CString& name)
{
    return !name.IsEmpty() && name.Find('/') < 0 && name.Find('\\') < 0 && name != "." && name != "..";
}

void LogReportLine(const CString& text)
{
    GetLogFile().Log(text);
}

} // namespace

CString CMirelReportDoc::GetReportTitle() const
{
    if (m_nStatMode != 0 && m_nStatMode != 1)
        return CString();
    return kReportTitles[TypeIndex(m_ReptProperty.GetTimeLimitType())][m_nStatMode];
}

// The earliest first sample of the items, and the latest last sample, so
// the period covers every item's data. Items without samples take no part.
int CMirelReportDoc::GetDataTimeRange(CTime& first, CTime& last) const
{
    first = CTime(static_cast<__time64_t>(0));
    last = CTime(static_cast<__time64_t>(0));
    for (int i = 0; i < m_Items.GetSize(); ++i) {
        const CReptParm* pItem = m_Items.GetAt(i);
        const CTime itemFirst = pItem->GetFirstSampleTime();
        const CTime itemLast = pItem->GetLastSampleTime();
        if (IsReportTime(itemFirst) && (!IsReportTime(first) || itemFirst < first))
            first = itemFirst;
        if (IsReportTime(itemLast) && (!IsReportTime(last) || itemLast > last))
            last = itemLast;
    }
    return static_cast<int>(m_Items.GetSize());
}

CString CMirelReportDoc::GetReportPeriodText() const
{
    constexpr int kContentText = 2;
    const CString& content = m_Summary.GetText(kContentText);
    if (!content.IsEmpty())
        return content;
    CTime first;
    CTime last;
    GetDataTimeRange(first, last);
    if (!IsReportTime(first) && !IsReportTime(last))
        return "No data";
    const CAppProfile& profile = ::GetAppProfile();
    CString format;
    format.Format(" %s %s ", profile.m_strDateFmtLong.GetString(), profile.m_strTimeFmtShort.GetString());
    CString text;
    text.Format("%s - %s", first.Format(format).GetString(), last.Format(format).GetString());
    return text;
}

CString CMirelReportDoc::GetAutoReportName(BOOL bWithTime) const
{
    CString name = "Quorix_";
    name += kTypeLetters[TypeIndex(m_ReptProperty.GetTimeLimitType())];
    if (m_nStatMode == 0 || m_nStatMode == 1)
        name += kModeLetters[m_nStatMode];
    name += "R_";
    const char* dateFormat = bWithTime ? "%y%m%d%H%M%S" : "%y%m%d";
    CString datePart;
    if (::GetAppProfile().m_bUseQRPFileDateForAutoName) {
        const CString path = GetPathName();
        // The file system keeps no creation time everywhere: the time the
        // report file was last written stands for it.
        struct stat status {};
        if (::stat(path.GetString(), &status) == 0) {
            datePart = CTime(static_cast<__time64_t>(status.st_mtime)).Format(dateFormat);
            CString line;
            line.Format("Report file '%s' creation date '%s'", path.GetString(), datePart.GetString());
            GetDebugObj().DiagLine(line);
        } else {
            GetDebugObj().DiagPrintf("Fail to get report file creation date '%s'.", path.GetString());
        }
    }
    if (datePart.IsEmpty()) {
        CTime first;
        CTime last;
        GetDataTimeRange(first, last);
        datePart = first.Format(dateFormat);
    }
    return name + datePart;
}

CString CMirelReportDoc::GetOutputFormatExt(int nFormat)
{
    if (nFormat < 0 || nFormat >= static_cast<int>(std::size(kOutputExtensions)))
        return CString();
    return kOutputExtensions[nFormat];
}

CString CMirelReportDoc::MakeExportFolder() const
{
    const CString folder = GetProjectExportFolder(m_strProjectPath);
    if (FolderExists(folder) || CreateDirectoryTree(folder))
        return folder;
    CString text;
    text.Format("Unable to create export folder '%s'.", folder.GetString());
    GetShellServices().MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return CString();
}

CString CMirelReportDoc::PromptExportFile() const
{
    const CString folder = MakeExportFolder();
    if (folder.IsEmpty())
        return CString();
    return PromptTabExportFile(FALSE, folder);
}

CString CMirelReportDoc::GetAutoReportPath(LPCTSTR lpszExt) const
{
    CString folder = GetProjectAutoReportFolder(m_strProjectPath);
    if (!FolderExists(folder)) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(folder.GetString()), error);
        if (!FolderExists(folder)) {
            CString line;
            line.Format("Unable to create auto-report folder '%s'.", folder.GetString());
            LogReportLine(line);
            return CString();
        }
    }
    folder += "/";
    const CAppProfile& profile = ::GetAppProfile();
    CString name;
    const CString fixed = m_Schedule.GetFixedFileName();
    if (m_Schedule.GetUseFixedFileName()) {
        if (fixed.GetLength() > 1 && fixed.GetAt(0) == '%') {
            CString format = fixed.Mid(1);
            CTime now = GetScheduleTime();
            if (format.GetLength() > 3 && format.Left(3) == "%tz") {
                format = format.Mid(3);
                now = CTime(now.GetTime() - profile.m_lTZOffsetSec);
            }
            name = now.FormatGmt(format);
        } else {
            name = fixed;
        }
        // The fixed name is the user's; the output must stay in its folder.
        if (!name.IsEmpty() && !IsPlainFileName(name)) {
            CString line;
            line.Format("Refused auto-report file name '%s': it leaves the auto-report folder.", name.GetString());
            LogReportLine(line);
            return CString();
        }
    }
    const int nFormat = m_Schedule.GetOutputFormat();
    if (name.IsEmpty()) {
        if (nFormat == CReptSchedule::kFormatNDBCXML || nFormat == CReptSchedule::kFormatGLOSXML ||
            nFormat == CReptSchedule::kFormatZarvoCAPXML)
            name = m_strNDBCStation + "_" + GetScheduleTime().FormatGmt("%Y%m%d%H%M%S");
        else
            name = GetAutoReportName(profile.m_bUseDateTimeFileName);
    }
    if (lpszExt == nullptr && GetOutputFormatExt(nFormat).IsEmpty()) {
        LogReportLine("Illegal autoreport output file format");
        return CString();
    }
    const CString ext = lpszExt != nullptr ? CString(lpszExt) : CString();
    if (lpszExt == nullptr || ext != ".") {
        if (name.Find('.', 1) < 0) {
            if (lpszExt != nullptr) {
                name += ext;
            } else {
                name += GetOutputFormatExt(nFormat);
            }
        }
    }
    return folder + name;
}
