#pragma once
// The OTT sources against the simulated instrument of tests/sim/ott_sim.py
// on a COM port that the source opens itself, with short link timings and
// the fixture the simulator reads again whenever the test rewrites it.

#include "OTTRawLogTestSupport.h"
#include "PolledSourceTestSupport.h"

#include "drivers/instruments/ott/COTTParmSrc.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ottsimtest {

constexpr int kOTTSourceCom = 64;

class OTTSimSourceTest : public ottrawtest::OTTRawLogTest {
protected:
    // The program's temporary folder holds the raw log files.
    // The link waits its pause after every command and ten receive units of
    // quiet line before some: shortened so that a test's exchanges do not
    // spend their time in those waits.
    OTTSimSourceTest() : fixture(home.Path() + "ott.json")
    {
        std::filesystem::create_directories(home.Path() + "~tmp");
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = timingSettings.timing.GetRecord(d, t);
                pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 20);
                pRecord->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 100);
            }
        }
    }

    void WriteFixture(const std::string& json) const { std::ofstream(fixture, std::ios::trunc) << json; }

    // Starts the instrument with the fixture and points the source's port
    // at it.
    void StartOtt(COTTParmSrc& source, const std::string& json, const std::vector<std::string>& args = {})
    {
        WriteFixture(json);
        com.reset();
        sim = std::make_unique<CSimProcess>();
        std::vector<std::string> all{"--fixture", fixture};
        all.insert(all.end(), args.begin(), args.end());
        std::string error;
        ASSERT_TRUE(sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ott_sim.py", all, error)) << error;
        com = std::make_unique<CScopedComPort>(kOTTSourceCom, sim->PtyPath());
        CCommPortInfo info;
        info.SetDefaultsOTT(kOTTSourceCom - 1);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
    }

    int Commands(const std::string& prefix) const
    {
        return static_cast<int>(sim->EventsAfter("CMD " + prefix).size());
    }

    // Makes the context store into the test's storage.
    void StoreInto(CInterogateDevContext& context)
    {
        context.m_nFlags = CInterogateDevContext::kLogRequested;
        context.m_bManual = 1;
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/ott.qpr";
    }

    polledtest::CPolledTimingSettings timingSettings;
    std::string fixture;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> com;
};

} // namespace ottsimtest
