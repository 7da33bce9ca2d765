// The diagnostic link tests the frame answers without a menu item: each
// opens a device link on the first port with its defaults, runs one
// exchange and closes the link. The Orra and sonde tests show nothing (what
// happened goes to the link's own diagnostic lines); the Kalesto test tells
// its outcome.

#include "shell/CMainFrame.h"

#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "comm/CCommSonde.h"
#include "comm/CommChain.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "protocols/CCommKalesto.h"
#include "drivers/instruments/sondes/CPC6File.h"
#include "platform/afx/CTime.h"

namespace {

// Where the sonde test leaves the uploaded log, in the temporary folder.
constexpr const char* kSondeTestFileName = "~Y6data.pc6";

// Reads the uploaded file through once, as the acquisition would.
void ReadBackSondeFile(const CString& path)
{
    CPC6File file;
    const int nResult = file.OpenFile(path);
    if (nResult != CPC6File::PC6_OK)
        GetDebugObj().DiagPrintf("Unable to read sonde file '%s'.  Error code = %d\r\n", path.GetString(), nResult);
    file.Close();
}

} // namespace

void CMainFrame::OnOrraCommTest()
{
    // The logger port defaults: the first port, 9600 baud, 8N1.
    CCommPortInfo portInfo;
    CCommOrra link;
    if (!OpenCommLink(&link, nullptr, portInfo, nullptr))
        return;
    WORD wDeviceID = 0;
    WORD wModel = 0;
    WORD wFirmware = 0;
    WORD wHardware = 0;
    // Address 0 reaches whichever logger is on the line.
    int nAddress = 0;
    link.RdDeviceID(wDeviceID, wModel, wFirmware, wHardware, nAddress);
    link.Close();
}

void CMainFrame::OnSondeUploadTest()
{
    // The logger port defaults: the first port, 9600 baud, 8N1.
    CCommPortInfo portInfo;
    CCommSonde link;
    if (!OpenCommLink(&link, nullptr, portInfo, nullptr))
        return;
    // The whole unattended log: from long before any sonde logged to now.
    CTime from(2000, 7, 29, 3, 15, 0);
    CTime to = CTime::GetCurrentTime();
    const CString path = MakeTempFilePath(kSondeTestFileName);
    if (link.UploadUnattendedFile(path, from, to))
        ReadBackSondeFile(path);
    link.Close();
}

void CMainFrame::OnKalestoTest()
{
    // The Kalesto port defaults: the first port, 9600 baud, 8N1.
    CCommPortInfo portInfo;
    portInfo.SetDefaultsKalesto(0);
    CCommKalesto link;
    if (!OpenCommLink(&link, nullptr, portInfo, nullptr)) {
        AfxMessageBox("Unable to open COM1.", MB_OK);
        return;
    }
    BYTE reply[CCommKalesto::ReplyLength] = {};
    if (link.KalestoMeasure(reply))
        AfxMessageBox("Send Measure command OK.", MB_OK);
    else
        AfxMessageBox("FAIL Send Measure command.", MB_OK);
    link.Close();
}
