#pragma once
// The power-up windows of a logger's communication device or of a cellular
// modem: up to four windows, each a start in seconds after midnight (-1 for
// an unused window) and a duration in seconds, with the schedule's mode
// (2 a single window; otherwise the four windows). The device's cell
// schedule carries these values to and from the logger commands.

struct CCellPowerWindows {
    static constexpr int NumWindows = 4;
    static constexpr int ModeSingle = 2;
    static constexpr int Unused = -1;

    CCellPowerWindows()
    {
        for (int i = 0; i < NumWindows; ++i) {
            nStart[i] = Unused;
            nDuration[i] = 0;
        }
    }

    int nMode = 0;
    int nStart[NumWindows];
    int nDuration[NumWindows];
};
