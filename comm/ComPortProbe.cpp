#include "comm/ComPortProbe.h"

#include "comm/CCommBase.h"
#include "comm/CCommPortInfo.h"
#include "comm/CommSettings.h"
#include "core/CDebugObj.h"
#include "platform/win/ComPortMap.h"
#include "platform/win/SerialPort.h"

namespace {

struct SDetectedPorts {
    std::vector<WORD> indexes;
    BOOL bDetectedOnce = FALSE;
};

SDetectedPorts& Detected()
{
    static SDetectedPorts detected;
    return detected;
}

// Whether the port opens at the probe's settings; the port is closed again.
bool PortOpens(const CComPortMap& map, int nIndex)
{
    // A port this program holds cannot be opened a second time.
    if (CCommBase::GetPortOwner(nIndex) != nullptr)
        return false;
    const std::string path = map.DevicePath(nIndex + 1);
    if (path.empty())
        return false;
    CSerialPort port;
    SerialSettings settings; // 9600 baud, 'N', 8, 1
    const bool opened = port.OpenPath(path, settings) == SERIAL_SUCCESS;
    port.Close();
    return opened;
}

} // namespace

CString ComPortDisplayText(int nPortIndex)
{
    CString text;
    text.Format("COM%d", nPortIndex + 1);
    return text;
}

void DiagNoComPort()
{
    GetDebugObj().DiagText("No available COM port.");
}

BOOL DetectComPorts()
{
    SDetectedPorts& detected = Detected();
    detected.indexes.clear();
    CDebugObj& debug = GetDebugObj();
    debug.DiagText("Checking COM1 through COM32...\r\n");
    const CComPortMap map = CComPortMap::ForThisMachine();
    // Only ports that name an existing device can open; they come in
    // ascending order.
    for (int nComNumber : map.AvailablePorts()) {
        const int nIndex = nComNumber - 1;
        if (nIndex >= CCommPortInfo::NumPorts || !PortOpens(map, nIndex))
            continue;
        detected.indexes.push_back(static_cast<WORD>(nIndex));
        debug.DiagPrintf("COM%d detected!\r\n", nIndex + 1);
    }
    return detected.indexes.empty() ? FALSE : TRUE;
}

BOOL UpdateComPortList()
{
    SDetectedPorts& detected = Detected();
    CDebugObj& debug = GetDebugObj();
    const int nSetting = GetCommSettings().GetDetectCOMPort();
    if (nSetting < 0) {
        debug.DiagText("Skip detecting COM port.\r\n");
        return FALSE;
    }
    if (nSetting > 0) {
        if (detected.bDetectedOnce) {
            debug.DiagText("Skip detecting COM port.\r\n");
            return detected.indexes.empty() ? FALSE : TRUE;
        }
        debug.DiagText("Detecting COM port 1 time...\r\n");
        detected.bDetectedOnce = TRUE;
        return DetectComPorts();
    }
    debug.DiagText("Detecting COM port...\r\n");
    return DetectComPorts();
}

BOOL HaveComPorts()
{
    if (!Detected().indexes.empty())
        return TRUE;
    return UpdateComPortList();
}

const std::vector<WORD>& GetDetectedComPorts()
{
    return Detected().indexes;
}

void ResetDetectedComPorts()
{
    Detected() = SDetectedPorts{};
}
