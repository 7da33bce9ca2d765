#include "comm/TimingDeviceGroups.h"

namespace {

constexpr const char* kTimingDeviceNames[kTimingDeviceGroupCount] = {
    "_Default_",    "Korvane Orra Sensors", "YSI Sonde",         "OTT Sensors", "Handar 555 DAS",  "SonTek",
    "Hydrolab Sondes", "Vaisala MAWS",      "Orphimedes",        "Thalimedes",  "ISCO 67xx/42xx",  "Raymarine",
    "Panametrics DF868", "In-Situ",         "ZAPS",              "Sentex",      "WXT510/WXT520",
};

} // namespace

CString GetTimingDeviceName(int nGroup)
{
    if (nGroup < 0 || nGroup >= kTimingDeviceGroupCount)
        return CString();
    return kTimingDeviceNames[nGroup];
}
