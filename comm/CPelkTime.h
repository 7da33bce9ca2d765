#pragma once
// One logger time (seconds since 1 March 1984 00:00 of the logger's wall
// clock) as a value that formats itself. The count is kept in a CTime whose
// seconds are logger seconds, not a Unix time: only the conversions of
// PelkTimeCount.h read it.

#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <ctime>

class CPelkTime {
public:
    // The time is left unset (0, 1 March 1984 00:00).
    CPelkTime() = default;
    explicit CPelkTime(long nSeconds) : m_time(nSeconds) {}

    // The time's fields through strftime; at most 63 characters, an output
    // that would be longer gives an empty text.
    CString Format(const char* pFormat);
    // Fills pTm, or the object's own tm when null, with the time's fields
    // and returns it.
    std::tm* GetTm(std::tm* pTm = nullptr);

    CTime m_time{0};
    std::tm m_tm{};
};
