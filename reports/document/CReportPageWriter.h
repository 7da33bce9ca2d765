#pragma once
// What the report document asks of its view: write the report's HTML page
// to a path and show it, or write the report as a PDF file. The report view
// implements it; the document finds it among its views.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CMirelReportDoc;

class CReportPageWriter {
public:
    virtual ~CReportPageWriter() = default;
    virtual void OutputToHTMLFile(LPCTSTR lpszPath) = 0;
    // The report as a PDF file at path; with bAsk its messages are shown and
    // the user is offered to view the file. FALSE when it was not written.
    virtual BOOL OutputToPdf(const CString& /*path*/, CMirelReportDoc& /*doc*/, BOOL /*bAsk*/) { return FALSE; }
};
