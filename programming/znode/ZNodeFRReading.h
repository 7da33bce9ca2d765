#pragma once
// What a Z-Node FR node's ADC count means, and how a node's temperature is
// judged against a reference in a verification bath.
//
// The node measures its thermistor against a 10 kOhm resistor from a 1.2 V
// reference with a 28-bit converter; the thermistor's Steinhart-Hart
// coefficients turn its resistance into a temperature.

#include "platform/afx/AfxTypes.h"

namespace znodefr {

// Node status values of a verification cycle.
enum NodeStatus : BYTE {
    StatusNone = 0,
    StatusPass = 1,
    StatusFail075 = 2,
    StatusFail015 = 3,
    StatusComm = 4,
};

// Degrees C from an ADC count.
double AdcToCelsius(DWORD nCount);

// The failure limits: a node passes below the first; from the first it
// fails "0.075C", from the second also "0.1C", from the third also the
// hidden "0.15C+". Each sits a little above the label it counts under.
constexpr float kFirstLimit = 0.0755f;
constexpr float kSecondLimit = 0.15f;
constexpr float kThirdLimit = 0.175f;

struct FailCounts {
    int nFail075 = 0;
    int nFail01 = 0;
    int nFail015 = 0;
};

// The status of a node that read temperature, against the reference; the
// counts grow by the limits it fails.
BYTE Judge(float fTemperature, float fReference, FailCounts& counts);

} // namespace znodefr
