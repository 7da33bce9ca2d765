#pragma once
// Log memory of a simulated logger of firmware 8.00 with one float channel:
// records of a 32-bit time and a 32-bit float, little-endian, as the
// simulator serves them and a log poll writes them to its raw file. Shared by
// the log-poll tests and benchmarks.

#include "comm/CLoggerLogLayout.h"
#include "platform/afx/CTime.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <vector>

namespace loggerlog {

constexpr int kFloatRecordSize = 8;

// One record per time; the value is derived from the time so that a record
// read back whole is recognisable.
inline std::vector<unsigned char> FloatRecords(const std::vector<long>& times)
{
    std::vector<unsigned char> bytes;
    for (long t : times) {
        const uint32_t when = static_cast<uint32_t>(t);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>((when >> (8 * i)) & 0xFF));
        const float value = static_cast<float>(t % 1000) / 10.0F;
        unsigned char raw[4];
        std::memcpy(raw, &value, sizeof raw);
        bytes.insert(bytes.end(), raw, raw + sizeof raw);
    }
    return bytes;
}

// The time stamps of the records in a raw file's bytes.
inline std::vector<long> RecordTimes(const std::vector<unsigned char>& bytes, int nRecordSize = kFloatRecordSize)
{
    std::vector<long> times;
    for (size_t i = 0; i + nRecordSize <= bytes.size(); i += static_cast<size_t>(nRecordSize))
        times.push_back(static_cast<int32_t>(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16)
                                             | (static_cast<uint32_t>(bytes[i + 3]) << 24)));
    return times;
}

// The start time a caller passes: the logger's wall-clock fields as local
// time.
inline CTime WallClock(long nSeconds)
{
    const time_t t = nSeconds;
    struct tm fields {};
    gmtime_r(&t, &fields);
    return CTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                 fields.tm_sec, -1);
}

// One float channel logged every nIntervalSec seconds.
inline CLoggerLogLayout FloatLayout(int nIntervalSec = 600)
{
    CLoggerLogLayout layout;
    layout.nFirmware = 800;
    layout.nLogIntervalSec = nIntervalSec;
    CLoggerChannelLayout channel;
    channel.nAdType = 0;
    channel.parmNIDs = {0x30000};
    layout.channels.push_back(channel);
    return layout;
}

} // namespace loggerlog
