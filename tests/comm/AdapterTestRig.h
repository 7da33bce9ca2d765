#pragma once
// What the adapter-operation tests share: a libmodbus slave (the adapter or
// node) on one end of a pty pair, and the communication object either on
// the other end (the computer's own port, a direct first hop) or on the
// simulated logger of tests/sim/prog_sim.py, whose RS-485 port 7 leads to
// the slave.

#include "comm/CAx485Modbus.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/sim/ModbusSlaveProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class CAdapterRig : public ::testing::Test {
public:
    static constexpr int ComNumber = 64;
    static constexpr int Slave = 17;
    static constexpr int LoggerAddress = 1;

protected:
    // The two registers of a float, high word first, as slave arguments.
    static std::vector<std::string> FloatWords(float value)
    {
        DWORD bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return {Hex(static_cast<WORD>(bits >> 16)), Hex(static_cast<WORD>(bits))};
    }

    static std::string Hex(WORD value)
    {
        char text[8];
        std::snprintf(text, sizeof text, "0x%04X", value);
        return text;
    }

    void StartSlave(const std::vector<std::string>& registers, const std::vector<std::string>& options = {})
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        std::vector<std::string> args{m_pair.EndB(), std::to_string(Slave), "19200"};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), registers.begin(), registers.end());
        ASSERT_TRUE(m_slave.Start(args, error)) << error;
    }

    void OpenLink(const std::string& path, int nFirstHop)
    {
        m_port = std::make_unique<CScopedComPort>(ComNumber, path);
        CCommPortInfo info;
        info.SetPortIndex(ComNumber - 1);
        info.SetBaudRate(19200);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
        // The link was opened as a direct one; the operations only look at
        // the type of the chain's first hop.
        if (m_chain.GetConnectionCount() == 0)
            m_chain.AddConnection(new CCommConnection(nFirstHop));
        else
            m_chain.GetConnection(0)->SetTypeId(nFirstHop);
    }

    void OpenDirect() { OpenLink(m_pair.EndA(), CONN_DIRECT); }

    void StartLogger(std::vector<std::string> extra = {})
    {
        std::string error;
        std::vector<std::string> args{"--latency", "1", "--device", "addr=1", "--rs485", m_pair.EndA()};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py", args, error)) << error;
        OpenLink(m_sim.PtyPath(), CONN_RADIO);
    }

    // A register access object of the test's own on the direct link, to look
    // at what an operation left in the slave.
    CAx485Modbus DirectRegisters()
    {
        CAx485Modbus reg;
        reg.SetPassThru(FALSE);
        reg.SetLink(&m_comm, LoggerAddress, Slave);
        reg.SetRxTimeouts(500);
        return reg;
    }

    // How many requests of a Modbus function the slave has received since
    // the last look.
    int CountSlaveRequests(int nFunction)
    {
        const std::string output = m_slave.ReadOutput(200);
        const std::string tag = "REQ " + std::to_string(nFunction) + " ";
        int count = 0;
        for (size_t at = output.find(tag); at != std::string::npos; at = output.find(tag, at + 1))
            ++count;
        return count;
    }

    CKorvaneTestShell m_shell;
    CPtyPair m_pair;
    CModbusSlaveProcess m_slave;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
};
