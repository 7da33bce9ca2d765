#include "reports/document/CReportShellLink.h"

namespace {

CReportShellLink g_defaultReportShellLink;
CReportShellLink* g_pReportShellLink = nullptr;

} // namespace

CReportShellLink& GetReportShellLink()
{
    return g_pReportShellLink != nullptr ? *g_pReportShellLink : g_defaultReportShellLink;
}

void SetReportShellLink(CReportShellLink* pLink)
{
    g_pReportShellLink = pLink;
}
