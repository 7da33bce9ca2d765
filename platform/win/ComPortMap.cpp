#include "platform/win/ComPortMap.h"

#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// Probe groups in the order they take COM numbers: on-board UARTs first, as
// they were COM1 and COM2 on the machines the settings come from.
constexpr std::array<std::string_view, 3> kProbePrefixes{"ttyS", "ttyUSB", "ttyACM"};

constexpr const char* kIniSection = "ComPorts";

// Longest device path a comports.ini entry can give.
constexpr DWORD kMaxIniValue = 4096;

std::string ReadIniValue(const std::string& iniPath, const std::string& key)
{
    std::vector<char> value(kMaxIniValue, '\0');
    GetPrivateProfileString(kIniSection, key.c_str(), "", value.data(), kMaxIniValue, iniPath.c_str());
    return value.data();
}

// Number after the prefix when the whole rest of the name is digits.
bool ParseDeviceNumber(const std::string& name, std::string_view prefix, int& number)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string_view digits = std::string_view(name).substr(prefix.size());
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    number = std::atoi(std::string(digits).c_str());
    return true;
}

std::string SameDeviceKey(const std::string& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

bool PathExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

} // namespace

CComPortMap::CComPortMap(Sources sources)
    : m_sources(std::move(sources))
{
}

CComPortMap CComPortMap::ForThisMachine()
{
    return CComPortMap(Sources{ComPortIniPath()});
}

std::vector<std::string> CComPortMap::ExplicitPaths() const
{
    std::vector<std::string> table(kLastComPort + 1);
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        const std::string key = "COM" + std::to_string(port);
        const char* fromEnvironment = std::getenv(("QUORIX_" + key).c_str());
        if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
            table[port] = fromEnvironment;
            continue;
        }
        if (!m_sources.iniPath.empty())
            table[port] = ReadIniValue(m_sources.iniPath, key);
    }
    return table;
}

bool CComPortMap::HasUart(const std::string& ttySName) const
{
    // The serial core lists every ttyS slot it reserved; "type" 0 marks a
    // slot with no UART behind it. Without the file we cannot tell: keep it.
    std::ifstream typeFile(m_sources.sysTtyFolder + "/" + ttySName + "/type");
    int type = -1;
    if (!(typeFile >> type))
        return true;
    return type != 0;
}

std::vector<std::string> CComPortMap::ProbeDevices() const
{
    std::vector<std::string> devices;
    std::error_code error;
    fs::directory_iterator entries(m_sources.devFolder, error);
    if (error)
        return devices;
    std::vector<std::pair<std::pair<size_t, int>, std::string>> found;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        for (size_t group = 0; group < kProbePrefixes.size(); ++group) {
            int number = 0;
            if (!ParseDeviceNumber(name, kProbePrefixes[group], number))
                continue;
            if (group == 0 && !HasUart(name))
                continue;
            found.push_back({{group, number}, entry.path().string()});
        }
    }
    std::sort(found.begin(), found.end());
    for (auto& device : found)
        devices.push_back(std::move(device.second));
    return devices;
}

std::vector<std::string> CComPortMap::Table() const
{
    std::vector<std::string> table = ExplicitPaths();
    std::set<std::string> named;
    for (const std::string& path : table) {
        if (!path.empty())
            named.insert(SameDeviceKey(path));
    }
    int port = kFirstComPort;
    for (const std::string& device : ProbeDevices()) {
        if (named.count(SameDeviceKey(device)) != 0)
            continue;
        while (port <= kLastComPort && !table[port].empty())
            ++port;
        if (port > kLastComPort)
            break;
        table[port] = device;
    }
    return table;
}

std::string CComPortMap::DevicePath(int comNumber) const
{
    if (comNumber < kFirstComPort || comNumber > kLastComPort)
        return {};
    return Table()[comNumber];
}

std::vector<int> CComPortMap::AvailablePorts() const
{
    std::vector<std::string> table = Table();
    std::vector<int> ports;
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        if (PathExists(table[port]))
            ports.push_back(port);
    }
    return ports;
}

std::string ComPortIniPath()
{
    return ProgramFilePath("comports.ini");
}

std::string ComPortDevicePath(int comNumber)
{
    return CComPortMap::ForThisMachine().DevicePath(comNumber);
}

std::vector<int> EnumerateComPorts()
{
    return CComPortMap::ForThisMachine().AvailablePorts();
}
