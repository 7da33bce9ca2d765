#pragma once
// The editor of a daily schedule that the interrogation and clock-sync
// schedule pages and the clock auto-sync dialog share. It works on the
// window's working copy of a schedule: the weekday boxes, the mode radios,
// the offset edit and the Enable box exchange directly with its fields; the
// interval edit shows minutes; the window and the four times of day are
// time pickers put in place of the template's "<TimeCTRL>" placeholders.

#include "datasrc/CInterrogateSch.h"
#include "platform/ui/CCommonCtrls.h"

#include <array>

class CDataExchange;
class CWnd;

class CDailySchEditor {
public:
    enum {
        IDC_SUN = 1334,
        IDC_MON = 1328, // to 1333, Saturday
        IDC_EVERY = 1337,
        IDC_AT = 1305,
        IDC_INTERVAL = 1335,
        IDC_WINDOW_START = 1359,
        IDC_WINDOW_END = 1360,
        IDC_TIME1 = 1366, // to 1369
        IDC_OFFSET = 1336,
        IDC_ENABLE = 2153,
        IDC_FILTER = 2152,
    };
    static constexpr int kMaxIntervalMinutes = 1439;
    static constexpr int kTimeCount = CDailySch::kTimeCount;
    static constexpr const char* kNoTimeWarning = "WARNING: No interrogation schedule specified.";
    static constexpr const char* kInvalidTime = "Invalid time";

    explicit CDailySchEditor(CInterrogateSch& work) : m_Work(work) {}

    // The interval edit's minutes; 360 until loaded.
    int m_nIntervalMin = 360;

    // The pickers in place of the placeholders, the times of day first,
    // showing the working copy; the interval in minutes from its seconds.
    void Load(CWnd& wnd);
    // Every field and the interval minutes, the interval range-checked.
    void Exchange(CDataExchange* pDX);
    // Mode 0 enables the interval and the window, mode 1 the four times.
    void EnableModeControls(CWnd& wnd);
    // Enables the schedule's controls (and the filter box when there is
    // one) by the Enable box, then the mode's.
    void EnableByEnableFlag(CWnd& wnd);
    // Moves the pickers into the working copy by its mode: the times of day
    // sorted with the empty ones last (the warning when none is set), or the
    // interval and the window, start before end. FALSE after "Invalid time"
    // when a window picker cannot be read.
    BOOL StorePickers();

    CDateTimeCtrl& TimePicker(int i) { return m_TimePickers.at(static_cast<std::size_t>(i)); }
    CDateTimeCtrl& WindowPicker(int i) { return m_WindowPickers.at(static_cast<std::size_t>(i)); }

    // A seconds-of-day value as today's date at that time.
    static CTime OnToday(int nSecondsOfDay);
    static int SecondsOfDay(const CTime& t) { return t.GetHour() * 3600 + t.GetMinute() * 60 + t.GetSecond(); }
    // The control ids of the seven weekday boxes, Sunday first.
    static int DayID(int nWeekday) { return nWeekday == 0 ? IDC_SUN : IDC_MON + nWeekday - 1; }

private:
    CInterrogateSch& m_Work;
    std::array<CDateTimeCtrl, kTimeCount> m_TimePickers;
    std::array<CDateTimeCtrl, 2> m_WindowPickers;
};
