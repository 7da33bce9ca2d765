#pragma once
// Support for the tests that program a logger through a logger-family
// source: the simulated logger of tests/sim/prog_sim.py on a pseudo-terminal
// reached as a COM port, a source whose channel leads to it, a status window
// that keeps its second line, and the commands the logger saw.

#include "KorvaneParmSrcTestSupport.h"

#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace loggerprogtest {

// Records line 2 of the status window.
class CStatusLines : public CTestProgress {
public:
    void SetMsg(int nLine, LPCTSTR text) override
    {
        if (nLine == 2)
            lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

// The application settings, registered for the lifetime of the fixture's
// members declared after it.
struct CRegisteredSettings {
    CRegisteredSettings() { SetSettingsServices(&settings); }
    ~CRegisteredSettings() { SetSettingsServices(nullptr); }
    CSettingsSet settings;
};

class LoggerProgramTest : public ::testing::Test {
protected:
    static constexpr int kComNumber = 72;

    ~LoggerProgramTest() override { m_src.closeCommChannel(); }

    // Starts the logger with the simulator's arguments (one logger at
    // address 1 unless a --device is given) and opens the source's channel.
    void Open(std::vector<std::string> args = {})
    {
        ASSERT_TRUE(StartProgSim(m_sim, m_port, kComNumber, std::move(args)));
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        m_src.CopyPortInfo(info);
        m_src.SetStatusWnd(&m_status);
        ASSERT_TRUE(m_src.openCommChannel());
    }

    // A fresh logger for the next case of a table.
    void Reopen(std::vector<std::string> args = {})
    {
        m_src.closeCommChannel();
        m_sim.Stop();
        m_port.reset();
        m_shell.diag.clear();
        m_shell.boxes.clear();
        Open(std::move(args));
    }

    std::vector<std::string> Ops(int nCmd) const { return OrraOps(m_sim, nCmd); }
    size_t Count(int nCmd) const { return Ops(nCmd).size(); }

    // The commands among these, in the order the logger saw them.
    std::vector<int> CommandsOf(const std::vector<int>& commands) const
    {
        std::vector<int> seen;
        for (const std::string& line : m_sim.Events()) {
            int nCmd = 0;
            if (std::sscanf(line.c_str(), "OP %d", &nCmd) != 1)
                continue;
            for (int wanted : commands) {
                if (nCmd == wanted)
                    seen.push_back(nCmd);
            }
        }
        return seen;
    }

    CKorvaneTestShell m_shell;
    CTestOrraSettings m_settings;
    CRegisteredSettings m_appSettings;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CStatusLines m_status;
    korvanesrctest::CTestKorvaneSource m_src;
};

} // namespace loggerprogtest
