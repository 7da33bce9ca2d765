// What the sensor data source maker makes a data source of its own for.

#include "setup/SensorDataSrcMaker.h"

#include <gtest/gtest.h>

#include <ios>

namespace {

// The device kinds a sensor gets a data source of its own for: every sonde
// model, the PC-read instruments, and the WXT510, which is created as the
// WXT510 device of the new-device wizard; any other is refused.
TEST(SensorDataSrcMakerTest, DeviceKindsASensorDataSourceIsMadeFor)
{
    struct Case {
        DWORD dwNID;
        BOOL bMade;
        DWORD dwDevType;
    };
    const Case cases[] = {
        {0x00140000, TRUE, 0x00140000}, {0x0014007F, TRUE, 0x0014007F}, {0x00140080, FALSE, 0},
        {0x001C0000, TRUE, 0x001C0000}, {0x001D001D, TRUE, 0x001D001D}, {0x00130003, TRUE, 0x00130003},
        {0x0010010E, TRUE, 0x0010010E}, {0x00120000, TRUE, 0x00120000}, {0x00120002, TRUE, 0x00120002},
        {0x00120003, FALSE, 0},         {0x00130001, TRUE, 0x00010201}, {0x00130002, FALSE, 0},
        {0x00270010, FALSE, 0},
    };
    for (const Case& c : cases) {
        DWORD dwDevType = 0;
        EXPECT_EQ(CSensorDataSrcMaker::CreationDevType(c.dwNID, dwDevType), c.bMade) << std::hex << c.dwNID;
        if (c.bMade) {
            EXPECT_EQ(dwDevType, c.dwDevType) << std::hex << c.dwNID;
        }
    }
}

} // namespace
