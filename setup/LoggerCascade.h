#pragma once
// The route hop of a logger cascade keeps its values as text: five
// integers "%d %d %d %d %d" (first relay address, its port index, second
// relay used, second relay address, its port index) or, in older chains,
// two ("%d %d", the first relay alone).

#include "platform/afx/CString.h"

struct CLoggerCascade {
    static constexpr int MaxAddress = 255;
    // "Port 0" to "Port 6" and "RS-485".
    static constexpr int MaxPortIndex = 7;

    int nFirstAddr = 1;
    int nFirstPort = 0;
    int bSecond = 0;
    int nSecondAddr = 0;
    int nSecondPort = 0;

    // Reads exactly five or exactly two integers in range. Any other text
    // (letters, a sixth number, a port outside the list) leaves the values
    // as they were and answers FALSE: nothing is taken from half a text.
    BOOL Parse(const CString& text);
    CString Format() const;
};
