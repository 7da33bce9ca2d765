// The COM port map "comports.ini": the input is the file. Port names at the
// ends of the range and beyond are mapped and the available ports listed, with a device folder of the run's own (a few device nodes as
// plain files) so that the map does not depend on the machine.

#include "FuzzSupport.h"

#include "platform/win/ComPortMap.h"

#include <filesystem>
#include <string>

namespace {

std::string g_devFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    g_devFolder = fuzz::ProgramFolder() + "dev";
    for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0", "rfcomm0"})
        fuzz::WriteInput(std::string("dev/") + name, "");
    std::filesystem::create_directories(fuzz::ProgramFolder() + "sys/ttyS0/device");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CComPortMap::Sources sources;
    sources.iniPath = fuzz::WriteInput("comports.ini", data, size);
    fuzz::BackdateFile(sources.iniPath);
    sources.devFolder = g_devFolder;
    sources.sysTtyFolder = fuzz::ProgramFolder() + "sys";
    const CComPortMap map(sources);
    // Each look-up reads the whole map; the ends and one port between do.
    for (int port : {kFirstComPort - 1, kFirstComPort, kFirstComPort + 2, kLastComPort, kLastComPort + 1})
        map.DevicePath(port);
    map.AvailablePorts();
    map.ProbeDevices();
    return 0;
}
