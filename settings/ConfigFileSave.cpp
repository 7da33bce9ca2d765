#include "settings/ConfigFileSave.h"

#include "core/CCfgFile.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "settings/SettingsServices.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CException.h"
#include "platform/win/SecretFiles.h"

#include <cerrno>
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
    // Both configuration files hold passwords.
    CNewSecretFile secret(path.GetStdString());
    CAtomicReplace replace(path.GetStdString());
    if (!replace.Begin()) {
        strError.Format("Cannot save '%s': no new file can be made beside it (%s)", path.GetString(),
                        std::strerror(replace.GetError()));
    } else {
        file.SetFileName(replace.TemporaryPath().c_str());
        BOOL bWritten = file.OpenFile(CBaseFile::OpenWrite, FALSE) && writeContent();
        if (bWritten) {
            try {
                file.Flush();
            } catch (CFileException* e) {
                e->Delete();
                bWritten = FALSE;
            }
        }
        file.Close();
        if (!bWritten) {
            strError.Format("Cannot save '%s': writing its new content failed", path.GetString());
            replace.Discard();
        } else if (!replace.Commit()) {
            strError = replace.GetErrorText().c_str();
        }
    }
    file.SetFileName(path);
    if (strError.IsEmpty()) {
        secret.Keep();
        return TRUE;
    }
    GetLogFile().Log(strError + "; the old file is kept");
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
