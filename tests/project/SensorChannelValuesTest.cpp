// The value slots a serial sensor's library arguments give its logger
// channel. The packed code bytes are read back by Python's struct module
// from the slot's eight bytes, a reading independent of the code that wrote
// them.

#include "project/SensorChannelValues.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using sensorchannel::Slot;

std::string HexOf(double value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::string hex;
    char two[3];
    for (unsigned char b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

// An expression over a slot's eight bytes (named b) for Python to print.
struct SlotQuery {
    double slot;
    std::string expression;
};

// Answers every query in one Python run, a line each: a Python start per
// query made a table of cases take minutes on a loaded machine.
std::vector<std::string> PythonOnSlots(const std::vector<SlotQuery>& queries)
{
    std::string script = "import struct";
    for (const SlotQuery& query : queries)
        script += "; b = bytes.fromhex('" + HexOf(query.slot) + "'); print(" + query.expression + ")";
    const std::string command = testpython::Command() + " -c \"" + script + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<std::string> answers;
    if (!pipe)
        return answers;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        std::string line = buffer;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        answers.push_back(line);
    }
    return answers;
}

// The four code bytes of a slot, as Python's struct reads them.
SlotQuery CodeBytesQuery(double slot)
{
    return {slot, "struct.unpack('<4B4x', b)"};
}

// Whether the slot's last four bytes are still those of the double it held.
SlotQuery KeepsOldHalfQuery(double slot, double old)
{
    return {slot, "b[4:] == struct.pack('<d', " + std::to_string(old) + ")[4:]"};
}

std::string CodeBytes(double slot)
{
    const std::vector<std::string> answers = PythonOnSlots({CodeBytesQuery(slot)});
    return answers.size() == 1 ? answers[0] : "no answer from python";
}

CSensorArgs Args(std::vector<double> values)
{
    return CSensorArgs(std::move(values));
}

constexpr double kOldV1 = 1234.5;

// A channel whose slots hold values a mapping must overwrite or keep.
std::unique_ptr<C420maConfig> OldChannel()
{
    auto channel = std::make_unique<C420maConfig>();
    for (int n = 1; n <= 5; ++n)
        Slot(*channel, n) = n == 1 ? kOldV1 : -9.0;
    return channel;
}

TEST(SensorChannelValues, ModbusRegisterCountFollowsTheDataTypeUnlessALengthIsGiven)
{
    // The protocol's registers are 16 bits: a 16-bit value takes one, a
    // 32-bit integer or float two. The data types in table order: signed
    // 16, signed 32, unsigned 32, float, byte-swapped float, unsigned 16,
    // word-swapped signed 32, word-swapped unsigned 32.
    constexpr int kValueBits[] = {16, 32, 32, 32, 32, 16, 32, 32};
    for (int nType = 0; nType < 8; ++nType) {
        auto c = OldChannel();
        sensorchannel::MapModbusRTU(*c, 0x00270001, Args({0, 0, 1, 100, 0, 0, static_cast<double>(nType)}));
        EXPECT_EQ(Slot(*c, 4), kValueBits[nType] / 16) << nType;
    }
    struct Case {
        std::vector<double> args;
        double dRegisters;
    };
    const Case cases[] = {
        {{0, 0, 1, 100, 0, 0, 9}, 1.0},       // a type outside the table counts as type 0
        {{0, 0, 1, 100, 0, 0, -1}, 1.0},
        {{0, 0, 1, 100, 0, 0, 1, 4}, 4.0},    // a length is taken whatever the type
        {{0, 0, 1, 100, 0, 0, 5, 255}, 1.0},  // 255 asks for the type's count
        {{0, 0, 1, 100, 0, 0, 3, 511}, 2.0},  // only the length's low byte counts
    };
    for (const Case& c : cases) {
        auto channel = OldChannel();
        sensorchannel::MapModbusRTU(*channel, 0x00270001, Args(c.args));
        EXPECT_EQ(Slot(*channel, 4), c.dRegisters) << c.args.size();
    }
}

TEST(SensorChannelValues, ModbusCodeBytesLeaveTheSlotsOtherHalfAsItWas)
{
    struct Case {
        DWORD dwNID;
        bool bASCII;
        std::vector<double> args;
        const char* bytes;
        double v2, v3, v4;
    };
    const Case cases[] = {
        // A = M1[a0], B = M2[a1], E2 = a2, then type + 16 x M1[a4].
        {0x00270001, false, {1, 2, 17, 40001, 0, 3.5, 3}, "(4, 3, 17, 51)", 40001, 3.5, 2},
        // Devices with fixed function bits keep B's low three bits.
        {0x0027000A, false, {0, 2, 5, 7, 1, 0, 5}, "(3, 27, 5, 69)", 7, 0, 1},
        {0x0010010F, false, {0, 1, 5, 7, 1, 0, 5}, "(3, 24, 5, 69)", 7, 0, 1},
        // Modbus ASCII: no length; the one device with 0x50 in B.
        {0x00110001, true, {1, 0, 9, 12, 0, 6, 2}, "(4, 2, 9, 50)", 12, 6, 0},
        {0x0011000B, true, {1, 0, 9, 12, 0, 6, 2}, "(4, 82, 9, 50)", 12, 6, 0},
    };
    std::vector<SlotQuery> queries;
    for (const Case& c : cases) {
        auto channel = OldChannel();
        if (c.bASCII)
            sensorchannel::MapModbusASCII(*channel, c.dwNID, Args(c.args));
        else
            sensorchannel::MapModbusRTU(*channel, c.dwNID, Args(c.args));
        queries.push_back(CodeBytesQuery(Slot(*channel, 1)));
        queries.push_back(KeepsOldHalfQuery(Slot(*channel, 1), kOldV1));
        EXPECT_EQ(Slot(*channel, 2), c.v2);
        EXPECT_EQ(Slot(*channel, 3), c.v3);
        EXPECT_EQ(Slot(*channel, 4), c.v4);
        EXPECT_EQ(Slot(*channel, 5), 0.0);
    }
    const std::vector<std::string> answers = PythonOnSlots(queries);
    ASSERT_EQ(answers.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answers[2 * i], cases[i].bytes) << std::hex << cases[i].dwNID;
        EXPECT_EQ(answers[2 * i + 1], "True") << std::hex << cases[i].dwNID;
    }
}

TEST(SensorChannelValues, GSIDevicesTakeTheirCodesAndTheirOwnSlotDefaults)
{
    struct Case {
        DWORD dwNID;
        std::vector<double> args;
        const char* bytes;
        std::array<double, 4> v2to5;
    };
    const Case cases[] = {
        {0x005B0000, {3, 1, 7}, "(3, 1, 7, 0)", {15.0, 13.0, 1.0, -9.0}},
        {0x005B0000, {3, 1, 7, 4, 20, 30, 2}, "(3, 1, 7, 4)", {20.0, 30.0, 2.0, -9.0}},
        {0x003E0000, {2, 3, 1, 9}, "(2, 3, 1, 9)", {-9.0, 0.0, 1.0, -9.0}},
        {0x00480000, {8, 4, 1}, "(0, 0, 1, 56)", {-9.0, -9.0, -9.0, -9.0}}, // codes outside G1 and G2 give 0
        {0x00460000, {1, 1, 2.5, 6}, "(1, 1, 2, 0)", {6.0, 0.0, 1.0, 2.5}},
        {0x00460000, {1, 1, 2}, "(1, 1, 2, 0)", {-9.0, -9.0, -9.0, -9.0}},
        {0x004E0001, {1, 1, 0}, "(1, 1, 0, 0)", {0.0, 0.0, 1.0, -9.0}},
        {0x00580000, {1, 2, 3, 4}, "(1, 2, 3, 4)", {-9.0, -9.0, -9.0, -9.0}},
        {0x0000001E, {1, 2, 3, 4}, "(1, 2, 3, 0)", {0.0, 0.0, 0.0, -9.0}},
        {0x00120001, {5, 2, 3}, "(5, 2, 3, 0)", {-9.0, 0.0, 1.0, -9.0}},
    };
    std::vector<SlotQuery> queries;
    for (const Case& c : cases) {
        auto channel = OldChannel();
        sensorchannel::MapGSI(*channel, c.dwNID, Args(c.args));
        queries.push_back(CodeBytesQuery(Slot(*channel, 1)));
        queries.push_back(KeepsOldHalfQuery(Slot(*channel, 1), kOldV1));
        for (int n = 2; n <= 5; ++n)
            EXPECT_EQ(Slot(*channel, n), c.v2to5[n - 2]) << std::hex << c.dwNID << " V" << n;
    }
    const std::vector<std::string> answers = PythonOnSlots(queries);
    ASSERT_EQ(answers.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answers[2 * i], cases[i].bytes) << std::hex << cases[i].dwNID << " " << cases[i].args.size();
        EXPECT_EQ(answers[2 * i + 1], "True") << std::hex << cases[i].dwNID;
    }
}

TEST(SensorChannelValues, TheGSIDeviceOfPlainArgumentsAndTheSmartSensorsTakeOnlyWhatExists)
{
    auto channel = OldChannel();
    sensorchannel::MapGSI(*channel, 0x00120003, Args({1.5, 2.5}));
    EXPECT_EQ(Slot(*channel, 1), 1.5);
    EXPECT_EQ(Slot(*channel, 2), 2.5);
    EXPECT_EQ(Slot(*channel, 3), -9.0);
    sensorchannel::MapPlainArgs(*channel, Args({7, 8, 9, 10, 11, 12}));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(Slot(*channel, n), 6.0 + n);
}

TEST(SensorChannelValues, AnEntryWithoutItsArgumentsMapsAsIfEachWereAbsent)
{
    // Library entries of these kinds carry their arguments; an edited or
    // older entry may not, and must still give a channel without garbage.
    auto channel = OldChannel();
    sensorchannel::MapModbusRTU(*channel, 0x00270001, Args({}));
    EXPECT_EQ(CodeBytes(Slot(*channel, 1)), "(3, 2, 0, 48)");
    EXPECT_EQ(Slot(*channel, 2), 0.0);
    EXPECT_EQ(Slot(*channel, 3), 0.0);
    EXPECT_EQ(Slot(*channel, 4), 1.0);

    channel = OldChannel();
    sensorchannel::MapModbusASCII(*channel, 0x00110001, Args({1}));
    EXPECT_EQ(CodeBytes(Slot(*channel, 1)), "(4, 2, 0, 48)");

    channel = OldChannel();
    sensorchannel::MapGSI(*channel, 0x00120001, Args({}));
    EXPECT_EQ(CodeBytes(Slot(*channel, 1)), "(0, 0, 0, 0)");
    EXPECT_EQ(Slot(*channel, 3), 0.0);
    EXPECT_EQ(Slot(*channel, 4), 1.0);

    channel = OldChannel();
    sensorchannel::MapNMEA183(*channel, Args({6}), {0x11223344, 2, 3});
    EXPECT_EQ(CodeBytes(Slot(*channel, 1)), "(6, 0, 0, 0)");
}

TEST(SensorChannelValues, NMEAFieldCodesFillTheFirstHalvesOfV2V4AndV5)
{
    auto channel = OldChannel();
    sensorchannel::MapNMEA183(*channel, Args({2, 1, 4}), {0x01020304, 0x0A0B0C0D, 0x7F});
    const std::string firstHalf = "hex(struct.unpack('<I4x', b)[0])";
    EXPECT_EQ(PythonOnSlots({CodeBytesQuery(Slot(*channel, 1)),
                             {Slot(*channel, 2), firstHalf},
                             {Slot(*channel, 4), firstHalf},
                             {Slot(*channel, 5), firstHalf},
                             KeepsOldHalfQuery(Slot(*channel, 2), -9.0)}),
              (std::vector<std::string>{"(2, 1, 4, 0)", "0x1020304", "0xa0b0c0d", "0x7f", "True"}));
    EXPECT_EQ(Slot(*channel, 3), 0.0);
}

} // namespace
