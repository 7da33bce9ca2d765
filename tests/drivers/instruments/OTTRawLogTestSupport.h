#pragma once
// What the Pluvio and LogoSens tests share: raw log files built record by
// record, a parameter library with the Pluvio's precipitation group, and
// the stand-alone fixture's shell, settings, storage and acquisition
// status.

#include "tests/drivers/korvane/StandaloneTestSupport.h"
#include "tests/drivers/base/SampleLogTestSupport.h"
#include "tests/support/SystemPython.h"

#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTParmSrc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ottrawtest {

// A raw log file as the channel upload writes it.
class CRawLogBuilder {
public:
    CRawLogBuilder& Record(const std::string& record)
    {
        EXPECT_EQ(record.size(), 12U) << record;
        bytes += record;
        return *this;
    }
    // A K60 record and its data bytes.
    CRawLogBuilder& Block(const std::vector<int>& data)
    {
        char head[16];
        std::snprintf(head, sizeof(head), "K6010    %3d", static_cast<int>(data.size()));
        bytes += head;
        for (int b : data)
            bytes += static_cast<char>(b);
        return *this;
    }
    CRawLogBuilder& Text(const std::string& text)
    {
        bytes += text;
        return *this;
    }
    void Write(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    std::string bytes;
};

// The K10 record of the seven format digits: seconds, error codes, data
// format, (unused), leading byte, time stamp, unsigned.
inline std::string K10(const std::string& sevenDigits)
{
    return "K10" + sevenDigits.substr(0, 6) + " " + sevenDigits.substr(6, 1) + " ";
}

// Local midnight of the day as Python's zoneinfo reads it in the zone.
inline std::vector<long> ZoneinfoMidnights(const std::string& zone, const std::vector<std::array<int, 3>>& days)
{
    std::string script = "import sys,datetime,zoneinfo\nz=zoneinfo.ZoneInfo(sys.argv[1])\n"
                         "for a in sys.argv[2:]:\n"
                         "    y,m,d=map(int,a.split(chr(45)))\n"
                         "    print(int(datetime.datetime(y,m,d,tzinfo=z).timestamp()))\n";
    std::string command = testpython::Command() + " -c '" + script + "' '" + zone + "'";
    for (const auto& day : days)
        command += " " + std::to_string(day[0]) + "-" + std::to_string(day[1]) + "-" + std::to_string(day[2]);
    int status = 0;
    std::istringstream output(samplelogtest::RunCommand(command, status));
    EXPECT_EQ(status, 0) << command;
    std::vector<long> times;
    for (long t = 0; output >> t;)
        times.push_back(t);
    return times;
}

// Groups 0 to 1107, some with three units, wide ranges everywhere.
inline std::vector<TestGroup> OTTGroups()
{
    std::vector<TestGroup> groups = standalonetest::StandaloneGroups();
    for (TestGroup& group : groups) {
        for (TestUnit& unit : group.units) {
            unit.min = -1e9;
            unit.max = 1e9;
        }
    }
    // Groups whose values the Pluvio and ASOS Pluvio report in units 1 or 2.
    for (int g : {0x2E, 0x61, 0x62, 0x81}) {
        TestGroup& group = groups[static_cast<size_t>(g)];
        group.units.clear();
        for (int u = 0; u < 3; ++u)
            group.units.push_back({"r" + std::to_string(u), "r" + std::to_string(u), 2, 0, 0, 1, 0, 1, -1e9, 1e9});
    }
    return groups;
}

class OTTRawLogTest : public standalonetest::StandaloneTest {
protected:
    OTTRawLogTest()
    {
        WriteLibrary(home, OTTGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        rawPath = (std::filesystem::path(home.Path()) / "raw.bin").string();
    }

    // Gives the source the NIDs as its device list and builds its
    // parameters from all of them.
    static void BuildParms(COTTParmSrc& source, const std::vector<DWORD>& nids)
    {
        CDWordArray list;
        for (DWORD nid : nids)
            list.Add(nid);
        source.GetParmMap().SetDeviceNIDs(list);
        EXPECT_TRUE(source.buildDeviceParmList(list, 4));
    }

    std::string rawPath;
};

} // namespace ottrawtest
