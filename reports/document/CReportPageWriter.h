#pragma once
// What the report document asks of its view: write the report's HTML page
// to a path and show it. The report view implements it; the document finds
// it among its views.

#include "platform/afx/AfxTypes.h"

class CReportPageWriter {
public:
    virtual ~CReportPageWriter() = default;
    virtual void OutputToHTMLFile(LPCTSTR lpszPath) = 0;
};
