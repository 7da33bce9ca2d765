// The profile functions over an INI file from outside: the input is the
// file. Every section and key is listed and read (through buffers of a
// size the first byte picks, so cut lists and values are met), then one key
// is rewritten and one added, and the file is read again.

#include "FuzzSupport.h"

#include "platform/win/PrivateProfile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The NUL-separated names of a list the profile functions returned.
std::vector<std::string> SplitList(const std::vector<char>& buffer, DWORD length)
{
    std::vector<std::string> names;
    for (DWORD pos = 0; pos < length && buffer[pos] != '\0';) {
        names.emplace_back(&buffer[pos]);
        pos += static_cast<DWORD>(names.back().size()) + 1;
    }
    return names;
}

void ReadEverything(const char* path, DWORD bufferSize)
{
    std::vector<char> buffer(bufferSize);
    const std::vector<std::string> sections =
        SplitList(buffer, GetPrivateProfileSectionNames(buffer.data(), bufferSize, path));
    for (const std::string& section : sections) {
        GetPrivateProfileSection(section.c_str(), buffer.data(), bufferSize, path);
        const std::vector<std::string> keys =
            SplitList(buffer, GetPrivateProfileString(section.c_str(), nullptr, "", buffer.data(), bufferSize, path));
        for (const std::string& key : keys) {
            GetPrivateProfileString(section.c_str(), key.c_str(), "default  ", buffer.data(), bufferSize, path);
            GetPrivateProfileInt(section.c_str(), key.c_str(), -7, path);
        }
    }
    GetPrivateProfileString(nullptr, nullptr, nullptr, buffer.data(), bufferSize, path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const DWORD bufferSize = 1 + input.TakeByte() % 64 * 16;
    const std::string path = fuzz::WriteInput("input.ini", input.Data(), input.Size());
    ReadEverything(path.c_str(), bufferSize);

    std::vector<char> buffer(4096);
    const DWORD length = GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    const std::string first = length > 0 ? std::string(buffer.data()) : std::string("Section");
    WritePrivateProfileString(first.c_str(), "Key", "rewritten", path.c_str());
    WritePrivateProfileString("Added", "Key", "value", path.c_str());
    WritePrivateProfileSection("Replaced", "a=1\0b=2\0", path.c_str());
    ReadEverything(path.c_str(), 4096);
    return 0;
}
