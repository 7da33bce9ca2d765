#pragma once
// How the program logs an instrument that keeps no log of its own (or
// whose log it ignores): the interval at which the program logs it, whether
// it does, and a level offset for the instruments that report a level.
// The new-device wizard fills one for the device it creates.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CPCLogSetting : public CObject {
    DECLARE_DYNAMIC(CPCLogSetting)
public:
    CPCLogSetting() = default;

    int m_nLogInterval = 0; // seconds
    int m_bLogToPC = 0;
    double m_dLevelOffset = 0.0; // feet
};
