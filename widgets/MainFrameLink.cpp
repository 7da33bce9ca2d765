#include "widgets/MainFrameLink.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

namespace {

MainFramePanelFactory g_basemapBarFactory = nullptr;
MainFramePanelFactory g_reportBarFactory = nullptr;
CRuntimeClass* g_pLiveAlarmViewClass = nullptr;

} // namespace

CMainFrameLink* GetMainFrameLink()
{
    return dynamic_cast<CMainFrameLink*>(AfxGetMainWnd());
}

void SetBasemapBarFactory(MainFramePanelFactory factory)
{
    g_basemapBarFactory = factory;
}

MainFramePanelFactory GetBasemapBarFactory()
{
    return g_basemapBarFactory;
}

void SetReportBarFactory(MainFramePanelFactory factory)
{
    g_reportBarFactory = factory;
}

MainFramePanelFactory GetReportBarFactory()
{
    return g_reportBarFactory;
}

void SetLiveAlarmViewClass(CRuntimeClass* pViewClass)
{
    g_pLiveAlarmViewClass = pViewClass;
}

CRuntimeClass* GetLiveAlarmViewClass()
{
    return g_pLiveAlarmViewClass;
}
