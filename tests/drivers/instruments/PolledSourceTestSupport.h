#pragma once
// What the tests of the polled instrument sources (Hydrolab, In-Situ, tide
// gauge) share: the stand-alone sensors' fixture (shell, settings, storage)
// with a parameter library of the groups and units these instruments
// report in, link settings with short time-outs, and the device simulator
// of tests/sim/polled_sim.py on a COM port that the source opens itself.

#include "tests/drivers/korvane/StandaloneTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "comm/CCommTimingTable.h"
#include "comm/KorvaneSettings.h"
#include "drivers/base/CBaseParmSrc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace polledtest {

constexpr int kPolledSourceCom = 62;

// A parameter library id: group in the high word, unit in the low one.
constexpr DWORD NID(DWORD dwGroup, DWORD dwUnit = 0)
{
    return (dwGroup << 16) | dwUnit;
}

// Groups 0 to 1107 with unit 0; groups 4, 18, 41 and 60 have five units,
// unit 1 of group 18 reading twice unit 0.
inline std::vector<TestGroup> PolledGroups()
{
    std::vector<TestGroup> groups = standalonetest::StandaloneGroups();
    for (int g : {4, 18, 41, 60}) {
        TestGroup& group = groups[static_cast<size_t>(g)];
        group.units.clear();
        group.units.push_back({"u0", "u0", 2, 0, 0, 1, 0, 1, -1e9, 1e9});
        group.units.push_back({"u1", "u1", 2, 0, 0, 0.5, 0, 2, -1e9, 1e9});
        for (int u = 2; u < 5; ++u)
            group.units.push_back({"u" + std::to_string(u), "u" + std::to_string(u), 2, 0, 0, 1, 0, 1, -1e9, 1e9});
    }
    return groups;
}

// The built-in timing table with short waits, so that a silent device
// gives up soon.
class CPolledTimingSettings : public CKorvaneSettings {
public:
    CPolledTimingSettings()
    {
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = timing.GetRecord(d, t);
                pRecord->SetValue(CCommTiming::RETRY_PAUSE, 50);
                pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 400);
                pRecord->SetValue(5, 500);
            }
        }
        SetKorvaneSettings(this);
    }
    ~CPolledTimingSettings() override { SetKorvaneSettings(nullptr); }
    CCommTiming GetTimingRecord(int nDevice, int nConnType) override
    {
        return *timing.GetRecord(nDevice, nConnType);
    }

    CCommTimingTable timing;
};

class PolledSourceTest : public standalonetest::StandaloneTest {
protected:
    PolledSourceTest()
    {
        WriteLibrary(home, PolledGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
    }

    // Starts the simulated device and points the source's port at it.
    void StartDevice(CBaseParmSrc& source, const std::vector<std::string>& args)
    {
        // The old port's scope restores the variable as it found it: it ends
        // before the new one begins.
        com.reset();
        device = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(device->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/polled_sim.py", args, error)) << error;
        com = std::make_unique<CScopedComPort>(kPolledSourceCom, device->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsDataSrc(kPolledSourceCom - 1);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
    }

    // The values stored for parameter nParm, in order.
    std::vector<double> StoredValues(int nParm) const
    {
        std::vector<double> values;
        for (const auto& sample : storage.stored) {
            if (sample.parmIndex == nParm)
                values.push_back(sample.value);
        }
        return values;
    }

    // Builds the source's parameters from the chosen NIDs.
    static BOOL Choose(CBaseParmSrc& source, const std::vector<DWORD>& chosen)
    {
        CDWordArray nids;
        for (DWORD nid : chosen)
            nids.Add(nid);
        return source.buildDeviceParmList(nids, 8);
    }

    CPolledTimingSettings timing;
    std::unique_ptr<CSimProcess> device;
    std::unique_ptr<CScopedComPort> com;
};

} // namespace polledtest
