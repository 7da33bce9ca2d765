// The XML readers: the device library (_DEVLIB.XML, read through the
// library's own load), the Modbus-server configuration and the sensor
// calibration files. The first byte picks the reader; the rest is the file.
// The shipped parameter library is loaded first, as at start-up, so device
// entries are checked against real parameters.

#include "FuzzSupport.h"

#include "model/CKiv_DevLib.h"
#include "model/CModbusServerSettings.h"
#include "model/CMyOXParser.h"
#include "model/CSensorCalibCoefs.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CException.h"

namespace {

class CFuzzServer : public CModbusServerSettings {
public:
    int GetScheduleInterval() const override { return m_nInterval; }
    int GetScheduleOffset() const override { return m_nOffset; }
    void SetScheduleIntervalOffset(int nIntervalSec, int nOffsetSec) override
    {
        m_nInterval = nIntervalSec;
        m_nOffset = nOffsetSec;
    }

private:
    int m_nInterval = 0;
    int m_nOffset = 0;
};

void ReadDevLib(const std::string& path)
{
    CKiv_DevLib devLib;
    if (!devLib.LoadFile(path.c_str()))
        return;
    // What the program does with a loaded library: look entries up and
    // write the export files.
    devLib.GetDevName(0x00010001);
    devLib.GetMfgName(0x00010001);
    devLib.WriteDevLibTabFile((fuzz::ProgramFolder() + "devlib.tab").c_str());
    devLib.WriteDevLibBinFile((fuzz::ProgramFolder() + "devlib.bin").c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    for (const char* name : {"_parm.yid", "_parm.nid", "_parm.cfg", "_parm.isc"}) {
        const std::string file = std::string("System/") + name;
        fuzz::WriteInput(file, fuzz::ReadSourceFile("resources/" + file));
    }
    LoadParmLibraries();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const int reader = input.TakeByte() % 5;
    const std::string path = fuzz::WriteInput("DEVLIB/input.xml", input.Data(), input.Size());
    try {
        if (reader == 0) {
            ReadDevLib(path);
            return 0;
        }
        CMyOXParser parser;
        if (reader == 1) {
            CFuzzServer server;
            if (parser.ParseFile(path.c_str()) && parser.ReadModbusServerConfig(server))
                parser.WriteFile((fuzz::ProgramFolder() + "server.xml").c_str());
            return 0;
        }
        if (!parser.ParseFile(path.c_str()))
            return 0;
        CSensorCalibCoefs coefs;
        if (reader == 2)
            parser.ReadOxygenCalibration(coefs);
        else if (reader == 3)
            parser.ReadNTUCalibration(coefs);
        else
            parser.ReadChlCalibration(coefs);
    } catch (CException* e) {
        // A file the readers cannot take is refused with an exception.
        e->Delete();
    }
    return 0;
}
