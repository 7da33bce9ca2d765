#pragma once
// The libmodbus slave of tests/sim/modbus_slave.c run as a child process for
// one test: started with its arguments (device, slave address, baud rate and
// registers), it is ready once it prints "READY"; what it prints afterwards
// (one line per request) can be read back. The child ends with the object.

#include <string>
#include <vector>
#include <sys/types.h>

class CModbusSlaveProcess {
public:
    CModbusSlaveProcess() = default;
    ~CModbusSlaveProcess();
    CModbusSlaveProcess(const CModbusSlaveProcess&) = delete;
    CModbusSlaveProcess& operator=(const CModbusSlaveProcess&) = delete;

    // False with the reason when the slave does not report ready within a
    // few seconds.
    bool Start(const std::vector<std::string>& args, std::string& error);
    // What the slave printed within timeoutMs (then until a short pause).
    std::string ReadOutput(int timeoutMs);

private:
    pid_t m_pid = -1;
    int m_out = -1;
};
