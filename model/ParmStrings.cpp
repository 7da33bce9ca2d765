#include "model/ParmStrings.h"

#include "core/CCfgFile.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CoreStrings.h"
#include "core/ShellServices.h"
#include "platform/afx/StringTable.h"
#include "platform/win/WinUser.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<UINT, const char*>, 2> kParmStrings{{
    {IDS_ERROR_WRITING_FILE, "Error writing file '%s'."},
    {IDS_OBSOLETE_NID_FILE, "Obsolete NID configuration file."},
}};

} // namespace

CString LoadParmString(UINT nID)
{
    if (std::optional<std::string> text = AfxResolveString(nID))
        return CString(*text);
    for (const auto& [id, text] : kParmStrings) {
        if (id == nID)
            return CString(text);
    }
    return LoadCoreString(nID);
}

void ShowParmFileMessage(UINT nID, LPCTSTR lpszPath)
{
    CString text;
    if (lpszPath != nullptr)
        text.Format(LoadParmString(nID), lpszPath);
    else
        text = LoadParmString(nID);
    ShowParmMessageText(text);
}

void ShowParmMessageText(LPCTSTR lpszText)
{
    GetShellServices().MessageBox(lpszText, MB_OK | MB_ICONEXCLAMATION);
}

void ReportParmReadFailure(const CString& message)
{
    CString logLine = message;
    logLine.Replace('\n', ' ');
    GetLogFile().Log(logLine);
    GetDebugObj().DebugMsgBox("%s", message.GetString());
}

BOOL ReadParmListHead(CCfgFile& file, LONG& nCount)
{
    if (!file.ReadFileVersion())
        return FALSE;
    if (file.GetFileVersion() <= 0) {
        ShowParmFileMessage(IDS_OBSOLETE_NID_FILE);
        return FALSE;
    }
    if (!file.ReadProgVersion())
        return FALSE;
    if (!file.ReadVar(nCount, "NumParm")) {
        CString message;
        message.Format("File '%s', line '%d'\nUnable to read NumParm", file.GetPathName().GetString(),
                       static_cast<int>(file.GetLineCount()));
        ReportParmReadFailure(message);
        return FALSE;
    }
    return TRUE;
}
