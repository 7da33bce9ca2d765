#include "reports/document/ReportTemplateClasses.h"

namespace {

CRuntimeClass* g_pReportViewClass = nullptr;

} // namespace

void SetReportViewClass(CRuntimeClass* pViewClass)
{
    g_pReportViewClass = pViewClass;
}

CRuntimeClass* GetReportViewClass()
{
    return g_pReportViewClass;
}
