#include "reports/model/CReportDoc.h"

IMPLEMENT_DYNAMIC(CReportDoc, CObject)

CReportItem* CReportDoc::GetReportItemAt(int index) const
{
    if (index < 0 || index >= GetReportItemCount())
        return nullptr;
    return m_items[static_cast<std::size_t>(index)].get();
}

CReportItem& CReportDoc::AddReportItem(int statKind, std::unique_ptr<CReptParm> parm, const CString& statTitle)
{
    m_items.push_back(std::make_unique<CReportItem>(statKind, std::move(parm), statTitle));
    return *m_items.back();
}

CReportItem& CReportDoc::AddBorrowedItem(int statKind, CReptParm* pParm, const CString& statTitle)
{
    m_items.push_back(std::make_unique<CReportItem>(statKind, pParm, statTitle));
    return *m_items.back();
}
