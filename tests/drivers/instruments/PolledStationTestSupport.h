#pragma once
// Support for the tests of sources read over a real link from an instrument
// of tests/sim/polled_sim.py on a pseudo-terminal: the logger-protocol
// settings (the built-in timing table, which the test may change), the
// debug switch on, alarms, settings, a parameter library of numbered
// one-unit groups, a storage that keeps what is appended, and the
// application's acquisition status.

#include "tests/comm/KorvaneTestRig.h"
#include "tests/drivers/base/ParmSrcTestSupport.h"
#include "tests/drivers/base/TestAcqStatus.h"
#include "tests/drivers/base/TestParmAlarms.h"
#include "tests/model/ParmTestSupport.h"

#include "drivers/base/CBaseParmSrc.h"

#include "comm/CCommPortInfo.h"
#include "model/CCreateDevContext.h"
#include "model/CParmDB.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace polledsourcetest {

// The library's groups 0 to 1107, each with one unit, and temperature (3)
// in C and F.
inline std::vector<TestGroup> PolledGroups()
{
    std::vector<TestGroup> groups;
    for (int g = 0; g < 1108; ++g) {
        TestGroup group{"G" + std::to_string(g), "G" + std::to_string(g), 0x0, 0, {}};
        group.units.push_back({"u", "u", 2, 0, 0, 1, 0, 1, -1e7, 1e7});
        groups.push_back(group);
    }
    TestGroup& temperature = groups[3];
    temperature.attrib = 0x1;
    temperature.units = {{"C", "C", 2, 0, 0, 1, 0, 1, -40, 60}, {"F", "F", 1, 1, -32.0 * 5 / 9, 5.0 / 9, 32, 1.8, -40, 140}};
    return groups;
}

class PolledSourceTest : public ::testing::Test {
protected:
    static constexpr int kComNumber = 61;
    // The longest wait for something that must come.
    static constexpr int kEventWaitMs = 20000;

    PolledSourceTest()
    {
        shell.logDiagnosticData = TRUE;
        shell.debugObj.SetEnabled(1);
        // The built-in table as the program ships it, not the shortened one.
        shell.timing.SetBuiltInDefaults();
        WriteLibrary(home, PolledGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
    }

    // Starts the simulated instrument and gives the source its port.
    void StartDevice(const std::string& device, std::vector<std::string> args, CBaseParmSrc& source)
    {
        args.insert(args.begin(), {"--device", device});
        // The mapping of the port before goes first: it puts back what it
        // found when it came.
        port.reset();
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/polled_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kComNumber, sim->PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
    }

    // The timing record every connection type of the device index gets.
    void SetTiming(int nDevice, const std::vector<int>& values)
    {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
            for (size_t i = 0; i < values.size(); ++i)
                shell.timing.GetRecord(nDevice, t)->SetValue(static_cast<int>(i), values[i]);
    }

    // Makes the context log into the storage at the time.
    void LogInto(CInterogateDevContext& context, long nTime)
    {
        context.m_nFlags = CInterogateDevContext::kLogRequested;
        context.m_SampleTime = CTime(nTime);
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/polled.qpr";
    }

    int CountDiag(const std::string& text) const
    {
        int count = 0;
        for (size_t at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++count;
        return count;
    }

    CKorvaneTestShell shell;
    CSettingsSet settings;
    struct SettingsRegistration {
        explicit SettingsRegistration(CSettingsSet& set) { SetSettingsServices(&set); }
        ~SettingsRegistration() { SetSettingsServices(nullptr); }
    } settingsRegistration{settings};
    CTestParmAlarmFactory alarms;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CTestAcqStatus acqStatus;
    // Sources made after it carry the Modbus settings their record holds.
    parmsrctest::CRegisteredModbusOutput modbusOutput;
    parmsrctest::CTestSampleStorage storage;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> port;
};

} // namespace polledsourcetest
