#pragma once
// Which device file stands behind a port name "COMn".
//
// A COM number is looked up in this order:
//   1. the environment variable QUORIX_COMn (tests point a port at a
//      pseudo-terminal this way);
//   2. the file comports.ini in the program folder, section [ComPorts],
//      key COMn, value the device path (for example COM3=/dev/ttyUSB0);
//   3. the serial devices found in /dev: the ttyS ports that have a UART
//      behind them, then ttyUSB, then ttyACM, each group by its number. They
//      take, in that order, the COM numbers that steps 1 and 2 left free, and
//      a device that steps 1 or 2 already name is not given a second number.
// Step 3 numbers devices by what is plugged in, so a USB adapter can move to
// another COM number when a second one appears; comports.ini pins it.

#include <string>
#include <vector>

// Port names run from "COM1" to "COM80".
constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 80;

class CComPortMap {
public:
    struct Sources {
        std::string iniPath;                          // comports.ini; need not exist
        std::string devFolder = "/dev";               // where serial devices are listed
        std::string sysTtyFolder = "/sys/class/tty";  // tells ttyS ports with a UART apart
    };

    explicit CComPortMap(Sources sources);

    // The map of this machine: comports.ini in the program folder.
    static CComPortMap ForThisMachine();

    // Device path of COMn, or an empty string when COMn names no device.
    std::string DevicePath(int comNumber) const;

    // COM numbers whose device path exists, ascending.
    std::vector<int> AvailablePorts() const;

    // The serial devices of the /dev probe, in the order they take COM numbers.
    std::vector<std::string> ProbeDevices() const;

private:
    // Index is the COM number; entry 0 is unused, an empty entry names no device.
    std::vector<std::string> ExplicitPaths() const;
    std::vector<std::string> Table() const;
    bool HasUart(const std::string& ttySName) const;

    Sources m_sources;
};

// Where comports.ini is read from: the program folder
// (platform/win/ProgramFolder.h).
std::string ComPortIniPath();

// Shorthands for the map of this machine.
std::string ComPortDevicePath(int comNumber);
std::vector<int> EnumerateComPorts();
