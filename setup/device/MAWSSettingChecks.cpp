#include "setup/device/MAWSSettingChecks.h"

#include "platform/ui/DDX.h"

void DDV_MAWSLevelFeet(CDataExchange* pDX, double dFeet)
{
    DDV_MinMaxDouble(pDX, dFeet, -kMAWSMaxLevelFeet, kMAWSMaxLevelFeet);
}

void DDV_MAWSBatteryCapacity(CDataExchange* pDX, double dAmpereHours)
{
    DDV_MinMaxDouble(pDX, dAmpereHours, 0.0, kMAWSMaxBatteryCapacity);
}

void DDV_MAWSSensitivity(CDataExchange* pDX, double dSensitivity)
{
    DDV_MinMaxDouble(pDX, dSensitivity, 0.0, kMAWSMaxSensitivity);
}
