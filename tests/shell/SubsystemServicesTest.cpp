// What start-up registers for the subsystems below the shell.

#include "shell/AppStartup.h"

#include "drivers/korvane/CModbusOutputRecord.h"
#include "modbusserver/CModbusOutput.h"

#include <gtest/gtest.h>

// Every parameter source takes its Modbus output from the registered maker
// when it is built: after start-up it is the program's own, so that the
// source's record can be read and written.
TEST(SubsystemServices, ParameterSourcesGetTheModbusOutput)
{
    RegisterSubsystemServices();
    ModbusOutputMaker maker = GetModbusOutputMaker();
    ASSERT_NE(maker, nullptr);
    const std::unique_ptr<CModbusOutputRecord> output = maker();
    EXPECT_NE(dynamic_cast<CModbusOutput*>(output.get()), nullptr);
    UnregisterSubsystemServices();
    EXPECT_EQ(GetModbusOutputMaker(), nullptr);
}
