// The diagnostic link tests the frame answers without a menu item: each
// opens a device link on the first port with its defaults, runs one
// exchange and closes the link. They show nothing; what happened goes to
// the link's own diagnostic lines.

#include "shell/CMainFrame.h"

#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "comm/CommChain.h"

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
