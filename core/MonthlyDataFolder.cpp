#include "core/MonthlyDataFolder.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CTime.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"

namespace {

constexpr int kFolderAttempts = 2;
// The pause between the two attempts: long enough for a network share or a
// virus scanner to let go of the folder.
constexpr DWORD kFolderRetryPauseMs = 1013;

} // namespace

CString MakeMonthlyDataFolder(LPCTSTR projectPath, const CTime& time, BOOL bPrompt)
{
    const CString folder = GetMonthlyDataFolder(projectPath, time);
    if (::FolderExists(folder))
        return folder;
    for (int attempt = 0; attempt < kFolderAttempts && !::FolderExists(folder); ++attempt) {
        if (::CreateDirectoryTree(folder))
            break;
        CString text;
        text.Format("Unable to create data directory '%s'", folder.GetString());
        ShowOrDiagMessage(text, bPrompt, MB_OK | MB_ICONEXCLAMATION);
        if (attempt + 1 < kFolderAttempts)
            SleepWithMessages(kFolderRetryPauseMs);
    }
    return ::FolderExists(folder) ? folder : CString();
}
