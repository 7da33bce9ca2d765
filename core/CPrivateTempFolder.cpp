#include "core/CPrivateTempFolder.h"

#include "platform/win/WinFiles.h"

#include <filesystem>
#include <stdlib.h>

CPrivateTempFolder::CPrivateTempFolder()
{
    char buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPath(sizeof buffer, buffer);
    std::string folder = (length > 0 && length < sizeof buffer) ? std::string(buffer, length) : std::string("/tmp/");
    if (folder.back() != '/')
        folder += '/';
    // mkdtemp makes the folder with mode 0700.
    std::string pattern = folder + "quorix-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = pattern + "/";
}

CPrivateTempFolder::~CPrivateTempFolder()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

CString CPrivateTempFolder::PathOf(const CString& name) const
{
    return m_path.empty() ? CString() : CString((m_path + name.GetString()).c_str());
}
