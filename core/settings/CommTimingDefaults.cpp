#include "core/settings/CommTimingDefaults.h"

#include "comm/CCommConnection.h"

#include <array>
#include <initializer_list>

namespace {

using Values = std::array<int, CCommTiming::NumValues>;

// One row: a record and the connection types that use it. Retry pauses and
// time-outs in ms.
struct TimingRow {
    Values values;
    std::initializer_list<int> connTypes;
};

// Device 0, the logger.
const TimingRow kLoggerRows[] = {
    {{1, 1100, 751, 0, 251, 2510, 100, 0}, {0, 1, 2, 4, 5, 6, 10, 12, 16, 18, 22, 24, 32, 34, 36, 38, 40}},
    {{2, 2510, 751, 0, 251, 4510, 100, 0}, {3, 14, 15}},
    {{0, 0, 0, 0, 0, 0, 0, 0}, {7}},
    {{1, 1100, 751, 0, 251, 1510, 100, 0}, {8}},
    {{2, 1100, 751, 0, 251, 2510, 100, 0}, {9, 11, 13, 17, 19, 23, 25, 33, 35, 37, 39, 41}},
    {{2, 2510, 1550, 2, 250, 4510, 100, 0}, {20, 21, 26, 27, 28, 29, 30, 31}},
};

// Device 1, the smart sensors.
const TimingRow kSensorRows[] = {
    {{1, 1100, 751, 0, 251, 1510, 9150, 7050}, {0, 1, 2, 4, 5, 6, 8, 10, 12, 16, 18, 24, 34, 38}},
    {{2, 2510, 751, 0, 251, 4510, 9150, 7050}, {3, 14, 15}},
    {{0, 0, 0, 0, 0, 0, 0, 7050}, {7}},
    {{2, 1100, 751, 0, 251, 1510, 9150, 7050}, {9, 11, 13, 17, 19, 25, 35, 39}},
    {{2, 2510, 1550, 2, 2250, 4510, 9150, 7050}, {20, 21, 26, 27, 28, 29, 30, 31}},
    {{2, 2510, 2751, 2, 2251, 4510, 9150, 7050}, {22, 23, 32, 33, 36, 37, 40, 41}},
};

// Records of other device families that differ from the logger's.
struct DeviceOverride {
    int device;
    int connType;
    Values values;
};

constexpr int kDeviceOTT = 3;
constexpr int kDeviceHandar = 4;

const DeviceOverride kOverrides[] = {
    {kDeviceOTT, CONN_DIRECT, {2, 310, 20, 2, 150, 1510, 2048, 0}},
    {kDeviceHandar, CONN_DIRECT, {1, 1100, 100, 2, 50, 1510, 100, 0}},
};

constexpr int kNumDevices = 17;

using DeviceTable = std::array<Values, NumConnTypes>;

template <std::size_t N>
DeviceTable BuildTable(const TimingRow (&rows)[N])
{
    DeviceTable table{};
    for (const TimingRow& row : rows)
        for (int type : row.connTypes)
            table[static_cast<std::size_t>(type)] = row.values;
    return table;
}

const DeviceTable& LoggerTable()
{
    static const DeviceTable table = BuildTable(kLoggerRows);
    return table;
}

const DeviceTable& SensorTable()
{
    static const DeviceTable table = BuildTable(kSensorRows);
    return table;
}

CCommTiming MakeTiming(const Values& values)
{
    CCommTiming timing;
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        timing.SetValue(i, values[static_cast<std::size_t>(i)]);
    return timing;
}

} // namespace

CCommTiming GetDefaultCommTiming(int nDevice, int nConnType)
{
    if (nDevice < 0 || nDevice >= kNumDevices || nConnType < 0 || nConnType >= NumConnTypes)
        return MakeTiming(LoggerTable()[CONN_DIRECT]);
    for (const DeviceOverride& entry : kOverrides) {
        if (entry.device == nDevice && entry.connType == nConnType)
            return MakeTiming(entry.values);
    }
    const DeviceTable& table = nDevice == 1 ? SensorTable() : LoggerTable();
    return MakeTiming(table[static_cast<std::size_t>(nConnType)]);
}
