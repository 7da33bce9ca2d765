#include "drivers/instruments/weather/WXT510Settings.h"

namespace wxt510 {

namespace {

constexpr int kShortestWindInterval = 4;
// The wind interval grows once an average would take more updates.
constexpr int kMostWindUpdatesPerAverage = 12;
constexpr int kHeatingSupervisorInterval = 15;

CString Selection(std::initializer_list<int> flags, const char* padding)
{
    CString text;
    for (int bFlag : flags)
        text += bFlag ? "1" : "0";
    text += padding;
    return text;
}

CString Format(const char* format, auto... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

} // namespace

int WindUpdateInterval(int& nAvgTime)
{
    int nInterval = kShortestWindInterval;
    if (nAvgTime > kShortestWindInterval && nAvgTime / kShortestWindInterval > kMostWindUpdatesPerAverage)
        nInterval = nAvgTime / kMostWindUpdatesPerAverage;
    nAvgTime = nInterval * (nAvgTime / nInterval);
    return nInterval;
}

CString WindSelection(const CWXT510Config& c)
{
    return Selection({c.m_bDirMin, c.m_bDirAvg, c.m_bDirMax, c.m_bSpeedMin, c.m_bSpeedAvg, c.m_bSpeedMax}, "00");
}

CString PTUSelection(const CWXT510Config& c)
{
    return Selection({c.m_bPressure, c.m_bAirTemp, c.m_bIntTemp, c.m_bHumidity}, "0000");
}

CString PrecipSelection(const CWXT510Config& c)
{
    return Selection({c.m_bRainAmount, c.m_bRainDuration, c.m_bRainIntensity, c.m_bHailAmount, c.m_bHailDuration,
                      c.m_bHailIntensity},
                     "00");
}

CString SupervisorSelection(const CWXT510Config& c)
{
    return Selection({c.m_bHeatingTemp, c.m_bHeatingVoltage, c.m_bSupplyVoltage, c.m_bRefVoltage}, "0000");
}

int SupervisorInterval(const CWXT510Config& config)
{
    return config.m_bHeatingControl ? kHeatingSupervisorInterval : kGroupUpdateInterval;
}

std::vector<CString> SettingsCommands(CWXT510Config& c)
{
    const CString wind = WindSelection(c);
    const CString ptu = PTUSelection(c);
    const CString precip = PrecipSelection(c);
    const CString supervisor = SupervisorSelection(c);
    const int nWindInterval = WindUpdateInterval(c.m_nAvgTime);
    return {
        "XU,M=P",
        Format("WU,R=%s%s", wind.GetString(), wind.GetString()),
        Format("WU,I=%d", nWindInterval),
        Format("WU,A=%d", c.m_nAvgTime),
        Format("WU,U=%c,D=%d,N=W", SpeedUnitLetter(c), c.m_nDirCorrection),
        Format("TU,R=%s%s", ptu.GetString(), ptu.GetString()),
        Format("TU,I=%d", kGroupUpdateInterval),
        Format("TU,P=%c,T=%c", PressureUnitLetter(c), TempUnitLetter(c)),
        Format("RU,R=%s%s", precip.GetString(), precip.GetString()),
        Format("RU,I=%d", kGroupUpdateInterval),
        Format("RU,U=%c,S=%c", RainUnitLetter(c), HailUnitLetter(c)),
        Format("RU,Z=%c", RainResetLetter(c)),
        Format("SU,R=%s%s", supervisor.GetString(), supervisor.GetString()),
        Format("SU,I=%d", SupervisorInterval(c)),
        Format("SU,S=Y,H=%c", HeatingLetter(c)),
    };
}

} // namespace wxt510
