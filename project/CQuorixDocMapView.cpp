// The project's map view: one frame per project, made on first use and
// kept (hidden and shown) while the project is open; its map is kept in a
// file beside the project with the extension ".mvw".

#include "project/CMapViewHooks.h"
#include "project/CQuorixDoc.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CFrameWnd.h"

#include <filesystem>

namespace {

CMapViewHooks* g_pMapViewHooks = nullptr;

} // namespace

void SetMapViewHooks(CMapViewHooks* pHooks)
{
    g_pMapViewHooks = pHooks;
}

CMapViewHooks* GetMapViewHooks()
{
    return g_pMapViewHooks;
}

CString CQuorixDoc::GetMapFilePath(LPCTSTR projectPath)
{
    std::filesystem::path path(static_cast<const char*>(projectPath));
    path.replace_extension(".mvw");
    return CString(path.string().c_str());
}

BOOL CQuorixDoc::CreateMapFrame()
{
    CMapViewHooks* pHooks = GetMapViewHooks();
    if (pHooks == nullptr) {
        DocMessageBox("Invalid map template.", MB_OK);
        return FALSE;
    }
    CFrameWnd* pFrame = pHooks->CreateMapFrame(*this);
    if (pFrame == nullptr) {
        DocMessageBox("Fail creating map view.", MB_OK);
        return FALSE;
    }
    m_pMapFrame = pFrame;
    return TRUE;
}

void CQuorixDoc::OnActivateMapView()
{
    if (m_pMapFrame != nullptr) {
        if (m_pMapFrame->IsWindowVisible()) {
            // The frame hides itself when asked to close.
            m_pMapFrame->SendMessage(WM_CLOSE);
        } else {
            m_pMapFrame->ActivateFrame(SW_SHOWMAXIMIZED);
        }
        return;
    }
    if (!CreateMapFrame())
        return;
    const CString mapPath = GetMapFilePath(GetPathName());
    std::error_code error;
    if (!GetPathName().IsEmpty() && std::filesystem::is_regular_file(static_cast<LPCTSTR>(mapPath), error))
        GetMapViewHooks()->LoadMap(*m_pMapFrame, mapPath);
}

void CQuorixDoc::OnUpdateActivateMapView(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_pMapFrame != nullptr && m_pMapFrame->IsWindowVisible() ? 1 : 0);
}

BOOL CQuorixDoc::SaveMapFile(LPCTSTR projectPath)
{
    CMapViewHooks* pHooks = GetMapViewHooks();
    if (m_pMapFrame == nullptr || pHooks == nullptr)
        return TRUE;
    return pHooks->SaveMap(*m_pMapFrame, GetMapFilePath(projectPath));
}

BOOL CQuorixDoc::EditMapObjProp(CMapObjLinkRequest& request, CWnd* pParent)
{
    CMapViewHooks* pHooks = GetMapViewHooks();
    return pHooks != nullptr && pHooks->EditMapObjProp(*this, request, pParent);
}
