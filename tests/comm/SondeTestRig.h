#pragma once
// A sonde link of type TLink on the pseudo-terminal of the scripted sonde
// (tests/sim/sonde6000_sim.py), with a scratch folder whose "theirs" side
// holds the file the sonde sends and whose "ours" side receives it.

#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "comm/OrraSettings.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/XferTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The unattended file of most listings: 1 March 2024 08:00 to 5 March 2024
// 16:30, every 15 minutes; a discrete file listed after it.
inline const std::string kSondeLogRow = "1|03/01/24|08:00|03/05/24|16:30|15|SITE.DAT";
inline const std::string kSondeGrabRow = "2|03/06/24|09:00|03/06/24|09:10|0|GRAB.DAT";

template <class TLink>
class CSondeTestRig : public ::testing::Test {
protected:
    // nComNumber: the COM port the test maps to the sonde's terminal;
    // timing: pairs of timing index and value, short enough that refusals
    // come quickly.
    CSondeTestRig(int nComNumber, std::vector<int> timing) : m_nComNumber(nComNumber), m_timing(std::move(timing)) {}

    void Open(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--upload-file", m_theirs + "/sonde.dat"});
        std::string error;
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/sonde6000_sim.py", args, error))
            << error;
        // The old scope restores the variable as it found it: it must end
        // before the new one begins.
        m_port.reset();
        m_port = std::make_unique<CScopedComPort>(m_nComNumber, m_sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(m_nComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(&m_sonde, &m_chain, info, nullptr));
        m_sonde.SetCommTiming(m_timing.data(), static_cast<int>(m_timing.size()));
        GetOrraSettings().SetAcquireResult(-1);
    }

    void Reopen(std::vector<std::string> args)
    {
        m_sonde.Close();
        m_sim.Stop();
        Open(std::move(args));
    }

    int AcquireResult() { return GetOrraSettings().GetAcquireResult(); }

    const int m_nComNumber;
    const std::vector<int> m_timing;
    CKorvaneTestShell m_shell;
    xfertest::CScratchFolder m_folder;
    std::string m_ours = m_folder.Sub("ours");
    std::string m_theirs = m_folder.Sub("theirs");
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain; // outlives the link that refers to it
    TLink m_sonde;
};
