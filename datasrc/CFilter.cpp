#include "datasrc/CFilter.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CTime.h"

#include <stdexcept>
#include <utility>

IMPLEMENT_DYNAMIC(CFilter, CObject)

CFilter::CFilter(std::unique_ptr<CFilterWindow> window) : m_pWindow(std::move(window))
{
    if (!m_pWindow)
        throw std::invalid_argument("CFilter needs a daily window");
}

CFilter::~CFilter() = default;

void CFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_nEnabled;
    } else {
        int nVersion = 0;
        ar >> nVersion >> m_nEnabled;
    }
    m_pWindow->Serialize(ar);
    m_ValFilter.Serialize(ar);
}

BOOL CFilter::IsOutsideWindow(const CTime& time) const
{
    if (!IsTimeWindowMode())
        return FALSE;
    return !m_pWindow->IsInWindow(time);
}
