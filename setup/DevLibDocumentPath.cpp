#include "setup/DevLibDocumentPath.h"

#include "core/ProgramPaths.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/win/WinProcess.h"

#include <filesystem>
#include <string>

namespace {

constexpr const char* kDevLibFolder = "DEVLIB/";

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    const std::string lead = text.substr(0, std::char_traits<char>::length(prefix));
    return CString(lead.c_str()).CompareNoCase(prefix) == 0;
}

// Inside the folder after both are resolved (links included).
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    auto fullIt = full.begin();
    for (auto rootIt = root.begin(); rootIt != root.end(); ++rootIt, ++fullIt) {
        if (rootIt->empty())
            continue;
        if (fullIt == full.end() || *fullIt != *rootIt)
            return false;
    }
    return fullIt != full.end();
}

void TellRefusedDocument(const char* format, const CString& what)
{
    CString text;
    text.Format(format, what.GetString());
    AfxMessageBox(text, MB_OK);
}

} // namespace

CString DevLibFilePath(const CString& name)
{
    std::string relative = name.GetString();
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    if (relative.empty() || relative.front() == '/')
        return CString();
    const std::filesystem::path asGiven(relative);
    if (asGiven.has_root_name())
        return CString();
    for (const std::filesystem::path& part : asGiven)
        if (part == "..")
            return CString();
    const CString path = MakeShippedFilePath((std::string(kDevLibFolder) + relative).c_str());
    const std::string full = path.GetString();
    if (full.size() <= relative.size())
        return CString();
    const std::string folder = full.substr(0, full.size() - relative.size());
    return IsInsideFolder(full, folder) ? path : CString();
}

BOOL IsWebDocumentAddress(const CString& address)
{
    const std::string text = address.GetString();
    if (!StartsWithNoCase(text, "http://") && !StartsWithNoCase(text, "https://"))
        return FALSE;
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7F)
            return FALSE;
    return text.find("://") + 3 < text.size();
}

BOOL OpenDevLibDocument(const CString& path)
{
    std::error_code error;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(path.GetString(), error)) {
        TellRefusedDocument("File '%s' does not exist.", path);
        return FALSE;
    }
    if (!AfxGetDocumentOpener().Open(path.GetString())) {
        TellRefusedDocument("Unable to open '%s'.", path);
        return FALSE;
    }
    return TRUE;
}

BOOL OpenDevLibWebDocument(const CString& address)
{
    if (!IsWebDocumentAddress(address)) {
        TellRefusedDocument("The document link '%s' is not an http or https address; it was not opened.", address);
        return FALSE;
    }
    if (!AfxGetDocumentOpener().Open(address.GetString())) {
        TellRefusedDocument("Unable to open '%s'.", address);
        return FALSE;
    }
    return TRUE;
}
