#pragma once
// PC6000 files for the tests, written by pc6_writer.py beside this file:
// its own reading of the layout, with times counted by Python's datetime.

#include "drivers/instruments/sondes/CPC6File.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace pc6test {

// The writer's series: one record every 900 s, channel c of record i
// holding i * 0.25 + c.
constexpr DWORD kSeriesStep = 900;

inline float SeriesValue(long nIndex, int nChannel)
{
    return static_cast<float>(nIndex * 0.25 + nChannel);
}

// Parameter codes nFirst, nFirst + 1, ... as the writer takes them.
inline std::string Codes(int nFirst, int nCount)
{
    std::string codes;
    for (int i = 0; i < nCount; ++i)
        codes += (i ? "," : "") + std::to_string(nFirst + i);
    return codes;
}

inline std::string SeriesArgs(int nChannels, int nRecords)
{
    return "--codes " + Codes(1, nChannels) + " --series " + std::to_string(nRecords);
}

// Where each part of a written file lies: name to [start, end).
using Sections = std::map<std::string, std::pair<long, long>>;

// Writes the file with the writer's options (shell words) and returns its
// sections.
inline Sections WritePC6File(const std::string& path, const std::string& args)
{
    const std::string command = testpython::Command() + " '" + std::string(QUORIX_SOURCE_DIR) +
                                "/tests/drivers/instruments/pc6_writer.py' '" + path + "' " + args;
    Sections sections;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return sections;
    }
    std::string output;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    EXPECT_EQ(::pclose(pipe), 0) << command;
    std::istringstream lines(output);
    std::string name;
    long nStart = 0;
    long nEnd = 0;
    while (lines >> name >> nStart >> nEnd)
        sections[name] = {nStart, nEnd};
    return sections;
}

// Checks record i of the writer's series with nChannels channels, whose
// record 0 has the time nFirstTime.
inline void ExpectSeriesRecord(const BYTE* pRecord, long nIndex, int nChannels, DWORD nFirstTime)
{
    ASSERT_NE(pRecord, nullptr) << "record " << nIndex;
    EXPECT_EQ(pRecord[0], 'D') << "record " << nIndex;
    EXPECT_EQ(CPC6File::GetLoggedTime(pRecord), nFirstTime + nIndex * kSeriesStep) << "record " << nIndex;
    for (int c = 0; c < nChannels; ++c)
        EXPECT_EQ(CPC6File::GetLoggedValue(pRecord, c), SeriesValue(nIndex, c)) << "record " << nIndex;
}

} // namespace pc6test
