// The tests reach the setup and device sheets as the program does:
// registered with the shell before anything runs. The setup, device-sheet
// and shell test programs share it.

#include "setup/SetupSheets.h"
#include "setup/device/DeviceSheetsRun.h"

#include <gtest/gtest.h>

namespace {

class CSetupSheetsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        RegisterSetupSheets();
        RegisterDeviceSheets();
    }
};

[[maybe_unused]] const ::testing::Environment* const kSetupSheets =
    ::testing::AddGlobalTestEnvironment(new CSetupSheetsEnvironment);

} // namespace
