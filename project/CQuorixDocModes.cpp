// The File > Operating Mode commands: standalone, client and server, with
// their questions and notes.

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"

#include "core/CDebugObj.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/win/WinUser.h"

namespace {

constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION;
constexpr UINT kNote = MB_OK;

} // namespace

void CQuorixDoc::OnOperatingModeStandalone()
{
    switch (m_nOperatingMode) {
    case kModeClient:
        if (DocMessageBox("Quorix currently is in Client mode.  Do you want to switch to standalone mode?", kQuestion) !=
            IDYES)
            return;
        SendQuit();
        m_nOperatingMode = kModeStandalone;
        break;
    case kModeServer:
        if (DocMessageBox("Quorix currently is in server mode.  Do you want to switch to standalone mode?", kQuestion) !=
            IDYES)
            return;
        StopServer();
        m_nOperatingMode = kModeStandalone;
        break;
    default:
        DocMessageBox("Quorix is already running in standlone mode.", kNote);
        break;
    }
}

void CQuorixDoc::OnUpdateOperatingModeStandalone(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nOperatingMode == kModeStandalone);
}

void CQuorixDoc::OnOperatingModeClient()
{
    const char* question = nullptr;
    switch (m_nOperatingMode) {
    case kModeClient:
        DocMessageBox("Quorix is already running in client mode.", kNote);
        return;
    case kModeServer:
        question = "Quorix currently is in server mode.  Do you want to switch to client mode?";
        break;
    default:
        question = "Do you want to switch Quorix to client mode?";
        break;
    }
    if (DocMessageBox(question, kQuestion) != IDYES)
        return;
    CString address = m_strServerAddress;
    // Cancel changes nothing: a running server keeps running.
    if (!GetProjectServices().AskServerAddress(address))
        return;
    if (m_nOperatingMode == kModeServer)
        StopServer();
    m_strServerAddress = address;
    SwitchToClient();
}

void CQuorixDoc::SwitchToClient()
{
    if (!StartClient(m_strServerAddress)) {
        GetDebugObj().DiagPrintf("Fail to start client.\r\n");
        m_nOperatingMode = kModeStandalone;
        return;
    }
    GetDebugObj().DiagPrintf("----------->Client started<--------------\r\n");
    m_nOperatingMode = kModeClient;
    BeginServedDevices();
    // The devices are read by the server; this copy logs nothing itself.
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        if (CBaseDataSrc* pDataSrc = GetDataSrc(i))
            pDataSrc->setLogInterval(0);
    }
}

void CQuorixDoc::OnUpdateOperatingModeClient(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nOperatingMode == kModeClient);
}

void CQuorixDoc::OnOperatingModeServer()
{
    switch (m_nOperatingMode) {
    case kModeClient:
        if (DocMessageBox("Quorix currently is in Client mode.  Do you want to switch to server mode?", kQuestion) !=
            IDYES)
            return;
        SendQuit();
        break;
    case kModeServer:
        DocMessageBox("Quorix is already running in server mode.", kNote);
        return;
    default:
        if (DocMessageBox("Do you want to switch Quorix to server mode?", kQuestion) != IDYES)
            return;
        break;
    }
    if (StartServer()) {
        GetDebugObj().DiagPrintf("----------->Server started<--------------\r\n");
        m_nOperatingMode = kModeServer;
    } else {
        GetDebugObj().DiagPrintf("Fail to start server.\r\n");
        m_nOperatingMode = kModeStandalone;
    }
}

void CQuorixDoc::OnUpdateOperatingModeServer(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_nOperatingMode == kModeServer);
}
