#pragma once
// The smart-sensor and log-polling tests' rig: the simulator of
// tests/sim/orra_sim.py on a pseudo-terminal reached as a COM port, a
// CCommOrra opened on it, and settings of their own; and the start of the
// simulated logger of tests/sim/prog_sim.py and the requests either logged.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CommChain.h"
#include "comm/OrraSettings.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class CTestOrraSettings : public COrraSettings {
public:
    CTestOrraSettings() { SetOrraSettings(this); }
    ~CTestOrraSettings() override { SetOrraSettings(nullptr); }
    BOOL IsPelkUploadAlwaysSendTime() override { return alwaysSendTime; }
    BOOL IsCalculateWaveInPelk() override { return calculateWave; }
    BOOL IsAlwaysProgSinglePelkRec() override { return alwaysProgSingle; }
    int GetSlavePelkMeasMode() override { return slaveMeasMode; }
    BOOL alwaysSendTime = TRUE;
    BOOL calculateWave = FALSE;
    BOOL alwaysProgSingle = FALSE;
    int slaveMeasMode = 0;
};

// The argument bytes, as hex, of every request of one command, in the order
// the simulator logged them as "OP <cmd> <hex args>" lines.
inline std::vector<std::string> OrraOps(const CSimProcess& sim, int nCmd)
{
    std::vector<std::string> found;
    const std::string prefix = "OP " + std::to_string(nCmd) + " ";
    for (const std::string& line : sim.Events()) {
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line.substr(prefix.size()));
    }
    return found;
}

// Starts the simulated logger of tests/sim/prog_sim.py, answering after 1 ms,
// with one logger at address 1 unless the arguments name a --device, and
// reaches its pseudo-terminal as COM comNumber.
inline ::testing::AssertionResult StartProgSim(CSimProcess& sim, std::unique_ptr<CScopedComPort>& port,
                                               int comNumber, std::vector<std::string> args = {})
{
    args.insert(args.begin(), {"--latency", "1"});
    bool hasDevice = false;
    for (const std::string& arg : args)
        hasDevice = hasDevice || arg == "--device";
    if (!hasDevice)
        args.insert(args.end(), {"--device", "addr=1"});
    std::string error;
    if (!sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py", args, error))
        return ::testing::AssertionFailure() << error;
    port = std::make_unique<CScopedComPort>(comNumber, sim.PtyPath());
    return ::testing::AssertionSuccess();
}

class COrraTest : public ::testing::Test {
protected:
    static constexpr int ComNumber = 58;

    static std::string Script() { return std::string(QUORIX_SOURCE_DIR) + "/tests/sim/orra_sim.py"; }

    void Open(const std::vector<std::string>& simArgs)
    {
        std::string error;
        ASSERT_TRUE(m_sim.Start(Script(), simArgs, error)) << error;
        m_port = std::make_unique<CScopedComPort>(ComNumber, m_sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(ComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
    }

    // Closes the link and stops the simulator, so that Open can start anew.
    void Restart()
    {
        while (m_comm.IsOpen() && m_comm.Close() != 0) {
        }
        m_port.reset();
        m_sim.Stop();
    }

    std::string TempPath(const std::string& name)
    {
        if (m_folder.empty()) {
            char pattern[] = "/tmp/orra-test-XXXXXX";
            m_folder = mkdtemp(pattern);
        }
        return m_folder + "/" + name;
    }

    void TearDown() override
    {
        if (!m_folder.empty())
            std::system(("rm -rf '" + m_folder + "'").c_str());
    }

    static std::vector<unsigned char> ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::string> Ops(int nCmd) const { return OrraOps(m_sim, nCmd); }

    CKorvaneTestShell m_shell;
    CTestOrraSettings m_settings;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
    std::string m_folder;
};

inline float FloatOf(DWORD bits)
{
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
