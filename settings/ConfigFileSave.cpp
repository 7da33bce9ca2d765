#include "settings/ConfigFileSave.h"

#include "core/CBaseFileReplace.h"
#include "core/CCfgFile.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "settings/SettingsServices.h"

#include <cstring>
#include <filesystem>
#include <string>

BOOL SaveConfigFileReplacing(CCryptoBaseFile& file, const CString& path, const std::function<BOOL()>& writeContent,
                             CString& strError)
{
    strError.Empty();
    // A program folder set up without its System folder gets it here.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path.GetString()).parent_path(), ignored);
    file.SetFileName(path);
    // Both configuration files hold passwords.
    CBaseFileReplace save(file, CBaseFileReplace::Access::OwnerOnly);
    if (!save.Open()) {
        strError = save.GetErrorText();
    } else if (!writeContent()) {
        save.Discard();
        strError.Format("Cannot save '%s': writing its new content failed; the old file is kept", path.GetString());
    } else if (!save.Commit()) {
        strError = save.GetErrorText();
    }
    if (strError.IsEmpty())
        return TRUE;
    GetLogFile().Log(strError);
    return FALSE;
}

BOOL CanStoreConfigText(LPCTSTR key, LPCTSTR text, CString* pReason)
{
    CString value(text);
    CString reason;
    // key, '=', the two quotes
    int nLine = static_cast<int>(std::strlen(key)) + 3 + value.GetLength();
    if (value.Find('"') >= 0)
        reason = "the text holds a double quote";
    else if (value.FindOneOf("\r\n") >= 0)
        reason = "the text holds a line break";
    else if (nLine > CCfgFile::MaxStringLine)
        reason.Format("the text is too long to be stored (at most %d characters)",
                      CCfgFile::MaxStringLine - static_cast<int>(std::strlen(key)) - 3);
    if (pReason != nullptr)
        *pReason = reason;
    return reason.IsEmpty() ? TRUE : FALSE;
}

int ConfigProgVersion()
{
    WORD major = 0;
    WORD minor = 0;
    GetSettingsHost().GetProductVersion(major, minor);
    return static_cast<int>((static_cast<DWORD>(minor) << 16) | major);
}
