#include "comm/XferFileNames.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kMaxStem = 8;
constexpr size_t kMaxExtension = 4;
constexpr int kMaxNumberedName = 999;

bool XferFileNamesExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string XferFileNamesStripPath(const std::string& name)
{
    size_t cut = name.find_last_of("/\\");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

struct XferReceiveFolderOverride {
    BOOL bOn = FALSE;
    CString folder;
};

XferReceiveFolderOverride& ReceiveFolderOverride()
{
    static XferReceiveFolderOverride folder;
    return folder;
}

XferSaveAsPrompt& SaveAsPrompt()
{
    static XferSaveAsPrompt prompt;
    return prompt;
}

} // namespace

CString ShortenKermitFileName(const CString& proposed)
{
    const std::string name = XferFileNamesStripPath(proposed.GetStdString());
    if (name.empty())
        return CString();
    const size_t dot = name.find('.');
    if (dot == std::string::npos)
        return CString(name.substr(0, kMaxStem) + ".DAT");
    std::string shortened = name.substr(0, std::min(dot, kMaxStem));
    shortened += '.';
    for (char c : name.substr(dot + 1, kMaxExtension))
        shortened += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return CString(shortened);
}

CString MakeNumberedKermitName(const CString& folder)
{
    CString name;
    for (int n = 0; n <= kMaxNumberedName; ++n) {
        name.Format("xxxxx%03d.DAT", n);
        if (!XferFileNamesExists(folder.GetStdString() + "/" + name.GetStdString()))
            break;
    }
    return name;
}

CString GetXferReceiveFolder()
{
    if (ReceiveFolderOverride().bOn)
        return ReceiveFolderOverride().folder;
    std::vector<char> buffer(4096);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return CString(".");
    return CString(buffer.data());
}

BOOL ResolveReceivePath(const CString& folder, const CString& name, CString& path, CString& reason)
{
    std::string text = name.GetStdString();
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    if (text.empty()) {
        reason = "The sender gave no file name.";
        return FALSE;
    }
    if (text.front() == '/' || (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':')) {
        reason.Format("Refused the file name '%s': it names a place outside the folder %s.", name.GetString(),
                      folder.GetString());
        return FALSE;
    }
    std::string inside;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string step = text.substr(start, end - start);
        start = end + 1;
        if (step.empty() || step == ".")
            continue;
        if (step == "..") {
            reason.Format("Refused the file name '%s': it would land outside the folder %s.", name.GetString(),
                          folder.GetString());
            return FALSE;
        }
        if (!inside.empty())
            inside += '/';
        inside += step;
    }
    if (inside.empty()) {
        reason.Format("Refused the file name '%s': it names no file.", name.GetString());
        return FALSE;
    }
    path = CString(folder.GetStdString() + "/" + inside);
    return TRUE;
}

void SetXferSaveAsPrompt(XferSaveAsPrompt prompt)
{
    SaveAsPrompt() = std::move(prompt);
}

BOOL PromptXferSaveAs(LPCTSTR title, LPCTSTR filter, LPCTSTR defaultExt, LPCTSTR fileName, CString& chosen)
{
    if (!SaveAsPrompt())
        return FALSE;
    return SaveAsPrompt()(title, filter, defaultExt, fileName, chosen);
}

CScopedXferReceiveFolder::CScopedXferReceiveFolder(const CString& folder)
    : m_previous(ReceiveFolderOverride().folder), m_bPrevious(ReceiveFolderOverride().bOn)
{
    ReceiveFolderOverride().bOn = TRUE;
    ReceiveFolderOverride().folder = folder;
}

CScopedXferReceiveFolder::~CScopedXferReceiveFolder()
{
    ReceiveFolderOverride().bOn = m_bPrevious;
    ReceiveFolderOverride().folder = m_previous;
}
