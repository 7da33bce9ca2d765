#pragma once
// What the Modbus output tests share: the shell and acquisition services
// they observe, a parameter source whose Modbus output is the program's own,
// and a serial cable (socat pseudo-terminals) with COM port kComNumber at
// this end.

#include "modbusserver/CModbusOutput.h"

#include "drivers/base/CBaseParmSrc.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/drivers/base/TestAcqStatus.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace modbusoutputtest {

constexpr int kComNumber = 63;
constexpr int kReplyTimeoutMs = 1500;

class CRegisteredModbusOutputMaker {
public:
    CRegisteredModbusOutputMaker() { SetModbusOutputMaker(&MakeModbusOutput); }
    ~CRegisteredModbusOutputMaker() { SetModbusOutputMaker(nullptr); }
};

class ModbusOutputTest : public ::testing::Test {
protected:
    ModbusOutputTest()
    {
        output = dynamic_cast<CModbusOutput*>(src.GetModbusOutput());
        output->SetEnabled(TRUE);
        output->SetSlaveAddress(1);
        output->SetBeginRegister(100);
        output->GetPortInfo().SetPortIndex(kComNumber - 1);
        // A slave on a loaded machine may take a while to answer.
        output->SetRxTimeout(kReplyTimeoutMs);
    }

    // Starts the cable; its far end is EndB().
    void StartCable()
    {
        std::string error;
        ASSERT_TRUE(cable.Start(error)) << error;
        port = std::make_unique<CScopedComPort>(kComNumber, cable.EndA());
    }

    enum class ESent { NotBuilt, Sent, Failed };

    // One sample set through the Modbus steps of the logging path: the
    // frame is sent only when it was built whole.
    ESent SendSampleSet(const std::vector<float>& values, CTime time = CTime(1600000000))
    {
        BYTE buffer[CBaseParmSrc::kModbusBufferSize] = {};
        if (!src.buildModbusFrameHeader(buffer, time, static_cast<int>(values.size())))
            return ESent::NotBuilt;
        for (float value : values)
            src.appendModbusValue(buffer, value);
        if (!src.finishModbusFrame(buffer))
            return ESent::NotBuilt;
        return src.sendModbusFrame(buffer) ? ESent::Sent : ESent::Failed;
    }

    CScopedTimeZone zone{"UTC"};
    CCoreTestShell shell;
    CTestAcqStatus acquisition;
    CRegisteredModbusOutputMaker maker;
    CBaseParmSrc src;
    CModbusOutput* output = nullptr;
    CPtyPair cable;
    std::unique_ptr<CScopedComPort> port;
};

} // namespace modbusoutputtest
