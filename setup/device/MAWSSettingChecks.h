#pragma once
// The checks of the station settings that the weather station's setup page
// and its parameters form share: values the station's commands can carry.
// Each refuses with the standard range prompt, in a box named after the
// field, and ends the exchange.

class CDataExchange;

// The widest altitude or pressure-sensor level, in feet, either way. The
// station reports a level it has not been given as -9999999 m (about
// -32.8 million ft), which the forms show and must take back unchanged.
inline constexpr double kMAWSMaxLevelFeet = 99999999.0;
// The largest battery capacity, in ampere-hours.
inline constexpr double kMAWSMaxBatteryCapacity = 99999999.0;
// The largest sensitivity whose gain (1000000 / sensitivity, truncated) is
// not 0; 0 itself stands for a sensor without a calibration.
inline constexpr double kMAWSMaxSensitivity = 1000000.0;

void DDV_MAWSLevelFeet(CDataExchange* pDX, double dFeet);
void DDV_MAWSBatteryCapacity(CDataExchange* pDX, double dAmpereHours);
void DDV_MAWSSensitivity(CDataExchange* pDX, double dSensitivity);
