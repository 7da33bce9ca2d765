#pragma once
// The daily time window a data source's filter tests sample times against,
// and whose record the filter carries inside its own. The interrogation
// schedules' daily part provides it; the filter needs no more of it than
// these two operations.

#include "platform/afx/AfxTypes.h"

class CArchive;
class CTime;

class CFilterWindow {
public:
    virtual ~CFilterWindow() = default;

    // Writes or reads the window's own record, in place.
    virtual void Serialize(CArchive& ar) = 0;

    // Whether the local time of day and weekday of the time lie inside the
    // window.
    virtual BOOL IsInWindow(const CTime& time) const = 0;
};
