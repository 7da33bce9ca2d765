// Numbers of the 4-20 mA catalogue that no integer can hold: the device or
// channel line is malformed, as any line that does not parse.

#include "DevLibTestSupport.h"

#include "model/C420maDevLibDB.h"

#include <gtest/gtest.h>

using namespace devlibtest;

TEST(DevLibCatalogueNumbers, HugeChannelCountsAndIdsDropTheGroup)
{
    const std::string head =
        "[Version]=1\r\n[Device Library]\r\nManufacturer=\"Korvane\"\r\nDir=\"DEVLIB/Korvane\"\r\n";
    const std::string good = "Dev = 1 \"Level\" \"l.bmp\"\r\nParm = 3 1 0.0 10.5 250\r\n";
    const struct {
        const char* what;
        std::string device;
    } cases[] = {
        {"channel count beyond int", "Dev = 8888888888888888888888888 \"T\" \"t\"\r\nParm = 3 1 0 10 100\r\n"},
        {"negative channel count beyond int", "Dev = -9e40 \"T\" \"t\"\r\nParm = 3 1 0 10 100\r\n"},
        {"maker id beyond 64 bits", "Dev = 1 \"T\" \"t\"\r\nParm = 1e30 1 0 10 100\r\n"},
        {"parameter id beyond 64 bits", "Dev = 1 \"T\" \"t\"\r\nParm = 3 -1e300 0 10 100\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDevLibTestShell shell;
        CTempProgramFolder home;
        home.Write("DEVLIB/_420MADEVLIB.DES", head + good + "%endlib\r\n" + head + good + c.device + "%endlib\r\n");
        C420maDevLibDB db;
        ASSERT_TRUE(db.Load());
        // The first group stands; the one with the bad line is dropped.
        ASSERT_EQ(db.Get420maGroupCount(), 1);
        EXPECT_EQ(db.Get420maGroup(0)->m_Devices.GetSize(), 1);
    }

    // Large but whole values still read, the ids cut to 16 bits as before.
    CDevLibTestShell shell;
    CTempProgramFolder home;
    home.Write("DEVLIB/_420MADEVLIB.DES", head + "Dev = 1 \"T\" \"t\"\r\nParm = 65539 131073 0 10 100\r\n%endlib\r\n");
    C420maDevLibDB db;
    ASSERT_TRUE(db.Load());
    ASSERT_EQ(db.Get420maGroupCount(), 1);
    EXPECT_EQ(db.Get420maGroup(0)->m_Devices.GetAt(0)->m_Channels.GetAt(0)->m_dwParmNID, 0x00030001u);
}
