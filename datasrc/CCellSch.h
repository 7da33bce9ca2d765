#pragma once
// The power schedule of a logger's communication device: when the device is
// switched on. Mode 0: always on. Mode 1: up to four daily windows, each a
// start (seconds since local midnight, -1 empty) and a length in seconds.
// Mode 2: periodic, start[0] the period and duration[0] the on-time at the
// beginning of each period counted from local midnight, in seconds.
//
// Archive (version 3): version, the count 4, each window's start and
// duration, extra, mode. Loading keeps the first four windows of a longer
// list; version 1 records end before extra (which keeps its value), and
// records before version 3 hold no mode: they are mode 1.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CTime.h"

#include <array>

class CCellSch : public CObject {
    DECLARE_SERIAL(CCellSch)
public:
    static constexpr int Version = 3;
    static constexpr int kModeAlwaysOn = 0;
    static constexpr int kModeWindows = 1;
    static constexpr int kModePeriodic = 2;
    static constexpr int kWindowCount = 4;
    static constexpr int kEmptyStart = -1;

    // Always on, every window empty.
    CCellSch();

    // Whether the communication device is switched on at the schedule
    // clock's current time, or at now.
    BOOL IsPowerOn() const;
    BOOL IsPowerOnAt(CTime now) const;

    // Every field, extra too.
    void Copy(const CCellSch& other);
    // The windows (a start only where the duration is not 0) and the mode;
    // extra is not compared.
    BOOL IsEqual(const CCellSch& other) const;

    int GetMode() const { return m_nMode; }
    void SetMode(int nMode) { m_nMode = nMode; }
    int GetStart(int i) const { return m_starts.at(static_cast<std::size_t>(i)); }
    int GetDuration(int i) const { return m_durations.at(static_cast<std::size_t>(i)); }
    void SetWindow(int i, int nStart, int nDuration)
    {
        m_starts.at(static_cast<std::size_t>(i)) = nStart;
        m_durations.at(static_cast<std::size_t>(i)) = nDuration;
    }
    int GetExtra() const { return m_nExtra; }
    void SetExtra(int nExtra) { m_nExtra = nExtra; }

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);
    BOOL IsInWindow(long long s) const;
    BOOL IsInPeriodOnTime(long long s) const;

    int m_nMode = kModeAlwaysOn;
    std::array<int, kWindowCount> m_starts{kEmptyStart, kEmptyStart, kEmptyStart, kEmptyStart};
    std::array<int, kWindowCount> m_durations{};
    int m_nExtra = 0;
};
