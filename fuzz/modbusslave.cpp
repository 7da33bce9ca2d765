// The receive step of the laboratory servers' Modbus RTU slave: bytes and
// silences on a clock of the harness's own, so that gaps shorter and longer
// than the character and frame time-outs both occur. The first three bytes
// set the slave address and the base register (near 65535 the register
// blocks wrap); then each pair is a gap (low 7 bits, in half milliseconds)
// and either a byte (top bit clear) or a silent step (top bit set).
//
// What must hold: every step ends in one of the three receive states, and
// nothing reads or writes outside the frame buffer or the register table,
// whatever frames, lengths or register values come (the table holds
// numbers beyond every integer and float range, and not-a-number).

#include "FuzzSettings.h"
#include "FuzzSupport.h"

#include "modbusserver/CDorevorModbusServer.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

LONGLONG g_fuzzSlaveClockUs = 0;

bool ReadFuzzSlaveClock(LONGLONG& value)
{
    value = g_fuzzSlaveClockUs;
    return true;
}

constexpr LONGLONG kHalfMsUs = 500;
constexpr int kFuzzSlaveRegisters = 40;

void FillFuzzRegisters(CModbusServer& server)
{
    const double values[] = {12.345,
                             -1.5,
                             70000.0,
                             1e300,
                             -1e300,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -4e9};
    CModbusRegArray& regs = server.GetRegArray();
    regs.DeleteAll();
    for (int i = 0; i < kFuzzSlaveRegisters; ++i) {
        auto* pReg = new CModbusReg(0x00020001 + static_cast<DWORD>(i));
        pReg->m_wPos = static_cast<WORD>(i);
        pReg->m_Value = CTimeStampData(static_cast<DWORD>(i * 0x01010101U), CTime(1000), values[i % 8]);
        regs.Add(pReg);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    // The default time-out multipliers: 17.71 ms between characters, 41.32 ms
    // between frames.
    fuzz::UseProgramSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    CDorevorModbusServer server;
    server.SetSlaveAddr(input.TakeByte());
    const int nBaseHigh = input.TakeByte();
    server.SetBaseReg(static_cast<WORD>((nBaseHigh << 8) | input.TakeByte()));
    FillFuzzRegisters(server);
    g_fuzzSlaveClockUs = 1000000;
    server.SetTimerCounter(&ReadFuzzSlaveClock, 1000000);
    server.StartFrameTimer();
    g_fuzzSlaveClockUs += 100000;

    const uint8_t* p = input.Data();
    for (size_t i = 0; i + 1 < input.Size(); i += 2) {
        g_fuzzSlaveClockUs += (p[i] & 0x7F) * kHalfMsUs;
        const int nResult = (p[i] & 0x80) != 0 ? server.ReceiveByte(-1) : server.ReceiveByte(p[i + 1]);
        if (nResult != 0 && nResult != 1)
            std::abort();
        if (server.GetReceiveState() > CModbusServer::MBST_CTRL_AND_WAITING)
            std::abort();
    }
    // The line falls silent: whatever frame is pending ends.
    g_fuzzSlaveClockUs += 100000;
    server.ReceiveByte(-1);
    if (server.GetReceiveState() != CModbusServer::MBST_IDLE)
        std::abort();
    return 0;
}
