// The main frame's remote-access serial command port.

#include "shell/CMainFrame.h"

void CMainFrame::RemoteAccessStep()
{
    m_pRemoteAccess->Step();
}

int CMainFrame::UploadDorevorFiles()
{
    return m_pRemoteAccess->UploadDorevorFiles();
}

BOOL CMainFrame::OpenRemoteAccessPort()
{
    return m_pRemoteAccess->Open();
}

void CMainFrame::CloseRemoteAccessPort()
{
    m_pRemoteAccess->Close();
}

void CMainFrame::SetRemoteAccess(std::unique_ptr<CRemoteAccess> pRemoteAccess)
{
    if (pRemoteAccess == nullptr)
        return;
    m_pRemoteAccess->Close();
    m_pRemoteAccess = std::move(pRemoteAccess);
}
