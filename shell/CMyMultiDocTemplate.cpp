#include "shell/CMyMultiDocTemplate.h"

#include "platform/ui/CDocument.h"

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
    return pDocument;
}
