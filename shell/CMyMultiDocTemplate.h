#pragma once
// The document template of the report documents: every document it creates
// that takes a report name receives the pending report name. The
// application stores a name here before it opens a named report through
// the template; the name stays until it is replaced, so a report opened
// after a named one carries the same name.

#include "platform/ui/CDocTemplate.h"

// What a report document offers the template: its report name.
class CReportNameTarget {
public:
    virtual ~CReportNameTarget() = default;
    virtual void SetReportName(LPCTSTR lpszName) = 0;
};

class CMyMultiDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CMyMultiDocTemplate)
public:
    CMyMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                        CRuntimeClass* pViewClass);

    CDocument* CreateNewDocument() override;

    CString m_strPendingReportName;
};
