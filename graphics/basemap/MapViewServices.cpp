#include "graphics/basemap/MapViewServices.h"

#include "graphics/basemap/CBasemapToolWnd.h"
#include "graphics/basemap/CMapObjPropDlg.h"
#include "graphics/basemap/CQuorixMapFrame.h"
#include "graphics/basemap/CQuorixMapView.h"
#include "project/CMapViewHooks.h"
#include "project/CQuorixDoc.h"
#include "services/ui/CFloxwebLinkDlg.h"
#include "widgets/MainFrameLink.h"

#include "core/ProgramPaths.h"
#include "platform/ui/CDocTemplate.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr UINT kMapViewTemplateID = 180;

CQuorixMapView* MapViewOf(CFrameWnd& frame)
{
    return dynamic_cast<CQuorixMapView*>(frame.GetActiveView());
}

class CMapViewServices : public CMapViewHooks {
public:
    CMapViewServices()
        : m_template(kMapViewTemplateID, RUNTIME_CLASS(CQuorixDoc), RUNTIME_CLASS(CQuorixMapFrame),
                     RUNTIME_CLASS(CQuorixMapView))
    {
    }

    CMultiDocTemplate& Template() { return m_template; }

    CFrameWnd* CreateMapFrame(CQuorixDoc& doc) override
    {
        CFrameWnd* pFrame = m_template.CreateNewFrame(&doc, nullptr);
        if (pFrame == nullptr)
            return nullptr;
        m_template.InitialUpdateFrame(pFrame, &doc, TRUE);
        pFrame->ActivateFrame(SW_SHOWMAXIMIZED);
        return pFrame;
    }

    BOOL LoadMap(CFrameWnd& frame, LPCTSTR path) override
    {
        CQuorixMapView* pView = MapViewOf(frame);
        if (pView == nullptr)
            return FALSE;
        CQuorixMapDoc& map = pView->GetMap();
        // The map reports what it could not read; its image is loaded with it.
        if (!map.OnOpenDocument(path))
            return FALSE;
        map.RestoreCompLayer(pView);
        map.SetEditModeAll(FALSE);
        pView->Invalidate();
        return TRUE;
    }

    BOOL SaveMap(CFrameWnd& frame, LPCTSTR path) override
    {
        CQuorixMapView* pView = MapViewOf(frame);
        if (pView == nullptr)
            return FALSE;
        CQuorixMapDoc& map = pView->GetMap();
        if (!map.OnSaveDocument(path))
            return FALSE;
        map.SetPathName(path);
        map.SetModifiedFlag(FALSE);
        return TRUE;
    }

    BOOL EditMapObjProp(CQuorixDoc& doc, CMapObjLinkRequest& request, CWnd* pParent) override
    {
        if (request.nKind == CMapObjLinkRequest::kFloxwebArea || request.nKind == CMapObjLinkRequest::kFloxwebSite)
            return EditWebLink(doc, request, pParent);
        CMapObjPropDlg dialog(pParent);
        for (const CQuorixDoc::CLinkDevice& device : doc.GetLinkDevices()) {
            dialog.m_saDataSrcNames.push_back(device.text);
            dialog.m_dwaDataSrcNums.push_back(static_cast<DWORD>(device.nDataSrc));
        }
        for (int i = 0; i < doc.m_CustViewArray.GetSize(); ++i)
            dialog.m_saCustViewNames.push_back(doc.m_CustViewArray.GetAt(i)->GetName());
        // Opens on the linked device, so OK keeps an existing link.
        dialog.m_nDataSrc = request.nDataSrc;
        dialog.m_strReportLink = request.strText;
        dialog.m_nCustView = request.nCustView;
        dialog.m_nLeftAction = request.nAction;
        dialog.m_strReportFolder = ReportFolderOf(doc.GetPathName());
        if (dialog.DoModal() != IDOK || dialog.m_nDataSrc < 0)
            return FALSE;
        request.nDataSrc = dialog.m_nDataSrc;
        request.strText = dialog.m_strReportLink;
        request.nCustView = dialog.m_nCustView;
        request.nAction = dialog.m_nLeftAction;
        return TRUE;
    }

private:
    static BOOL EditWebLink(CQuorixDoc& doc, CMapObjLinkRequest& request, CWnd* pParent)
    {
        std::vector<CFloxwebLink> pageLinks;
        for (const CMapObjLinkRequest::CWebLink& link : request.pageWebLinks)
            pageLinks.push_back({link.nKind, link.nTarget});
        CFloxwebLinkInfo info;
        info.link = {request.nKind, request.nLinkNo};
        info.pDoc = &doc;
        info.pPageLinks = &pageLinks;
        CFloxwebLinkDlg dialog(&info, pParent);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        request.nLinkNo = info.link.nTarget;
        return TRUE;
    }

    static CString ReportFolderOf(const CString& projectPath)
    {
        std::filesystem::path path(static_cast<LPCTSTR>(projectPath));
        path.replace_extension(".Report");
        return CString((path / "MapView").string().c_str()) + "/";
    }

    CMultiDocTemplate m_template;
};

std::unique_ptr<CMapViewServices> g_pMapViewServices;

std::unique_ptr<COXSizeControlBar> MakeBasemapBar()
{
    return std::make_unique<CBasemapBar>();
}

} // namespace

void RegisterMapView()
{
    if (g_pMapViewServices == nullptr)
        g_pMapViewServices = std::make_unique<CMapViewServices>();
    SetMapViewHooks(g_pMapViewServices.get());
    SetBasemapBarFactory(&MakeBasemapBar);
}

void UnregisterMapView()
{
    SetMapViewHooks(nullptr);
    SetBasemapBarFactory(nullptr);
    g_pMapViewServices.reset();
}

CMultiDocTemplate* GetMapViewTemplate()
{
    return g_pMapViewServices != nullptr ? &g_pMapViewServices->Template() : nullptr;
}
