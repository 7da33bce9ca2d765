#pragma once
// The logger configuration records written out byte by byte from their
// layouts, at any version, without the program's own record code: a second
// reading of the layouts that older files and the loaders are checked
// against. Each builder writes the fields a record of that version holds,
// in their stored order.

#include "tests/core/ArchiveBytes.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace cfgbytes {

using Bytes = std::vector<BYTE>;

inline void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

inline void U32(Bytes& out, std::uint32_t v)
{
    archivebytes::PutInt(out, v);
}

inline void U16(Bytes& out, std::uint16_t v)
{
    archivebytes::PutWord(out, v);
}

inline void F64(Bytes& out, double d)
{
    archivebytes::PutDouble(out, d);
}

inline void F32(Bytes& out, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    U32(out, v);
}

// A string shorter than 255 bytes: its length byte, then the bytes.
inline void Str(Bytes& out, const std::string& s)
{
    out.push_back(static_cast<BYTE>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// A DWORD array: a WORD count (below 0xFFFF), then the values.
inline void DWordList(Bytes& out, const std::vector<std::uint32_t>& values)
{
    U16(out, static_cast<std::uint16_t>(values.size()));
    for (std::uint32_t v : values)
        U32(out, v);
}

// ---------------------------------------------------------------- members

struct Flow {
    std::int32_t kind = 0;
    double k = 0.0, l = 0.0, third = 0.0;
};

inline Bytes FlowRecord(const Flow& f)
{
    Bytes b;
    U32(b, 1);
    U32(b, static_cast<std::uint32_t>(f.kind));
    F64(b, f.k);
    F64(b, f.l);
    F64(b, f.third);
    return b;
}

struct SampleFields {
    std::uint32_t status = 2;
    std::uint32_t time = 0;
    double value = 0.0;
};

inline Bytes SampleRecord(const SampleFields& s)
{
    Bytes b;
    U32(b, 1);
    U32(b, s.status);
    U32(b, s.time);
    F64(b, s.value);
    return b;
}

struct LookupRow {
    float in, out;
};

inline Bytes LookupRecord(const std::vector<LookupRow>& rows)
{
    Bytes b;
    U32(b, 1);
    U32(b, static_cast<std::uint32_t>(rows.size()));
    for (const LookupRow& r : rows) {
        U32(b, 1);
        F32(b, r.in);
        F32(b, r.out);
    }
    return b;
}

// A string sensor list of version 2 without sensors.
inline Bytes EmptyStringSetup(const std::string& name = "")
{
    Bytes b;
    U32(b, 2);
    U32(b, 0);
    Str(b, name);
    return b;
}

// ---------------------------------------------------------------- channel

struct Channel {
    std::uint32_t channel = 0;
    std::vector<std::uint32_t> nids{0x7F0000};
    double outLow = 0.0, outHigh = 100.0, working = 120.0;
    double inLow = 0.0, inHigh = 100.0;
    std::int32_t type = 0;
    double stored[5] = {120.0, 0.0, 100.0, 0.0, 100.0};
    Flow flow;
    std::uint32_t logged = 0;
    std::uint32_t sdi12 = 0, selector = 0, outputTime = 10;
    double extra = 0.0;
    SampleFields valueB, valueA;
    std::int32_t extraInt = -1;
    std::vector<LookupRow> lookup;
    std::vector<std::uint32_t> nodes;
    std::uint32_t secondChannel = 0;
    double second[5] = {56.0, 0.0, 100.0, 0.0, 100.0};
};

inline Bytes ChannelRecord(const Channel& c, int version)
{
    Bytes b;
    U32(b, static_cast<std::uint32_t>(version));
    if (version == 1)
        b.push_back(static_cast<BYTE>(c.channel));
    else
        U32(b, c.channel);
    U32(b, version < 7 ? c.nids.at(0) : 0);
    F64(b, c.outLow);
    F64(b, c.outHigh);
    F64(b, c.working);
    if (version == 1)
        U32(b, 0xDEADBEEF);
    if (version >= 4) {
        F64(b, c.inLow);
        F64(b, c.inHigh);
        U32(b, static_cast<std::uint32_t>(c.type));
    }
    if (version >= 5)
        for (double d : c.stored)
            F64(b, d);
    if (version >= 3)
        Append(b, FlowRecord(c.flow));
    if (version >= 6)
        U32(b, c.logged);
    if (version >= 7)
        DWordList(b, c.nids);
    if (version >= 8) {
        U32(b, c.sdi12);
        U32(b, c.selector);
        U32(b, c.outputTime);
    }
    if (version >= 9)
        F64(b, c.extra);
    if (version >= 10) {
        Append(b, SampleRecord(c.valueB));
        Append(b, SampleRecord(c.valueA));
    }
    if (version >= 11)
        Append(b, EmptyStringSetup());
    if (version >= 12)
        U32(b, static_cast<std::uint32_t>(c.extraInt));
    if (version >= 13)
        Append(b, LookupRecord(c.lookup));
    if (version >= 14)
        DWordList(b, c.nodes);
    if (version >= 15) {
        U32(b, c.secondChannel);
        for (double d : c.second)
            F64(b, d);
    }
    return b;
}

// ---------------------------------------------------------------- sensor list

struct SensorList {
    std::vector<Channel> channels;
    std::uint32_t logInterval = 1800, loggerAttached = 0, tempRecord = 0, batteryRecord = 0;
    std::uint32_t rainRecord = 0, secondRain = 0, sampleInterval = 1800;
    std::int32_t rainMode = 0;
    std::uint32_t maint = 0, maintInput = 0, spare1 = 0, spare2 = 0;
    std::string text;
    std::uint32_t goesEnable = 0, goesOmit = 0, goesPort = 1, goesFormat = 0, goesDecimals = 2;
    std::uint32_t goesInterval = 60, goesOffset = 0;
};

inline Bytes SensorListRecord(const SensorList& s, int version, int channelVersion = 15)
{
    Bytes b;
    U32(b, static_cast<std::uint32_t>(version));
    U32(b, static_cast<std::uint32_t>(s.channels.size()));
    for (const Channel& c : s.channels)
        Append(b, ChannelRecord(c, channelVersion));
    if (version >= 2) {
        U32(b, s.logInterval);
        U32(b, s.loggerAttached);
        U32(b, s.tempRecord);
        U32(b, s.batteryRecord);
    }
    if (version >= 3)
        U32(b, s.rainRecord);
    if (version >= 4)
        U32(b, s.secondRain);
    if (version >= 5)
        U32(b, s.sampleInterval);
    if (version >= 6)
        U32(b, static_cast<std::uint32_t>(s.rainMode));
    if (version >= 7) {
        U32(b, s.maint);
        U32(b, s.maintInput);
    }
    if (version >= 8)
        U32(b, s.spare1);
    if (version >= 9)
        U32(b, s.spare2);
    if (version >= 10)
        Str(b, s.text);
    if (version >= 11) {
        U32(b, s.goesEnable);
        U32(b, s.goesOmit);
        U32(b, s.goesPort);
        U32(b, s.goesFormat);
    }
    if (version >= 12)
        U32(b, s.goesDecimals);
    if (version >= 13) {
        U32(b, s.goesInterval);
        U32(b, s.goesOffset);
    }
    return b;
}

// ---------------------------------------------------------------- alarms

// An alarm list of version 1 holding alarms of version 2 with one
// condition (version 3) and one action (version 2) each.
struct Alarm {
    std::int32_t enabled = 1;
    std::int32_t op = 4;
    std::int32_t parm = 2;
    float value = 7.5f;
    std::int32_t action = 19;
    std::string msg = "Hi %1.2";
    std::string name = "High";
};

inline Bytes AlarmListRecord(const std::vector<Alarm>& alarms)
{
    Bytes b;
    U32(b, 1);
    U32(b, static_cast<std::uint32_t>(alarms.size()));
    for (const Alarm& a : alarms) {
        U32(b, 2);
        U32(b, static_cast<std::uint32_t>(a.enabled));
        U32(b, 1); // conditions
        U32(b, 1);
        U32(b, 3);
        for (std::int32_t v : {a.op, 0, 10, a.parm, 1})
            U32(b, static_cast<std::uint32_t>(v));
        F32(b, a.value);
        F32(b, 0.0f);
        F32(b, 0.5f);
        F32(b, 0.0f);
        U32(b, 1);
        U32(b, 0);
        U32(b, 0);
        U32(b, 1); // actions
        U32(b, 1);
        U32(b, 2);
        U32(b, static_cast<std::uint32_t>(a.action));
        U32(b, 0);
        U32(b, 100);
        Str(b, a.msg);
        Str(b, "");
        U32(b, 0);
        U32(b, 0);
        Str(b, a.name);
    }
    return b;
}

// ---------------------------------------------------------------- configuration

struct Config {
    std::uint16_t model = 700, firmware = 716, hwRev = 3, build = 56;
    std::uint32_t logInterval = 900, flags = 0x1;
    std::uint32_t deviceTime = 1263565800;
    double lastReading = 1.25, rainPerTip = 0.01;
    std::int32_t rainUnit = 1;
    std::uint32_t attach = 0, sampleInterval = 300;
    SensorList sensors;
    std::uint32_t loggerAttached = 0, probes = 2;
    std::uint32_t sonar = 1, sonarCutOff = 0, sonarPort = 4;
    double mountingDepth = 6.5;
    float elevationValue = 12.25f;
    std::int32_t elevation = 1234;
    std::uint32_t logMemMode = 1;
    std::vector<Alarm> alarms1, alarms2, alarms3;
    std::uint32_t ks230Written = 1, logMode = 2;
    std::string logModeText = "trigger";
    std::vector<std::uint32_t> dwords{7, 8};
};

// The alert rule, version 2, as the defaults of a new rule.
inline Bytes DefaultAlertRecord()
{
    Bytes b;
    U32(b, 2);
    for (BYTE by : {0, 0, 10, 0})
        b.push_back(by);
    F32(b, 0.0f);
    Str(b, "");
    U32(b, 0);
    Str(b, "");
    b.push_back(2);
    return b;
}

inline Bytes ConfigRecord(const Config& c, int version)
{
    Bytes b;
    U32(b, static_cast<std::uint32_t>(version));
    U16(b, c.model);
    U16(b, c.firmware);
    U16(b, c.hwRev);
    U32(b, c.logInterval);
    U32(b, c.flags);
    if (version >= 2) {
        U32(b, c.deviceTime);
        F64(b, c.lastReading);
    }
    if (version >= 3) {
        F64(b, c.rainPerTip);
        U32(b, static_cast<std::uint32_t>(c.rainUnit));
    }
    if (version >= 4)
        U32(b, c.attach);
    if (version >= 5)
        U32(b, c.sampleInterval);
    if (version == 6)
        Append(b, ChannelRecord(c.sensors.channels.at(0), 15));
    if (version >= 7)
        Append(b, SensorListRecord(c.sensors, 13));
    if (version >= 8)
        U32(b, c.loggerAttached);
    if (version >= 9)
        Append(b, EmptyStringSetup());
    if (version >= 10)
        U32(b, c.probes);
    if (version >= 11) {
        U32(b, c.sonar);
        U32(b, c.sonarCutOff);
        U32(b, c.sonarPort);
        F64(b, c.mountingDepth);
    }
    if (version >= 12) {
        F32(b, c.elevationValue);
        U32(b, static_cast<std::uint32_t>(c.elevation));
    }
    if (version >= 13)
        Append(b, DefaultAlertRecord());
    if (version >= 14)
        U32(b, c.logMemMode);
    if (version >= 15)
        U16(b, c.build);
    if (version >= 16)
        Append(b, AlarmListRecord(c.alarms1));
    if (version >= 17) {
        Append(b, AlarmListRecord(c.alarms2));
        Append(b, AlarmListRecord(c.alarms3));
    }
    if (version >= 18)
        U32(b, c.ks230Written);
    if (version >= 19)
        U32(b, c.logMode);
    if (version >= 20)
        Str(b, c.logModeText);
    if (version >= 21)
        DWordList(b, c.dwords);
    return b;
}

// ---------------------------------------------------------------- loading

using archivebytes::LoadFailure;
using archivebytes::Stored;

// The object's bytes with one 32-bit field replaced, at a byte offset.
inline Bytes Patched(Bytes bytes, size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + static_cast<size_t>(i)) = static_cast<BYTE>(value >> (8 * i));
    return bytes;
}

} // namespace cfgbytes
