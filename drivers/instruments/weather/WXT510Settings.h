#pragma once
// The transmitter's message settings of a WXT510 configuration, shared by
// the settings write and its verification: the selection strings of the
// four message groups, the update intervals and the unit letters the
// settings commands carry.

#include "model/CWXT510Config.h"

#include "platform/afx/CString.h"

#include <vector>

namespace wxt510 {

// The eight '1'/'0' characters of a group's selection.
CString WindSelection(const CWXT510Config& config);
CString PTUSelection(const CWXT510Config& config);
CString PrecipSelection(const CWXT510Config& config);
CString SupervisorSelection(const CWXT510Config& config);

// The wind update interval for an averaging time; the averaging time
// becomes a whole multiple of it.
int WindUpdateInterval(int& nAvgTime);

// The PTU and precipitation groups update every 4 s.
inline constexpr int kGroupUpdateInterval = 4;
// The supervisor's interval: 15 s with heating control, else 4.
int SupervisorInterval(const CWXT510Config& config);

inline char SpeedUnitLetter(const CWXT510Config& c) { return c.m_nUnitSystem ? 'K' : 'S'; }
inline char PressureUnitLetter(const CWXT510Config& c) { return c.m_nUnitSystem ? 'M' : 'I'; }
inline char TempUnitLetter(const CWXT510Config& c) { return c.m_nUnitSystem ? 'C' : 'F'; }
inline char RainUnitLetter(const CWXT510Config& c) { return c.m_nUnitSystem ? 'M' : 'I'; }
inline char HailUnitLetter(const CWXT510Config& c) { return c.m_bLogHailHits ? 'H' : RainUnitLetter(c); }
inline char RainResetLetter(const CWXT510Config& c) { return c.m_bLogTotalRain ? 'M' : 'A'; }
inline char HeatingLetter(const CWXT510Config& c) { return c.m_bHeatingControl ? 'Y' : 'N'; }

// The settings commands of the configuration, without address and line
// end, in the order they are sent: the polled mode, then the wind, PTU,
// precipitation and supervisor groups. Building the wind interval aligns
// the configuration's averaging time.
std::vector<CString> SettingsCommands(CWXT510Config& config);

} // namespace wxt510
