#pragma once
// An interrogation schedule: on which days and at which times of day a piece
// of work is due (its daily part), the cached next due time (its next part)
// and the power schedule of a logger's communication device (its cell part,
// which the schedule itself does not consult). Data sources hold one for
// interrogation and one for clock synchronisation; the project document,
// the reports and the Modbus servers hold their own.
//
// The owner asks IsDue on its tick, does the work, and calls UpdateNextTime,
// which counts from the current time: due times missed while the program was
// busy or closed are not replayed.
//
// Archive (version 2): version, enabled flag, then the daily, next and cell
// parts each by its own Serialize (no class tags). Version 1 records hold no
// enabled flag, which then keeps its value.

#include "datasrc/CCellSch.h"
#include "datasrc/CDailySch.h"
#include "datasrc/CDataSrcSchedule.h"
#include "datasrc/CNextSch.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CTime.h"
#include "platform/afx/StateChangeCount.h"

class CInterrogateSch : public CObject, public CInterrogateSchedule {
    DECLARE_SERIAL(CInterrogateSch)
public:
    static constexpr int Version = 2;

    // Enabled, each part with its defaults.
    CInterrogateSch();

    // The daily part's next due time from the schedule clock into the next
    // part; returns the next part's valid flag.
    BOOL UpdateNextTime() override;
    // Enabled and the next part is due (now strictly after its time).
    BOOL IsDue() const;
    BOOL IsDue(CTime now) const override;
    CTime GetNextTime() const override { return m_Next.GetNextTime(); }
    BOOL IsEnabled() const override { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) override
    {
        AfxNoteStateChange();
        m_bEnabled = bEnabled;
    }
    BOOL IsNotDueUntil(CTime& until) const override;
    void SetInterrogateOffset(int nSeconds) override { m_Daily.SetOffset(nSeconds); }
    int GetInterrogateOffset() const override { return m_Daily.GetOffset(); }
    // The daily part's due times in (from, to].
    int CountDueTimes(CTime from, CTime to) const override { return m_Daily.CountScheduledTimes(from, to); }

    // Enabled, and the daily part every interval over every day with the
    // offset.
    void SetInterval(int nInterval, int nOffset);
    // Disabled, and no day marked.
    void Disable();
    // Enabled, and every day marked.
    void EnableAllDays();

    void Copy(const CInterrogateSch& other);
    // Daily parts, enabled flags and next parts equal; the cell part is not
    // compared.
    BOOL IsEqual(const CInterrogateSch& other) const;
    bool operator!=(const CInterrogateSch& other) const { return !IsEqual(other); }
    void DumpNextSch() const {}

    CDailySch& GetDailySch() { return m_Daily; }
    const CDailySch& GetDailySch() const { return m_Daily; }
    CNextSch& GetNextSch() { return m_Next; }
    const CNextSch& GetNextSch() const { return m_Next; }
    CCellSch& GetCellSch() { return m_Cell; }
    const CCellSch& GetCellSch() const { return m_Cell; }

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);

    int m_bEnabled = 1;
    CDailySch m_Daily;
    CNextSch m_Next;
    CCellSch m_Cell;
};
