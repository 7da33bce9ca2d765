#include "datasrc/CInterrogateSch.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <limits>

namespace {

// The until of a schedule that is never due.
constexpr __time64_t kNeverDue = std::numeric_limits<__time64_t>::max();

} // namespace

IMPLEMENT_SERIAL(CInterrogateSch, CObject, 1)

CInterrogateSch::CInterrogateSch() = default;

BOOL CInterrogateSch::UpdateNextTime()
{
    m_Daily.CalcNextTime(m_Next);
    return m_Next.IsValid();
}

BOOL CInterrogateSch::IsDue() const
{
    return m_bEnabled && m_Next.IsDue();
}

BOOL CInterrogateSch::IsDue(CTime now) const
{
    return m_bEnabled && m_Next.IsDueAt(now);
}

BOOL CInterrogateSch::IsNotDueUntil(CTime& until) const
{
    // Neither the flag nor the next part changes without a note.
    until = m_bEnabled && m_Next.IsValid() ? m_Next.GetNextTime() : CTime(static_cast<__time64_t>(kNeverDue));
    return TRUE;
}

void CInterrogateSch::SetInterval(int nInterval, int nOffset)
{
    AfxNoteStateChange();
    m_bEnabled = 1;
    m_Daily.SetInterval(nInterval, nOffset);
}

void CInterrogateSch::Disable()
{
    AfxNoteStateChange();
    m_bEnabled = 0;
    m_Daily.SetAllDayMarks(0);
}

void CInterrogateSch::EnableAllDays()
{
    AfxNoteStateChange();
    m_bEnabled = 1;
    m_Daily.SetAllDayMarks(1);
}

void CInterrogateSch::Copy(const CInterrogateSch& other)
{
    AfxNoteStateChange();
    m_bEnabled = other.m_bEnabled;
    m_Daily.Copy(other.m_Daily);
    m_Next.Copy(other.m_Next);
    m_Cell.Copy(other.m_Cell);
}

BOOL CInterrogateSch::IsEqual(const CInterrogateSch& other) const
{
    return m_Daily.IsEqual(other.m_Daily) && m_bEnabled == other.m_bEnabled && m_Next.IsEqual(other.m_Next);
}

void CInterrogateSch::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << m_bEnabled;
    m_Daily.Serialize(ar);
    m_Next.Serialize(ar);
    m_Cell.Serialize(ar);
}

// Read into a copy, so that a refused or short record (in any part) leaves
// this schedule as it was.
void CInterrogateSch::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > Version)
        AfxThrowArchiveException(CArchiveException::badSchema, "CInterrogateSch: unknown record version");
    // What is read is what the file holds, not a change.
    const CQuietStateChanges reading;
    CInterrogateSch loaded;
    loaded.Copy(*this);
    if (nVersion >= 2)
        ar >> loaded.m_bEnabled;
    loaded.m_Daily.Serialize(ar);
    loaded.m_Next.Serialize(ar);
    loaded.m_Cell.Serialize(ar);
    Copy(loaded);
}
