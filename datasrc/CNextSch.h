#pragma once
// The cached next due time of an interrogation schedule, and whether there
// is one.
//
// Archive (version 1): version, valid flag, next time (32 bits).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CTime.h"
#include "platform/afx/StateChangeCount.h"

class CNextSch : public CObject {
    DECLARE_SERIAL(CNextSch)
public:
    static constexpr int Version = 1;

    // Not valid, the next time the schedule clock's current time.
    CNextSch();

    // Valid and the time is strictly later than the next time.
    BOOL IsDue() const;
    BOOL IsDueAt(CTime now) const { return m_bValid && now > m_next; }

    BOOL IsValid() const { return m_bValid; }
    void SetValid(BOOL bValid) { Set(bValid, m_next); }
    CTime GetNextTime() const { return m_next; }
    // A change is noted (StateChangeCount.h): the time is stored, and the
    // document's idle tick trusts the earliest next time only while no
    // change was noted.
    void Set(BOOL bValid, CTime next)
    {
        if ((m_bValid != 0) == (bValid != 0) && m_next == next)
            return;
        AfxNoteStateChange();
        m_bValid = bValid;
        m_next = next;
    }

    void Copy(const CNextSch& other) { Set(other.m_bValid, other.m_next); }
    BOOL IsEqual(const CNextSch& other) const { return m_bValid == other.m_bValid && m_next == other.m_next; }

    void Serialize(CArchive& ar) override;

private:
    int m_bValid = 0;
    CTime m_next;
};
