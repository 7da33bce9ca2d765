#pragma once
// What the ISCO source tests share: a parameter library with the groups an
// ISCO instrument reports in, partition status records and data blocks
// built byte by byte, raw upload files, and the stand-alone fixture's
// shell, settings and storage.

#include "tests/drivers/base/SampleLogTestSupport.h"
#include "tests/drivers/korvane/StandaloneTestSupport.h"

#include "drivers/instruments/isco/CISCO6700ParmSrc.h"
#include "model/CISCOConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace iscotest {

constexpr long kISCOEpoch = 220924800L;
// 2024-06-15 00:00 UTC in ISCO minutes.
constexpr DWORD kJune15Minutes = (1718409600UL - kISCOEpoch) / 60;
constexpr double kFeetPerMetre = 3.2808399;

// The groups of the stand-alone library, with the units the instrument's
// NIDs name: levels in metres and feet, velocity and rain in four units,
// conductivity in two.
inline std::vector<TestGroup> ISCOGroups()
{
    std::vector<TestGroup> groups = standalonetest::StandaloneGroups();
    for (TestGroup& group : groups) {
        for (TestUnit& unit : group.units) {
            unit.min = -1e9;
            unit.max = 1e9;
        }
    }
    for (int g : {0x3C, 0x7C}) {
        TestGroup& level = groups[static_cast<size_t>(g)];
        level.attrib = 0x1;
        level.units.clear();
        level.units.push_back({"m", "m", 4, 0, 0, 1, 0, 1, -1e9, 1e9});
        level.units.push_back({"ft", "ft", 4, 0, 0, 1 / kFeetPerMetre, 0, kFeetPerMetre, -1e9, 1e9});
    }
    for (int g : {0x05, 0x2D, 0x3E}) {
        TestGroup& group = groups[static_cast<size_t>(g)];
        group.units.clear();
        for (int u = 0; u < 4; ++u)
            group.units.push_back({"u" + std::to_string(u), "u" + std::to_string(u), 3, 0, 0, 1, 0, 1, -1e9, 1e9});
    }
    return groups;
}

// One partition's 56-byte status record.
struct PartitionLayout {
    std::string name;
    int logType = 0;
    int width = 2;
    DWORD intervalMinutes = 15;
    int lastBlock = 0;
    int fill = 127;
    DWORD created = kJune15Minutes;
};

inline void PutLE(BYTE* p, DWORD value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        p[i] = static_cast<BYTE>(value >> (8 * i));
}

inline std::array<BYTE, 56> StatusRecord(const PartitionLayout& layout, int nNumber)
{
    std::array<BYTE, 56> status{};
    status[0] = static_cast<BYTE>(nNumber);
    status[1] = static_cast<BYTE>(layout.logType);
    PutLE(&status[2], static_cast<DWORD>(layout.width), 2);
    PutLE(&status[4], layout.intervalMinutes, 4);
    PutLE(&status[8], 100, 2);
    PutLE(&status[10], static_cast<DWORD>(layout.lastBlock), 2);
    status[22] = static_cast<BYTE>(layout.fill);
    std::string name = layout.name;
    name.resize(10, ' ');
    std::memcpy(&status[24], name.data(), 10);
    PutLE(&status[36], layout.created, 4);
    return status;
}

// A periodic block: its start time and samples of the width from byte 8.
inline std::array<BYTE, 132> PeriodicBlock(DWORD startMinutes, const std::vector<DWORD>& samples, int nWidth)
{
    std::array<BYTE, 132> block{};
    PutLE(&block[4], startMinutes, 4);
    size_t at = 8;
    for (DWORD sample : samples) {
        if (at + static_cast<size_t>(nWidth) > block.size())
            break;
        PutLE(&block[at], sample, nWidth);
        at += static_cast<size_t>(nWidth);
    }
    return block;
}

// An event block: records of 24-bit minutes after creation and a value.
inline std::array<BYTE, 132> EventBlock(const std::vector<std::pair<DWORD, BYTE>>& events)
{
    std::array<BYTE, 132> block{};
    size_t at = 4;
    for (const auto& event : events) {
        PutLE(&block[at], event.first, 3);
        block[at + 3] = event.second;
        at += 4;
    }
    return block;
}

inline void WriteRawFile(const std::string& path, const std::array<BYTE, 56>& status,
                         const std::vector<std::array<BYTE, 132>>& blocks)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(status.data()), 56);
    for (const auto& block : blocks)
        out.write(reinterpret_cast<const char*>(block.data()), 132);
}

class ISCOTest : public standalonetest::StandaloneTest {
protected:
    ISCOTest()
    {
        WriteLibrary(home, ISCOGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        settings.GetAppProfile().m_bISCOUTCAdj = FALSE;
        rawPath = (std::filesystem::path(home.Path()) / "isco.raw").string();
    }

    // The configuration's partitions as given, and the source's parameters
    // built from the NIDs, all chosen.
    static void SetUp(CISCO6700ParmSrc& source, const std::vector<PartitionLayout>& layouts,
                      const std::vector<DWORD>& nids)
    {
        CISCOConfig& config = source.GetConfig();
        config.m_Partitions.DeleteAll();
        for (size_t i = 0; i < layouts.size(); ++i) {
            auto* pPartition = new CISCOPartition;
            pPartition->m_Status = StatusRecord(layouts[i], static_cast<int>(i));
            config.m_Partitions.Add(pPartition);
        }
        config.m_byPartitionCount = static_cast<BYTE>(layouts.size());
        CDWordArray list;
        for (DWORD nid : nids)
            list.Add(nid);
        source.GetParmMap().SetDeviceNIDs(list);
        EXPECT_TRUE(source.buildDeviceParmList(list, 4));
        source.createLogQueues(static_cast<int>(nids.size()), 8);
    }

    std::string rawPath;
};

} // namespace iscotest
