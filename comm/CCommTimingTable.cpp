#include "comm/CCommTimingTable.h"

#include <array>

namespace {

using TimingValues = std::array<int, CCommTiming::NumValues>;

// Logger records (device 0), by group of connection types.
constexpr TimingValues kLoggerPlain{1, 1100, 751, 0, 251, 2510, 100, 0};
constexpr TimingValues kLoggerCellular{2, 2510, 751, 0, 251, 4510, 100, 0};
constexpr TimingValues kLoggerRoute{0, 0, 0, 0, 0, 0, 0, 0};
constexpr TimingValues kLoggerRadio7340{1, 1100, 751, 0, 251, 1510, 100, 0};
constexpr TimingValues kLoggerThroughPelk{2, 1100, 751, 0, 251, 2510, 100, 0};
constexpr TimingValues kLoggerPacketData{2, 2510, 1550, 2, 250, 4510, 100, 0};

// Orra sensor records (device 1).
constexpr TimingValues kOrraPlain{1, 1100, 751, 0, 251, 1510, 9150, 7050};
constexpr TimingValues kOrraCellular{2, 2510, 751, 0, 251, 4510, 9150, 7050};
constexpr TimingValues kOrraRoute{0, 0, 0, 0, 0, 0, 0, 7050};
constexpr TimingValues kOrraThroughPelk{2, 1100, 751, 0, 251, 1510, 9150, 7050};
constexpr TimingValues kOrraPacketData{2, 2510, 1550, 2, 2250, 4510, 9150, 7050};
constexpr TimingValues kOrraSlowCellular{2, 2510, 2751, 2, 2251, 4510, 9150, 7050};

// Direct links of the OTT sensors and the Handar logger.
constexpr TimingValues kOttDirect{2, 310, 20, 2, 150, 1510, 2048, 0};
constexpr TimingValues kHandarDirect{1, 1100, 100, 2, 50, 1510, 100, 0};

// The group of each connection type 0..41, in type order.
constexpr std::array<const TimingValues*, CCommTimingTable::NumConnTypes> kLoggerByType{
    &kLoggerPlain,       &kLoggerPlain,       &kLoggerPlain,       &kLoggerCellular,    // 0-3
    &kLoggerPlain,       &kLoggerPlain,       &kLoggerPlain,       &kLoggerRoute,       // 4-7
    &kLoggerRadio7340,   &kLoggerThroughPelk, &kLoggerPlain,       &kLoggerThroughPelk, // 8-11
    &kLoggerPlain,       &kLoggerThroughPelk, &kLoggerCellular,    &kLoggerCellular,    // 12-15
    &kLoggerPlain,       &kLoggerThroughPelk, &kLoggerPlain,       &kLoggerThroughPelk, // 16-19
    &kLoggerPacketData,  &kLoggerPacketData,  &kLoggerPlain,       &kLoggerThroughPelk, // 20-23
    &kLoggerPlain,       &kLoggerThroughPelk, &kLoggerPacketData,  &kLoggerPacketData,  // 24-27
    &kLoggerPacketData,  &kLoggerPacketData,  &kLoggerPacketData,  &kLoggerPacketData,  // 28-31
    &kLoggerPlain,       &kLoggerThroughPelk, &kLoggerPlain,       &kLoggerThroughPelk, // 32-35
    &kLoggerPlain,       &kLoggerThroughPelk, &kLoggerPlain,       &kLoggerThroughPelk, // 36-39
    &kLoggerPlain,       &kLoggerThroughPelk,                                           // 40-41
};

constexpr std::array<const TimingValues*, CCommTimingTable::NumConnTypes> kOrraByType{
    &kOrraPlain,        &kOrraPlain,        &kOrraPlain,        &kOrraCellular,     // 0-3
    &kOrraPlain,        &kOrraPlain,        &kOrraPlain,        &kOrraRoute,        // 4-7
    &kOrraPlain,        &kOrraThroughPelk,  &kOrraPlain,        &kOrraThroughPelk,  // 8-11
    &kOrraPlain,        &kOrraThroughPelk,  &kOrraCellular,     &kOrraCellular,     // 12-15
    &kOrraPlain,        &kOrraThroughPelk,  &kOrraPlain,        &kOrraThroughPelk,  // 16-19
    &kOrraPacketData,   &kOrraPacketData,   &kOrraSlowCellular, &kOrraSlowCellular, // 20-23
    &kOrraPlain,        &kOrraThroughPelk,  &kOrraPacketData,   &kOrraPacketData,   // 24-27
    &kOrraPacketData,   &kOrraPacketData,   &kOrraPacketData,   &kOrraPacketData,   // 28-31
    &kOrraSlowCellular, &kOrraSlowCellular, &kOrraPlain,        &kOrraThroughPelk,  // 32-35
    &kOrraSlowCellular, &kOrraSlowCellular, &kOrraPlain,        &kOrraThroughPelk,  // 36-39
    &kOrraSlowCellular, &kOrraSlowCellular,                                         // 40-41
};

constexpr std::array<LPCTSTR, CCommTimingTable::NumDevices> kSectionNames{
    "DevDefault", "DevOrra",    "DevSonde",       "DevOTT",       "DevHandar",    "DevSonTek",
    "DevHydrolab", "DevMAWS",   "DevOrphimedes",  "DevThalimedes", "DevISCO",     "DevRaymarine",
    "DevPanaDF868", "In-Situ",  "DevZAPS",        "DevSentex",    "DevWXT510",
};

constexpr std::array<LPCTSTR, CCommTimingTable::NumDevices> kDisplayNames{
    "_Default_",        "Korvane Orra Sensors", "YSI Sonde",      "OTT Sensors",    "Handar 555 DAS",
    "SonTek",           "Hydrolab Sondes",      "Vaisala MAWS",   "Orphimedes",     "Thalimedes",
    "ISCO 67xx/42xx",   "Raymarine",            "Panametrics DF868", "In-Situ",     "ZAPS",
    "Sentex",           "WXT510/WXT520",
};

constexpr std::array<LPCTSTR, CCommTimingTable::NumConnTypes> kConnTypeKeys{
    "Direct",               "SSRadio",                 "PhoneModem",           "CellModem",
    "AConverter",           "Spanlet",                 "Twinport",             "Orra7310A",
    "Radio7340",            "DirectPelk",              "M7310Conv",            "M7310PelkConv",
    "M7320PhoneModem",      "M7320PelkPhoneModem",     "M7330CellModem",       "M7330PelkCellModem",
    "M7340SSRadio",         "M7340PelkSSRadio",        "M7341SSRadio",         "M7341PelkSSRadio",
    "M7330CDPDModem",       "M7330PelkCDPDModem",      "M7330CSDModem",        "M7330PelkCSDModem",
    "M7345RadioModem",      "M7345PelkRadioModem",     "M7335RadioPSDModem",   "M7335PelkRadioPSDModem",
    "M7350EthernetAdapter", "M7350PelkEthernetAdapter", "M7355WiFiAdapter",    "M7355PelkWiFiAdapter",
    "M7360Iridium",         "M7360PelkIridium",        "Kesta80Direct",        "Kesta80PelkDirect",
    "Kesta80CCellular",     "Kesta80CPelkCellular",    "Kesta80RRadio",        "Kesta80RPelkRadio",
    "Kesta80IIridium",      "Kesta80IPelkIridium",
};

bool IsDevice(int nDevice)
{
    return nDevice >= 0 && nDevice < CCommTimingTable::NumDevices;
}

bool IsConnType(int nConnType)
{
    return nConnType >= 0 && nConnType < CCommTimingTable::NumConnTypes;
}

CCommTiming MakeRecord(const TimingValues& values)
{
    CCommTiming record;
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        record.SetValue(i, values[static_cast<size_t>(i)]);
    return record;
}

const TimingValues& BuiltInValues(int nDevice, int nConnType)
{
    if (!IsDevice(nDevice) || !IsConnType(nConnType))
        return kLoggerPlain;
    if (nDevice == TIMING_DEV_OTT && nConnType == 0)
        return kOttDirect;
    if (nDevice == TIMING_DEV_HANDAR && nConnType == 0)
        return kHandarDirect;
    if (nDevice == TIMING_DEV_ORRA)
        return *kOrraByType[static_cast<size_t>(nConnType)];
    return *kLoggerByType[static_cast<size_t>(nConnType)];
}

} // namespace

CCommTimingTable::CCommTimingTable()
{
    SetBuiltInDefaults();
}

CCommTiming* CCommTimingTable::GetRecord(int nDevice, int nConnType)
{
    if (!IsDevice(nDevice) || !IsConnType(nConnType))
        return nullptr;
    return &m_records[nDevice][nConnType];
}

const CCommTiming* CCommTimingTable::GetRecord(int nDevice, int nConnType) const
{
    if (!IsDevice(nDevice) || !IsConnType(nConnType))
        return nullptr;
    return &m_records[nDevice][nConnType];
}

void CCommTimingTable::Copy(const CCommTimingTable& other)
{
    for (int d = 0; d < NumDevices; ++d) {
        for (int t = 0; t < NumConnTypes; ++t)
            m_records[d][t].Copy(other.m_records[d][t]);
    }
}

void CCommTimingTable::ApplyDefaults()
{
    for (int d = 0; d < NumDevices; ++d) {
        for (int t = 0; t < NumConnTypes; ++t) {
            const TimingValues& defaults = BuiltInValues(d, t);
            CCommTiming& record = m_records[d][t];
            for (int i = 0; i < CCommTiming::NumValues; ++i) {
                if (record.GetValue(i) < 0)
                    record.SetValue(i, defaults[static_cast<size_t>(i)]);
            }
        }
    }
}

void CCommTimingTable::SetBuiltInDefaults()
{
    for (int d = 0; d < NumDevices; ++d) {
        for (int t = 0; t < NumConnTypes; ++t)
            m_records[d][t] = MakeRecord(BuiltInValues(d, t));
    }
}

CCommTiming CCommTimingTable::GetBuiltInRecord(int nDevice, int nConnType)
{
    return MakeRecord(BuiltInValues(nDevice, nConnType));
}

LPCTSTR CCommTimingTable::GetSectionName(int nDevice)
{
    return IsDevice(nDevice) ? kSectionNames[static_cast<size_t>(nDevice)] : nullptr;
}

LPCTSTR CCommTimingTable::GetDeviceDisplayName(int nDevice)
{
    return IsDevice(nDevice) ? kDisplayNames[static_cast<size_t>(nDevice)] : nullptr;
}

LPCTSTR CCommTimingTable::GetConnTypeKey(int nConnType)
{
    return IsConnType(nConnType) ? kConnTypeKeys[static_cast<size_t>(nConnType)] : nullptr;
}
