#include "reports/document/CReportDocEmailSource.h"

#include "reports/document/CMirelReportDoc.h"

const CReptSchedule& CReportDocEmailSource::GetReptSchedule() const
{
    return m_doc.GetSchedule();
}

const CReptProperty& CReportDocEmailSource::GetReptProperty() const
{
    return m_doc.GetReptProperty();
}

std::vector<const CReptProperty*> CReportDocEmailSource::GetItemReptProperties() const
{
    std::vector<const CReptProperty*> properties;
    for (int i = 0; i < m_doc.GetItemCount(); ++i) {
        if (const CReptParm* item = m_doc.GetItem(i))
            properties.push_back(&item->GetProperty());
    }
    return properties;
}
