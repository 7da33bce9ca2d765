// The project's side of the data service: the first project to open takes
// the main frame's server, its topics follow the project's devices, and a
// closing project gives it back to the frame, which keeps it for the next
// project (so a second project, or a reload, is served too).

#include "shell/CShellProjectServices.h"

#include "datasrc/CBaseDataSrc.h"
#include "project/CQuorixDoc.h"
#include "services/CQPRDDEServer.h"
#include "shell/CMainFrame.h"

#include "platform/ui/CWinApp.h"

#include <vector>

namespace {

CMainFrame* DDEMainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

std::vector<CBaseDataSrc*> ProjectDevices(const CQuorixDoc& doc)
{
    std::vector<CBaseDataSrc*> devices;
    for (int i = 0; i < doc.GetDataSrcCount(); ++i)
        devices.push_back(doc.GetDataSrc(i));
    return devices;
}

} // namespace

void CShellProjectServices::RegisterDDETopics(CQuorixDoc& doc)
{
    // A reopened project already holds it: its topics are built anew.
    if (m_pDdeServer == nullptr) {
        CMainFrame* pFrame = DDEMainFrame();
        if (pFrame == nullptr)
            return;
        m_pDdeServer = pFrame->TakeDdeServer();
        if (m_pDdeServer == nullptr)
            return;
        m_pDdeDoc = &doc;
    }
    if (m_pDdeDoc != &doc)
        return;
    if (auto* pServer = dynamic_cast<CQPRDDEServer*>(m_pDdeServer.get())) {
        pServer->RemoveDeviceTopics();
        pServer->FollowDevices(ProjectDevices(doc));
    }
}

void CShellProjectServices::FollowDDEDevices(CQuorixDoc& doc)
{
    if (m_pDdeDoc != &doc)
        return;
    if (auto* pServer = dynamic_cast<CQPRDDEServer*>(m_pDdeServer.get()))
        pServer->FollowDevices(ProjectDevices(doc));
}

void CShellProjectServices::UpdateDDETopic(CQuorixDoc& doc, int nIndex)
{
    if (m_pDdeDoc != &doc)
        return;
    auto* pServer = dynamic_cast<CQPRDDEServer*>(m_pDdeServer.get());
    if (pServer == nullptr)
        return;
    // A device added, removed or moved since the topics were built would
    // otherwise publish its readings under another device's name.
    pServer->FollowDevices(ProjectDevices(doc));
    pServer->UpdateDeviceTopic(nIndex, doc.GetDataSrc(nIndex));
}

void CShellProjectServices::ReturnDDEServer(CQuorixDoc& doc)
{
    if (m_pDdeDoc != &doc || m_pDdeServer == nullptr)
        return;
    if (auto* pServer = dynamic_cast<CQPRDDEServer*>(m_pDdeServer.get()))
        pServer->RemoveDeviceTopics();
    m_pDdeDoc = nullptr;
    std::unique_ptr<CDDEServer> pServer = std::move(m_pDdeServer);
    if (CMainFrame* pFrame = DDEMainFrame())
        pFrame->ReturnDdeServer(std::move(pServer));
}

CDDEServer* CShellProjectServices::GetProjectDDEServer(const CQuorixDoc& doc) const
{
    return m_pDdeDoc == &doc ? m_pDdeServer.get() : nullptr;
}
