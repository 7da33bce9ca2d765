#pragma once
// Support for the tests of the sources of sensors on a Pelk 7400 logger's
// analog inputs (generic 4-20 mA, millivolt, multi-channel 4-20 mA): a
// parameter library with level and turbidity groups, a source whose
// channels a test lays out, raw log records built by the test, and a
// fixture that starts tests/sim/analog_sim.py on a pseudo-terminal mapped
// as the source's COM port.

#include "tests/drivers/base/ParmSrcTestSupport.h"
#include "PelkSourceTestSupport.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/ProgramPaths.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace analogtest {

// Groups of the test library: those of SampleGroups, then one-unit groups
// up to the generic sensor's group, among them level (16) and turbidity
// (28).
constexpr int kLevelGroup = 16;
constexpr int kTurbidityGroup = 28;
constexpr int kGenericGroup = 127;
// Temperature in C and F, the same as the other logger tests'.
using pelksrctest::kTempC;
using pelksrctest::kTempF;
const DWORD kLevel = MakeParmNID(kLevelGroup, 0);
const DWORD kTurbidity = MakeParmNID(kTurbidityGroup, 0);
const DWORD kGeneric = MakeParmNID(kGenericGroup, 0);
// A plain one-unit group for sources of many parameters.
using parmsrctest::kVolt;

inline std::vector<TestGroup> AnalogGroups()
{
    std::vector<TestGroup> groups = SampleGroups();
    while (static_cast<int>(groups.size()) <= kGenericGroup) {
        const std::string name = "Group" + std::to_string(groups.size());
        TestGroup group{name, name, 0x0, 3, {}};
        group.units.push_back({"u", "u", 2, 5, 0, 1, 0, 1, -1e9, 1e9});
        groups.push_back(group);
    }
    return groups;
}

inline float ValueOfBits(DWORD bits)
{
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A source of the class whose channels and flat lists a test lays out.
template <class TSource>
class CTestAnalogSource : public TSource {
public:
    CKorvaneConfig& Config() { return *this->GetKorvaneConfig(); }

    // Appends a channel on the channel-table index with one NID.
    C420maConfig& AddChannel(DWORD nid, int nChannel, int nType = C420maConfig::Type420ma)
    {
        auto* pChannel = new C420maConfig;
        pChannel->m_nType = nType;
        pChannel->m_nChannel = nChannel;
        pChannel->m_ParmNIDs.RemoveAll();
        pChannel->m_ParmNIDs.Add(nid);
        Config().m_Channels.Add(pChannel);
        return *pChannel;
    }

    // One parameter per channel, each asked for in its own unit.
    void BuildParms()
    {
        CDWordArray nids;
        Config().m_Channels.GetParmNIDList(nids);
        this->m_DevNIDs.Copy(nids);
        ASSERT_TRUE(this->buildDeviceParmList(nids, 8));
        for (int i = 0; i < this->m_ParmRefs.GetSize(); ++i)
            this->m_ParmRefs.GetAt(i)->SetUnitID(1);
        this->createLogQueues(nids.GetSize(), 8);
    }

    void SetUnitID(int nParm, int nUnitID) { this->m_ParmRefs.GetAt(nParm)->SetUnitID(nUnitID); }
    double Current(int nParm) { return this->GetParmData(nParm)->GetLastRec().GetValue(); }
};

// Answers value requests from a list, the factory button included.
class CAnalogValueInput : public pelksrctest::CScriptedValueInput {
public:
    EValueAnswer AskValueOrFactory(const CValueRequest& request, double& value) override
    {
        asked.push_back(request);
        if (factory)
            return EValueAnswer::FactoryCal;
        return AskValueScripted(value);
    }
    EValueAnswer AskValueScripted(double& value)
    {
        if (cancel)
            return EValueAnswer::Cancel;
        value = answer;
        return EValueAnswer::Value;
    }

    bool factory = false;
};

// A raw log record of kind 0: the logger time, then each value as the
// little-endian bytes of its width.
struct RawRecord {
    int32_t loggerTime;
    std::vector<uint32_t> values;
};

// Writes records of 4-byte values (the width the value table gives the
// test library's NIDs) to the file.
inline void WriteLogFile(const std::string& path, const std::vector<RawRecord>& records)
{
    std::ofstream out(path, std::ios::binary);
    for (const RawRecord& record : records) {
        out.write(reinterpret_cast<const char*>(&record.loggerTime), 4);
        for (uint32_t value : record.values)
            out.write(reinterpret_cast<const char*>(&value), 4);
    }
}

inline uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Seconds of broken-down fields read as UTC: the logger's clock.
inline int32_t LoggerSeconds(int year, int month, int day, int hour, int minute, int second = 0)
{
    struct tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return static_cast<int32_t>(timegm(&fields));
}

class AnalogSourceTest : public ::testing::Test {
protected:
    static constexpr int kComNumber = 63;

    AnalogSourceTest()
    {
        WriteLibrary(home, AnalogGroups(), 6);
        parmDB.Load();
        std::filesystem::create_directories(home.Path() + "~tmp");
    }

    // Starts the simulated 7400 logger with these device fields and makes
    // its pseudo-terminal the source's port, with a direct hop.
    void StartLogger(CBaseParmSrc& src, const std::string& fields, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"--device", "addr=1,model=7400," + fields};
        args.insert(args.end(), extra.begin(), extra.end());
        sim.Stop();
        port.reset(); // the mapping of the previous simulator goes first
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/analog_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        src.CopyPortInfo(info);
        src.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    }

    // The argument texts of the events that start with the prefix.
    std::vector<std::string> Events(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& line : sim.Events()) {
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(prefix.size()));
        }
        return found;
    }
    std::vector<std::string> Logger(int nCmd) const { return Events("LOGGER " + std::to_string(nCmd) + " "); }
    // The argument texts of prog_sim.py's "OP <cmd> <hex>" events (empty for
    // a command without arguments).
    std::vector<std::string> Ops(int nCmd) const
    {
        const std::string name = "OP " + std::to_string(nCmd);
        std::vector<std::string> found;
        for (const std::string& line : sim.Events()) {
            if (line == name || line.rfind(name + " ", 0) == 0)
                found.push_back(line.size() > name.size() ? line.substr(name.size() + 1) : std::string());
        }
        return found;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    pelksrctest::CRegisteredAppSettings settings;
    CTestParmAlarmFactory alarms;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

} // namespace analogtest
