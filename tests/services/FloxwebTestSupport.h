#pragma once
// What the web data service tests share: a shell that records the
// diagnostic output, settings registered for the client, and the loopback
// simulator of the service (tests/sim/floxweb_sim.py) with its event log.

#include "tests/core/CoreTestShell.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace floxwebtest {

inline std::string SimScript(const char* name)
{
    return std::string(QUORIX_SOURCE_DIR) + "/tests/sim/" + name;
}

// One simulated service on loopback; "http://127.0.0.1:<port>" reaches it.
class FloxwebSim {
public:
    bool Start(const std::vector<std::string>& args = {})
    {
        std::string error;
        const bool started = m_process.Start(SimScript("floxweb_sim.py"), args, error);
        EXPECT_TRUE(started) << error;
        return started;
    }
    void Stop() { m_process.Stop(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_process.TcpPort()); }
    int Port() const { return m_process.TcpPort(); }
    std::vector<std::string> Events() const { return m_process.Events(); }
    bool HasEvent(const std::string& text) const { return m_process.HasEvent(text); }
    int CountEvents(const std::string& text) const { return m_process.CountEvents(text); }
    bool WaitEvent(const std::string& text, int timeoutMs = 10000) const
    {
        return m_process.WaitEvent(text, timeoutMs);
    }
    // Every event line, for a failure message.
    std::string Log() const
    {
        std::string all;
        for (const std::string& line : Events())
            all += line + "\n";
        return all;
    }

private:
    CSimProcess m_process;
};

// Settings with both service URLs empty, verbose client lines on and a
// short receive time-out, registered for the test's lifetime.
class FloxwebClientFixture : public ::testing::Test {
protected:
    FloxwebClientFixture()
    {
        CAppProfile& profile = Profile();
        profile.m_strFloxwebLIVEURL = "";
        profile.m_strReplicateURL = "";
        profile.m_bFloxwebLIVELogDiagnostic = TRUE;
        profile.m_lWinINetRxTimeout = 5000;
        SetSettingsServices(&settings);
    }
    ~FloxwebClientFixture() override { SetSettingsServices(nullptr); }

    CAppProfile& Profile() { return settings.GetAppProfile(); }

    CCoreTestShell shell;
    CSettingsSet settings;
};

} // namespace floxwebtest
