// The second-generation program records of a channel list: the bytes of a
// sensor record and of its parameter records for each connection type a
// sensor can be wired by, the kinds of sensor that are refused with their
// messages, and the channels that have no device node.

#include "V2ProgTestSupport.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/DevNodeV2ProgBuilder.h"
#include "drivers/korvane/loggers/V2ProgRecords.h"

#include "comm/PelkProgRecords.h"
#include "model/CKiv_DevNode.h"
#include "model/DevLibCodes.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace v2progtest;

class V2ProgRecordTest : public ::testing::Test {
protected:
    // The records of one channel bound to a node of these settings.
    std::vector<PelkV2SensRec> BuildOne(DWORD dwNID, const Library& lib, const V2ProgChannel& channel)
    {
        m_nodes.push_back(MakeNode(dwNID, lib));
        C420maConfigPtrArray list;
        list.Add(MakeChannel(m_nodes.back().get(), channel));
        CV2ProgSensRecPtrArray records;
        EXPECT_EQ(1, records.BuildFrom(list));
        return records.ToWire();
    }

    CCoreTestShell m_shell;
    std::vector<std::unique_ptr<CKiv_DevNode>> m_nodes;
};

// Scalings of the table: 4..20 in to -1.5..42 out, and a Modbus sensor's
// first register 100, two registers a parameter, 30.7 in the second
// constant.
constexpr C420maScaling kLoop{0.0, -1.5, 42.0, 4.0, 20.0};
constexpr C420maScaling kModbus{0.0, 100.0, 30.7, 2.0, 0.0};
constexpr C420maScaling kV2ProgRecordPlain{};

// The parameter record fields after the NID, number, flags and sensor id
// that are the same in every case, as hex.
const std::string kOne = "0000803f";
const std::string kZero = "00000000";
const std::string kPlainValues = kOne + kZero + kZero + kZero + kOne + kOne;

TEST_F(V2ProgRecordTest, RecordBytesByConnectionType)
{
    struct Case {
        const char* name;
        DWORD nid;
        Library lib;
        V2ProgChannel channel;
        std::string sensor;
        std::string secondParm; // the record of the second parameter
    };
    // Sensor: NID, id 0302, flags 0b00, type, connection, channel, address,
    // two option bytes, power 02, log interval 08, sample 8403, power 1e00.
    // Parameter: NID 00000900... of 0x00090001, number 0600, flags, id,
    // input kind, input channel, 0, six values.
    const Case cases[] = {
        {"RS-232 sensor: the port's channel code twice and the setting's two low bytes",
         0x00150001, {DEVTYPE_MULTIPARAMETER, 0, DEVCONN_RS232, 3, 4}, {2, 0, kV2ProgRecordPlain, 0x12345678},
         "01001500" "0302" "0b00" "0a" "01" "02" "02" "78" "56" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "00" "00" + kZero + kPlainValues},
        {"Modbus sensor on RS-485: its slave address, and each parameter's register word",
         0x00200005, {DEVTYPE_MODBUS, 0, DEVCONN_RS485, 1, 17}, {6, 0, kModbus, 0xA5001234},
         "05002000" "0302" "0b00" "06" "03" "06" "11" "34" "12" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "0a" "05" + kZero + kOne + kZero + "66000300" + kZero + kOne + kOne},
        {"SDI-12 sensor at the end of the listed range: connection 22, address as a digit",
         0x0043000F, {DEVTYPE_SDI12, 0, DEVCONN_SDI12, 4, 1}, {0, 0, kV2ProgRecordPlain, 0},
         "0f004300" "0302" "0b00" "05" "16" "00" "34" "00" "01" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "0a" "00" + kZero + kPlainValues},
        {"listed SDI-12 device at address 0",
         0x001F0017, {DEVTYPE_SDI12, 0, DEVCONN_SDI12, 0, 1}, {0, 0, kV2ProgRecordPlain, 0},
         "17001f00" "0302" "0b00" "05" "16" "00" "30" "00" "01" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "0a" "00" + kZero + kPlainValues},
        {"other SDI-12 sensor: connection 21, an address past 9 as it is",
         0x00430010, {DEVTYPE_SDI12, 0, DEVCONN_SDI12, 12, 1}, {0, 0, kV2ProgRecordPlain, 0},
         "10004300" "0302" "0b00" "05" "15" "00" "0c" "00" "01" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "00" "00" + kZero + kPlainValues},
        {"rain counter: the library's fields only",
         0x00070001, {DEVTYPE_RAIN, 0, DEVCONN_RAINCOUNTER, 1, 1}, {0, 0, kV2ProgRecordPlain, 0},
         "01000700" "0302" "0b00" "07" "04" "00" "01" "00" "00" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "00" "00" + kZero + kPlainValues},
        {"battery voltage: the library's fields only",
         0x00090002, {DEVTYPE_SINGLEPARAMETER, 0, DEVCONN_VBAT, 2, 1}, {0, 0, kV2ProgRecordPlain, 0},
         "02000900" "0302" "0b00" "09" "0b" "00" "02" "00" "00" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "00" "00" + kZero + kPlainValues},
        {"4-20 mA on a single-ended input: scaling and the sense resistor",
         0x00010001, {DEVTYPE_4_20MA, 0, DEVCONN_SE, 1, 1}, {5, 250.0, kLoop, 0},
         "01000100" "0302" "0b00" "01" "07" "00" "05" "00" "00" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b40" "0302" "50" "05" + kZero + kOne + "00007a43" "00008040" "0000c0bf" "0000a041"
                                                                                                 "00002842"},
        {"mV on a differential pair: the pair's input with bit 7, no resistor",
         0x00040001, {DEVTYPE_GENMV, 0, DEVCONN_DE, 1, 1}, {17, 250.0, kLoop, 0},
         "01000400" "0302" "0b00" "04" "08" "00" "81" "00" "00" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "50" "81" + kZero + kOne + kZero + "00008040" "0000c0bf" "0000a041"
                                                                            "00002842"},
        {"first differential pair on an analog connection",
         0x00030001, {DEVTYPE_GENMA, 0, DEVCONN_ANALOG, 1, 1}, {16, 120.0, kLoop, 0},
         "01000300" "0302" "0b00" "03" "09" "00" "80" "00" "00" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b40" "0302" "50" "80" + kZero + kOne + "0000f042" "00008040" "0000c0bf" "0000a041"
                                                                                                 "00002842"},
        {"non-linear mV: connection 25, whose parameters take no analog fields",
         0x00040002, {DEVTYPE_GENMV, 1, DEVCONN_SE, 1, 1}, {3, 250.0, kLoop, 0},
         "02000400" "0302" "0b00" "04" "19" "00" "03" "00" "00" "02" "08" "8403" "1e00",
         "01000900" "0600" "0b00" "0302" "00" "00" + kZero + kPlainValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PelkV2SensRec> wire = BuildOne(c.nid, c.lib, c.channel);
        ASSERT_EQ(1u, wire.size());
        EXPECT_EQ(c.sensor, Hex(wire[0].sens.data(), wire[0].sens.size()));
        ASSERT_EQ(2u, wire[0].parms.size());
        EXPECT_EQ(c.secondParm, Hex(wire[0].parms[1].data(), wire[0].parms[1].size()));
        // The first parameter differs in its NID and number, and a Modbus
        // sensor's register word starts at the first register.
        const std::string first = Hex(wire[0].parms[0].data(), wire[0].parms[0].size());
        EXPECT_EQ("00000300" "0500", first.substr(0, 12));
        EXPECT_EQ(c.secondParm.substr(12, 36), first.substr(12, 36));
        if (c.lib.devType == DEVTYPE_MODBUS) {
            EXPECT_EQ("64000300", first.substr(48, 8));
        }
    }
    EXPECT_TRUE(m_shell.boxes.empty());
}

// The channels' records in list order, one parameter record per parameter
// number; a record of an older node carries its id as -1.
TEST_F(V2ProgRecordTest, RecordsFollowTheListAndTheParameterNumbers)
{
    m_nodes.push_back(MakeNode(0x00010001, {DEVTYPE_4_20MA, 0, DEVCONN_SE, 1, 1}));
    m_nodes.push_back(MakeNode(0x00070001, {DEVTYPE_RAIN, 0, DEVCONN_RAINCOUNTER, 1, 1}));
    m_nodes[1]->m_nSensorUID = -1;
    C420maConfigPtrArray list;
    list.Add(MakeChannel(m_nodes[0].get(), {0, 120.0, kLoop, 0}));
    list.Add(MakeChannel(m_nodes[1].get(), {0, 0, kV2ProgRecordPlain, 0}));
    CWordArray one;
    one.Add(9);
    list.GetAt(1)->SetParmNumbers(one);

    CV2ProgSensRecPtrArray records;
    records.Add(new CV2ProgSensRec); // what a former build left
    ASSERT_EQ(1, records.BuildFrom(list));
    const std::vector<PelkV2SensRec> wire = records.ToWire();
    ASSERT_EQ(2u, wire.size());
    EXPECT_EQ("01000100", Hex(wire[0].sens.data(), 4));
    EXPECT_EQ("01000700" "ffff", Hex(wire[1].sens.data(), 6));
    EXPECT_EQ(2u, wire[0].parms.size());
    ASSERT_EQ(1u, wire[1].parms.size());
    EXPECT_EQ("00000300" "0900" "0b00" "ffff", Hex(wire[1].parms[0].data(), 10));

    // A deep copy of the list, as programming takes it, keeps the binding.
    C420maConfigPtrArray copy;
    copy.CopyFrom(list);
    CV2ProgSensRecPtrArray again;
    ASSERT_EQ(1, again.BuildFrom(copy));
    const std::vector<PelkV2SensRec> wireAgain = again.ToWire();
    ASSERT_EQ(2u, wireAgain.size());
    EXPECT_EQ(wire[1].sens, wireAgain[1].sens);
    EXPECT_EQ(wire[0].parms, wireAgain[0].parms);
}

// A sensor the logger cannot take empties the records and tells the user.
TEST_F(V2ProgRecordTest, RefusedKindsAreToldAndLeaveNoRecords)
{
    const std::string pulse = "Pulse, and digital IO are not yet supported by the Pelk-V2";
    const std::string unsupported = "1-Wire, Q630, and SlavePelk devices are NOT supported by the Pelk-V2";
    struct Case {
        int connType;
        std::string message;
    };
    const Case cases[] = {
        {DEVCONN_FASTCOUNTER, pulse},
        {DEVCONN_DIGITALIO, pulse},
        {DEVCONN_THERMISTER, "Analog and Thermister sensors are not yetsupported by the Pelk-V2"},
        {DEVCONN_Q630, unsupported},
        {DEVCONN_1WIRE, unsupported},
        {DEVCONN_SLAVEPELK, unsupported},
        {DEVCONN_CALCPARAMETER, "Pelk calculated parameter are supported thru the Pelk-V2 script"},
        {DEVCONN_CALCQUORIXPARAMETER, "Quorix calculated parameters are NOT supported by the Pelk-V2"},
        {0, "Unknown device type."},
        {17, "Unknown device type."},
    };
    m_nodes.push_back(MakeNode(0x00010001, {DEVTYPE_4_20MA, 0, DEVCONN_SE, 1, 1}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connType);
        m_shell.boxes.clear();
        m_nodes.push_back(MakeNode(0x00110001, {DEVTYPE_SINGLEPARAMETER, 0, c.connType, 1, 1}));
        C420maConfigPtrArray list;
        list.Add(MakeChannel(m_nodes.front().get(), {0, 120.0, kLoop, 0}));
        list.Add(MakeChannel(m_nodes.back().get(), {0, 0, kV2ProgRecordPlain, 0}));
        CV2ProgSensRecPtrArray records;
        EXPECT_EQ(0, records.BuildFrom(list));
        EXPECT_EQ(0, records.GetSize());
        EXPECT_EQ(std::vector<std::string>{c.message}, m_shell.boxes);
    }
}

// A channel that was never bound to its sensor, or an empty slot, cannot
// be programmed: no records, a diagnostic line and no message box.
TEST_F(V2ProgRecordTest, ChannelWithoutDeviceNodeLeavesNoRecords)
{
    m_nodes.push_back(MakeNode(0x00010001, {DEVTYPE_4_20MA, 0, DEVCONN_SE, 1, 1}));
    for (bool bEmptySlot : {false, true}) {
        SCOPED_TRACE(bEmptySlot);
        m_shell.diag.clear();
        C420maConfigPtrArray list;
        list.Add(MakeChannel(m_nodes[0].get(), {0, 120.0, kLoop, 0}));
        list.Add(bEmptySlot ? nullptr : MakeChannel(nullptr, {0, 0, kV2ProgRecordPlain, 0}));
        CV2ProgSensRecPtrArray records;
        EXPECT_EQ(0, records.BuildFrom(list));
        EXPECT_EQ(0, records.GetSize());
        EXPECT_TRUE(m_shell.DiagHas("Sensor channel 1 has no device node.\r\n")) << m_shell.diag;
        EXPECT_TRUE(m_shell.boxes.empty());

        CDevNodeV2ProgBuilder builder;
        std::vector<PelkV2SensRec> wire(3);
        EXPECT_FALSE(builder.BuildFrom(list, wire));
        EXPECT_TRUE(wire.empty());
    }
}

} // namespace
