#pragma once
// The logging settings of one logger (or of a sensor under the computer
// device) as the project setup wizard's Log page edits them. The entry
// keeps its intervals in seconds; the page shows whole minutes.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CKiv_DevLibNode;

struct CLoggerLogSettings {
    static constexpr int MaxIntervalMinutes = 1440;
    enum { LOG_INSTANTANEOUS = 0, LOG_AVERAGE = 1, LOG_MINIMUM = 2, LOG_MAXIMUM = 3 };

    int nLogMinutes = 0;
    int nSampleMinutes = 0;
    int bLogToPC = 0;
    int nLogValue = -1;
    int nMemoryMode = -1;
    int nLogMode = 0;
    CString trigger;

    void LoadFrom(const CKiv_DevLibNode& entry);

    // Writes into the entry each value that differs from `loaded` (what
    // LoadFrom gave for this entry): intervals the user left alone keep
    // their seconds, so 90 s is not cut to the 60 s that 1 minute would
    // write back; a change to either interval writes both. TRUE when
    // anything was written.
    BOOL WriteChangesTo(CKiv_DevLibNode& entry, const CLoggerLogSettings& loaded) const;

    // The message of the first rule the two intervals (minutes) break with
    // the log value, or null when they are valid.
    static const char* CheckIntervals(int nSample, int nLog, int nLogValue);
    const char* CheckIntervals() const { return CheckIntervals(nSampleMinutes, nLogMinutes, nLogValue); }

    bool operator==(const CLoggerLogSettings&) const = default;
};
