#include "project/CQuorixDoc.h"

#include "core/CDebugObj.h"
#include "project/CProjectServices.h"
#include "platform/ui/CCmdTarget.h"

// The dialog edits copies, so that Cancel leaves the project as it was.
void CQuorixDoc::OnSetupSite()
{
    if (!BeginSetup())
        return;
    CGroupDataSrcArray sites;
    sites.CopyFrom(m_GroupArray);
    CGroupFloxwebInfoArray webInfo;
    webInfo.CopyFrom(m_SiteWebInfoArray);
    CProjectServices& services = GetProjectServices();
    if (services.EditDataSrcGroups(*this, 0, sites, &webInfo)) {
        m_GroupArray.CopyFrom(sites);
        m_SiteWebInfoArray.CopyFrom(webInfo);
        SaveProject();
        UpdateAllViews(nullptr, kHintDevicesRemoved);
        SelectDevice(m_nCurDevIndex);
        if (!m_bReportDoc)
            TellNavPanelSitesChanged(services);
    }
    EndSetup();
}

// The panel shows the sites anew and selects the last device.
void CQuorixDoc::TellNavPanelSitesChanged(CProjectServices& services)
{
    if (!services.InitNavPanel(*this)) {
        GetDebugObj().DiagLine("Fail initializing NavPanel.");
        return;
    }
    if (GetDataSrcCount() > 0) // no device to select otherwise
        services.SendNavBarMessage(kMsgNavSelectDevice, static_cast<WPARAM>(GetDataSrcCount() - 1), 0);
}

void CQuorixDoc::OnUpdateSetupSite(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!GetProjectServices().IsReportWindowActive());
}

void CQuorixDoc::OnSetupGroupInterrogation()
{
    if (!BeginSetup())
        return;
    CGroupDataSrcArray groups;
    groups.CopyFrom(m_GroupIntrgArray);
    if (GetProjectServices().EditDataSrcGroups(*this, 1, groups, nullptr)) {
        m_GroupIntrgArray.CopyFrom(groups);
        SaveProject();
    }
    EndSetup();
}
