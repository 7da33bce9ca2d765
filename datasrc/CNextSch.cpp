#include "datasrc/CNextSch.h"

#include "datasrc/ScheduleClock.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CNextSch, CObject, 1)

CNextSch::CNextSch() : m_next(GetScheduleTime()) {}

BOOL CNextSch::IsDue() const
{
    return IsDueAt(GetScheduleTime());
}

void CNextSch::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_bValid << static_cast<int>(m_next.GetTime());
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion != Version)
        AfxThrowArchiveException(CArchiveException::badSchema, "CNextSch: unknown record version");
    int bValid = 0;
    int nNext = 0;
    ar >> bValid >> nNext;
    Set(bValid, CTime(nNext));
}
