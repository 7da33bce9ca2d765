#pragma once
// tests/sim/nanoq_mission.py for the tests: logger files from its generator
// (the 1-Wire simulator's format) and its second reading of a logger's
// mission, channel by channel.

#include "tests/support/SystemPython.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace nanoqmission {

// One channel as the script converts it: the first sample's time (seconds
// since 1970), the log interval in minutes and the samples, oldest first.
struct Channel {
    std::string name;
    long nFirst = 0;
    int nIntervalMinutes = 0;
    std::vector<double> values;
};

inline std::string ScriptCommand(const std::string& arguments)
{
    return testpython::Command() + " " + QUORIX_SOURCE_DIR "/tests/sim/nanoq_mission.py " + arguments;
}

// Writes a logger file with the generator's options; false when the script
// failed.
inline bool Generate(const std::string& path, const std::string& options = "")
{
    return std::system(ScriptCommand("generate " + path + " " + options).c_str()) == 0;
}

// The channels a download of the logger file must give; empty when the
// script failed.
inline std::vector<Channel> Convert(const std::string& loggerPath)
{
    std::string out;
    FILE* pipe = ::popen(ScriptCommand("convert " + loggerPath).c_str(), "r");
    if (pipe == nullptr)
        return {};
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        return {};
    std::istringstream in(out);
    std::vector<Channel> channels;
    Channel channel;
    int nCount = 0;
    while (in >> channel.name >> channel.nFirst >> channel.nIntervalMinutes >> nCount) {
        channel.values.resize(static_cast<size_t>(nCount));
        for (double& value : channel.values)
            in >> value;
        channels.push_back(channel);
    }
    return channels;
}

} // namespace nanoqmission
