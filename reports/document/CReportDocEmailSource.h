#pragma once
// A report document as the report sender reads it.

#include "reports/document/ReportEmail.h"

class CMirelReportDoc;

class CReportDocEmailSource : public CReportEmailSource {
public:
    explicit CReportDocEmailSource(const CMirelReportDoc& doc) : m_doc(doc) {}

    const CReptSchedule& GetReptSchedule() const override;
    const CReptProperty& GetReptProperty() const override;
    std::vector<const CReptProperty*> GetItemReptProperties() const override;

private:
    const CMirelReportDoc& m_doc;
};
