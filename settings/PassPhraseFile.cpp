#include "settings/PassPhraseFile.h"

#include "core/CCryptoBaseFile.h"
#include "core/ProgramPaths.h"
#include "settings/OwnerOnlyFile.h"

#include <string>

namespace {

constexpr const char* kKind = "pass-phrase file";

std::vector<CString> SplitPhrases(const std::string& content)
{
    std::vector<CString> phrases;
    for (const std::string& line : SplitFileLines(content))
        if (!line.empty())
            phrases.emplace_back(line.c_str());
    return phrases;
}

} // namespace

BOOL ReadPassPhraseFile(const CString& path, std::vector<CString>& phrases, CString& strError)
{
    std::string content;
    if (!ReadOwnerOnlyFile(path, kKind, content, strError))
        return FALSE;
    std::vector<CString> read = SplitPhrases(content);
    if (read.empty()) {
        strError = OwnerOnlyFileReason(kKind, path, "holds no pass phrase");
        return FALSE;
    }
    phrases = std::move(read);
    return TRUE;
}

BOOL ApplyPassPhraseSetting(const CString& setting, CString& strError)
{
    CCryptoBaseFile::SetPassPhrases(CCryptoBaseFile::GetDefaultPassPhrases());
    if (setting.IsEmpty())
        return TRUE;
    std::vector<CString> phrases;
    const CString path = MakeAbsoluteProgramPath(setting);
    if (!ReadPassPhraseFile(path, phrases, strError))
        return FALSE;
    if (!CCryptoBaseFile::SetPassPhrases(phrases)) {
        strError = OwnerOnlyFileReason(kKind, path, "holds a pass phrase that cannot be used");
        return FALSE;
    }
    return TRUE;
}
