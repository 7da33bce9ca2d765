#include "reports/document/ReportSetupHook.h"

namespace {

ReportSetupShower g_pShowReportOtherSetup = nullptr;

} // namespace

void SetReportOtherSetupShower(ReportSetupShower pShow)
{
    g_pShowReportOtherSetup = pShow;
}

ReportSetupShower GetReportOtherSetupShower()
{
    return g_pShowReportOtherSetup;
}
