// What the sensor data source maker makes a data source of its own for.

#include "setup/SensorDataSrcMaker.h"

#include <gtest/gtest.h>

#include <ios>

namespace {

// The device kinds a sensor gets a data source of its own for: every sonde
// model, the PC-read instruments, the WXT510, which is created as the
// WXT510 device of the new-device wizard, and the instruments listed under
// the wizard's own type ids, the old ids of the OTT gauges, MAWS, sonde and
// DF868 made as their current kinds, and those whose parameters the user
// picks; any other is refused: no driver creates it, it is a logger, or it
// needs the channels or file only the wizard asks for.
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
        {0x00270010, FALSE, 0},         {0x00010100, TRUE, 0x00010100}, {0x00010183, TRUE, 0x00010183},
        {0x00010180, TRUE, 0x00120000}, {0x00010182, TRUE, 0x00120002}, {0x00010200, TRUE, 0x00130003},
        {0x00010280, TRUE, 0x00140000}, {0x00010680, TRUE, 0x001C0000}, {0x00010201, TRUE, 0x00010201},
        {0x00010484, TRUE, 0x00010484}, {0x00010880, TRUE, 0x00010880}, {0x00010086, TRUE, 0x00010086},
        {0x00010481, FALSE, 0},         {0x00010400, TRUE, 0x00010400}, {0x00010501, TRUE, 0x00010501},
        {0x00010186, TRUE, 0x00010186}, {0x00010282, TRUE, 0x00010282}, {0x00010084, FALSE, 0},
        {0x00010281, TRUE, 0x00010281}, {0x00010703, FALSE, 0},         {0x00010700, FALSE, 0},
        {0x00010380, TRUE, 0x00010380}, {0x00010780, TRUE, 0x00010780}, {0x00010702, FALSE, 0},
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
