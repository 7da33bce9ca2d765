#include "platform/win/LogFileBound.h"

#include <cstdio>
#include <sys/stat.h>

std::string OldLogFilePath(const std::string& path)
{
    return path + ".old";
}

bool MakeRoomInLogFile(const std::string& path, std::uint64_t nMaxBytes, std::uint64_t nIncoming)
{
    if (nMaxBytes == 0)
        return true;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return true;
    const auto nSize = static_cast<std::uint64_t>(info.st_size);
    // A file still empty takes even a line longer than the bound.
    if (nSize == 0 || nSize + nIncoming <= nMaxBytes)
        return true;
    return std::rename(path.c_str(), OldLogFilePath(path).c_str()) == 0;
}
