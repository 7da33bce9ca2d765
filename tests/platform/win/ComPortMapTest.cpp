#include "platform/win/ComPortMap.h"

#include "platform/win/ProgramFolder.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A made-up machine: a /dev folder with device files, the /sys entries that
// tell ttyS slots with a UART apart, and a comports.ini.
class ComPortMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quorix-comports-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(m_root / "dev");
        fs::create_directories(m_root / "sys");
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    std::string AddDevice(const std::string& name)
    {
        std::ofstream(m_root / "dev" / name) << "";
        return Dev(name);
    }

    void SetUartType(const std::string& ttyS, int type)
    {
        fs::create_directories(m_root / "sys" / ttyS);
        std::ofstream(m_root / "sys" / ttyS / "type") << type << "\n";
    }

    void WriteIni(const std::string& text) { std::ofstream(m_root / "comports.ini") << text; }

    std::string Dev(const std::string& name) const { return (m_root / "dev" / name).string(); }

    CComPortMap Map() const
    {
        return CComPortMap({(m_root / "comports.ini").string(), (m_root / "dev").string(), (m_root / "sys").string()});
    }

    fs::path m_root;
};

TEST_F(ComPortMapTest, ProbeListsUartPortsThenUsbThenAcmInNumberOrder)
{
    for (const char* name : {"ttyACM0", "ttyUSB10", "ttyUSB2", "ttyS1", "ttyS10", "ttyS2", "ttyS3",
                             "ttyprintk", "ttyUSBx", "tty0", "ttyS", "console"})
        AddDevice(name);
    SetUartType("ttyS1", 4);
    SetUartType("ttyS2", 0); // a reserved slot with no UART
    SetUartType("ttyS10", 4);

    const std::vector<std::string> expected = {Dev("ttyS1"), Dev("ttyS3"), Dev("ttyS10"), Dev("ttyUSB2"),
                                               Dev("ttyUSB10"), Dev("ttyACM0")};
    EXPECT_EQ(Map().ProbeDevices(), expected);
    EXPECT_EQ(Map().DevicePath(1), Dev("ttyS1"));
    EXPECT_EQ(Map().DevicePath(6), Dev("ttyACM0"));
    EXPECT_EQ(Map().DevicePath(7), "");
}

TEST_F(ComPortMapTest, EnvironmentBeatsIniWhichBeatsTheProbe)
{
    AddDevice("ttyS0");
    AddDevice("ttyUSB0");
    AddDevice("ttyUSB1");
    const std::string pty = AddDevice("pty-for-test");
    WriteIni("; ports pinned by the user\n"
             "[Other]\n"
             "COM9=/dev/not-this-one\n"
             "[comports]\n"
             "  com2 = " + Dev("ttyUSB1") + "  \n"
             "COM3=\"" + Dev("ttyUSB0") + "\"\n"
             "COM5=" + Dev("ttyS0") + "\n"
             "COM5=/dev/second-entry-ignored\n"
             "not a key line\n");
    CScopedComPort fromEnvironment(3, pty);

    CComPortMap map = Map();
    // COM2 from the ini, COM3 from the environment over the ini, COM5 from
    // the ini; the probe gives the one device nobody named, ttyUSB0, the
    // lowest number left, and never a second number for a named device.
    EXPECT_EQ(map.DevicePath(1), Dev("ttyUSB0"));
    EXPECT_EQ(map.DevicePath(2), Dev("ttyUSB1"));
    EXPECT_EQ(map.DevicePath(3), pty);
    EXPECT_EQ(map.DevicePath(4), "");
    EXPECT_EQ(map.DevicePath(5), Dev("ttyS0"));
    EXPECT_EQ(map.DevicePath(9), "");
}

TEST_F(ComPortMapTest, AvailablePortsAreThoseWhoseDeviceExists)
{
    AddDevice("ttyUSB0");
    WriteIni("[ComPorts]\nCOM4=" + Dev("ttyUSB0") + "\nCOM12=" + Dev("unplugged") + "\n");
    CScopedComPort pointedAtNothing(40, Dev("gone"));
    CScopedComPort pointedAtDevice(80, Dev("ttyUSB0"));

    EXPECT_EQ(Map().AvailablePorts(), (std::vector<int>{4, 80}));
}

TEST_F(ComPortMapTest, NumbersOutsideTheListNameNoDevice)
{
    AddDevice("ttyUSB0");
    CScopedComPort outside(81, Dev("ttyUSB0"));
    CComPortMap map = Map();
    for (int number : {-1, 0, 81, 1000})
        EXPECT_EQ(map.DevicePath(number), "") << number;
    EXPECT_EQ(map.DevicePath(1), Dev("ttyUSB0"));
}

TEST_F(ComPortMapTest, IniIsReadFromTheProgramFolder)
{
    const char* old = std::getenv("QUORIX_HOME");
    const std::string saved = old != nullptr ? old : "";
    setenv("QUORIX_HOME", m_root.c_str(), 1);
    RefreshProgramFolder();
    AddDevice("ttyUSB0");
    WriteIni("[ComPorts]\nCOM33=" + Dev("ttyUSB0") + "\n");

    EXPECT_EQ(ComPortDevicePath(33), Dev("ttyUSB0"));

    if (old != nullptr)
        setenv("QUORIX_HOME", saved.c_str(), 1);
    else
        unsetenv("QUORIX_HOME");
    RefreshProgramFolder();
}

} // namespace
