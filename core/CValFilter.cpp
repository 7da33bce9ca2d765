#include "core/CValFilter.h"

#include "platform/afx/CArchive.h"

namespace {
constexpr int kValFilterVersion = 1;
}

IMPLEMENT_SERIAL(CValFilter, CObject, 1)

void CValFilter::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kValFilterVersion << m_dwWord[0] << m_dwWord[1] << m_nValue[0] << m_nValue[1] << m_nValue[2]
           << m_dValue[0] << m_dValue[1];
        return;
    }
    int version = 0;
    ar >> version >> m_dwWord[0] >> m_dwWord[1] >> m_nValue[0] >> m_nValue[1] >> m_nValue[2] >> m_dValue[0]
        >> m_dValue[1];
}
