#pragma once
// The cached next due time of an interrogation schedule, and whether there
// is one.
//
// Archive (version 1): version, valid flag, next time (32 bits).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CTime.h"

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
    void SetValid(BOOL bValid) { m_bValid = bValid; }
    CTime GetNextTime() const { return m_next; }
    void Set(BOOL bValid, CTime next)
    {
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
