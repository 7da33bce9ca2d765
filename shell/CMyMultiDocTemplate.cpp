#include "shell/CMyMultiDocTemplate.h"

#include "platform/ui/CDocument.h"
#include "reports/document/CMirelReportDoc.h"

IMPLEMENT_DYNAMIC(CMyMultiDocTemplate, CMultiDocTemplate)

CMyMultiDocTemplate::CMyMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                         CRuntimeClass* pViewClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CDocument* CMyMultiDocTemplate::CreateNewDocument()
{
    CDocument* pDocument = CMultiDocTemplate::CreateNewDocument();
    if (auto* report = dynamic_cast<CReportNameTarget*>(pDocument))
        report->SetReportName(m_strPendingReportName);
    // A report made on a named project uses it without asking.
    if (auto* report = dynamic_cast<CMirelReportDoc*>(pDocument))
        report->SetPresetProjectPath(m_strPendingReportName);
    return pDocument;
}
