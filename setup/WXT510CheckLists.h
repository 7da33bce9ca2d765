#pragma once
// The WXT510 values a user ticks in the multi-select drop-downs of the
// transmitter's pages: each drop-down's control id and its items, in the
// order the lists show them, each item bound to its settings flag.

#include "model/CWXT510Config.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

#include <span>

namespace wxt510checks {

struct CheckItem {
    const char* text;
    int CWXT510Config::* flag;
};

inline constexpr CheckItem kDirection[] = {
    {"Min", &CWXT510Config::m_bDirMin}, {"Avg", &CWXT510Config::m_bDirAvg}, {"Max", &CWXT510Config::m_bDirMax}};
inline constexpr CheckItem kSpeed[] = {
    {"Min", &CWXT510Config::m_bSpeedMin}, {"Avg", &CWXT510Config::m_bSpeedAvg}, {"Max", &CWXT510Config::m_bSpeedMax}};
inline constexpr CheckItem kRain[] = {{"Amount", &CWXT510Config::m_bRainAmount},
                                      {"Duration", &CWXT510Config::m_bRainDuration},
                                      {"Intensity", &CWXT510Config::m_bRainIntensity}};
inline constexpr CheckItem kHail[] = {{"Amount", &CWXT510Config::m_bHailAmount},
                                      {"Duration", &CWXT510Config::m_bHailDuration},
                                      {"Intensity", &CWXT510Config::m_bHailIntensity}};
inline constexpr CheckItem kPTU[] = {{"Barometric pressure", &CWXT510Config::m_bPressure},
                                     {"Air temp", &CWXT510Config::m_bAirTemp},
                                     {"Internal temp", &CWXT510Config::m_bIntTemp},
                                     {"Relative humidity", &CWXT510Config::m_bHumidity}};
inline constexpr CheckItem kSupervisor[] = {{"Heating control", &CWXT510Config::m_bHeatingControl},
                                            {"Heating temp", &CWXT510Config::m_bHeatingTemp},
                                            {"Heating voltage", &CWXT510Config::m_bHeatingVoltage},
                                            {"Suppy voltage", &CWXT510Config::m_bSupplyVoltage},
                                            {"Ref voltage", &CWXT510Config::m_bRefVoltage}};

struct CheckCombo {
    int nID;
    std::span<const CheckItem> items;
};

inline constexpr int kComboCount = 6;
inline constexpr CheckCombo kCheckCombos[kComboCount] = {
    {2285, kDirection}, {2286, kSpeed}, {2288, kRain}, {2289, kHail}, {2291, kPTU}, {2292, kSupervisor}};

// The wind limits the pages check, with their messages.
inline constexpr int kMinAvgTime = 1;
inline constexpr int kMaxAvgTime = 600;
inline constexpr int kMaxDirCorrection = 180;
inline constexpr const char* kAvgTimeMessage = "The wind average interval must be from 1 to 600 degree";
inline constexpr const char* kCorrectionMessage = "The wind correction must be from -180 to 180 degree";

// A range check of a page's data exchange with the page's own message.
inline void CheckRange(CDataExchange* pDX, int nValue, int nMin, int nMax, LPCTSTR lpszMessage)
{
    if (!pDX->m_bSaveAndValidate || (nValue >= nMin && nValue <= nMax))
        return;
    AfxMessageBox(lpszMessage, MB_OK);
    pDX->Fail();
}

} // namespace wxt510checks
