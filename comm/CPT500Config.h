#pragma once
// What the DO-500 page reads from the pressure transducer through the
// logger: its address and three values as the logger returns them. A value
// still at NotRead was not read.

#include "platform/afx/AfxTypes.h"

struct CPT500Config {
    static constexpr float NotRead = -99999.99F;
    static bool IsRead(float value) { return value >= -99999.0F; }

    BYTE nAddress = 1;
    float fTemperature = NotRead;
    float fPressure = NotRead;
    float fZeroOffset = NotRead;
};
