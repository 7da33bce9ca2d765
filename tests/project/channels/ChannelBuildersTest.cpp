// The channel builders: what each makes of a library entry, what each
// refuses and tells the user, and that a refused build leaves the caller's
// record as it was.

#include "tests/project/channels/ChannelBuilderTestSupport.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/korvane/derived/CDeriveParm.h"
#include "datasrc/CBaseDataSrc.h"
#include "project/channels/ChannelBuildSteps.h"
#include "project/channels/ChannelBuilders.h"
#include "project/channels/ModbusCodeLookups.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>

using namespace buildertest;

namespace {

using Builder = C420maConfig* (*)(const CKiv_DevLibNode&, C420maConfig*);

C420maConfig* Analog0(const CKiv_DevLibNode& e, C420maConfig* p) { return BuildAnalogChannel(e, 0, p); }
C420maConfig* Analog1(const CKiv_DevLibNode& e, C420maConfig* p) { return BuildAnalogChannel(e, 1, p); }
C420maConfig* SDI12(const CKiv_DevLibNode& e, C420maConfig*) { return BuildSDI12Channel(e); }

class ChannelBuildersTest : public ::testing::Test {
protected:
    // The texts of the message boxes shown so far, through the shell.
    std::vector<std::string> Boxes() const { return shell.boxes; }

    CCoreTestShell shell;
};

struct BuildCase {
    const char* name;
    EntrySpec entry;
    Builder build;
    bool packed;
    const char* expected;
};

constexpr DWORD kSpeed = 0x002F0000;     // a wind speed group
constexpr DWORD kDirection = 0x00300000; // a wind direction group

const BuildCase kBuildCases[] = {
    {"4-20 mA on a single-ended input",
     {.type = DEVTYPE_4_20MA, .parms = {{.nid = 0x00100000, .conn = DEVCONN_SE, .addr = 3, .args = {4, 0, 20, 100}}}},
     Analog0, false, "ch=3 nids=[00100000] set=250 out=0..100 in=4..20 type=0 kind=0 pwr=2/30 log=1"},
    {"generic mA on a differential pair",
     {.type = DEVTYPE_GENMA, .parms = {{.nid = 0x00100000, .conn = DEVCONN_DE, .addr = 2, .args = {0, 1, 20, 5}}}},
     Analog0, false, "ch=18 nids=[00100000] set=250 out=1..5 in=0..20 type=16 kind=0 pwr=2/30 log=1"},
    {"non-linear mV keeps its output high",
     {.type = DEVTYPE_GENMV, .subtype = 1, .parms = {{.nid = 0x00100000, .addr = 0, .args = {0, -5, 2500}}}},
     Analog0, false, "ch=0 nids=[00100000] set=250 out=-5..100 in=0..2500 type=13 kind=0 pwr=2/30 log=1"},
    {"mV on an analog address",
     {.type = DEVTYPE_GENMV, .parms = {{.nid = 0x00100000, .conn = DEVCONN_ANALOG, .addr = 20, .args = {0, 0, 1000, 50}}}},
     Analog0, false, "ch=20 nids=[00100000] set=250 out=0..50 in=0..1000 type=1 kind=0 pwr=2/30 log=1"},
    {"analog parameter 1 of two",
     {.type = DEVTYPE_4_20MA,
      .parms = {{.nid = 0x00100000, .addr = 0, .args = {4, 0, 20, 1}}, {.nid = 0x00200000, .addr = 5, .args = {4, 10, 20, 60}}}},
     Analog1, false, "ch=5 nids=[00200000] set=250 out=10..60 in=4..20 type=0 kind=0 pwr=2/30 log=1"},
    {"4-20 mA wind record",
     {.type = DEVTYPE_4_20MA, .subtype = 3,
      .parms = {{.nid = kDirection, .addr = 1, .args = {0, 0, 5000, 360}}, {.nid = kSpeed, .addr = 0, .args = {4, 0, 20, 60}}}},
     BuildWindRecordChannel, false,
     "ch=0 nids=[00300000 002f0000] set=250 out=0..60 in=4..20 type=26 kind=1 pwr=2/30 log=1 ch2=1 set2=250 "
     "out2=0..360 in2=0..5000"},
    {"mV wind record on differential pairs",
     {.type = DEVTYPE_GENMV, .subtype = 3,
      .parms = {{.nid = kSpeed, .conn = DEVCONN_DE, .addr = 0, .args = {0, 0, 2500, 50}},
                {.nid = kDirection, .conn = DEVCONN_DE, .addr = 3, .args = {0, 0, 2500, 360}}}},
     BuildWindRecordChannel, false,
     "ch=16 nids=[002f0000 00300000] set=250 out=0..50 in=0..2500 type=25 kind=1 pwr=2/30 log=1 ch2=19 set2=250 "
     "out2=0..360 in2=0..2500"},
    {"4-20 mA wave",
     {.type = DEVTYPE_420MAWAVE,
      .parms = {{.nid = 0x00100000, .conn = DEVCONN_DE, .addr = 1, .args = {4, 0, 20, 10}}, {.nid = 0x00200000}}},
     Build420maWaveChannel, false,
     "ch=17 nids=[00100000 00200000] set=250 out=0..10 in=4..20 type=24 kind=0 pwr=2/30 log=1"},
    {"non-linear 4-20 mA wave keeps its output high",
     {.type = DEVTYPE_420MAWAVE, .subtype = 1, .parms = {{.nid = 0x00100000, .addr = 2, .args = {4, 0, 20}}}},
     Build420maWaveChannel, false, "ch=2 nids=[00100000] set=250 out=0..100 in=4..20 type=24 kind=0 pwr=2/30 log=1"},
    {"battery",
     {.type = DEVTYPE_4_20MA, .conn = DEVCONN_VBAT, .parms = {{.nid = 0x00230000, .conn = DEVCONN_VBAT}}},
     BuildBatteryChannel, false, "ch=0 nids=[00230000] set=0 out=0..0 in=0..0 type=7 kind=0 pwr=0/10 log=1"},
    {"thermistor input",
     {.type = DEVTYPE_THERMISTER, .conn = DEVCONN_THERMISTER, .parms = {{.nid = 0x00030000, .conn = DEVCONN_THERMISTER, .addr = 2}}},
     BuildThermistorTempChannel, false, "ch=2 nids=[00030000] set=250 out=0..0 in=0..0 type=5 kind=0 pwr=0/10 log=1"},
    {"Q630 temperature",
     {.type = DEVTYPE_MULTIPARAMETER, .conn = DEVCONN_Q630,
      .parms = {{.nid = 0x00030000, .conn = DEVCONN_Q630, .addr = 1}, {.nid = 0x00050001, .conn = DEVCONN_Q630, .addr = 2},
                {.nid = 0x00050000, .conn = DEVCONN_Q630, .addr = 3}}},
     BuildThermistorTempChannel, false, "ch=1 nids=[00030000] set=250 out=0..0 in=0..0 type=5 kind=0 pwr=0/10 log=1"},
    {"Q630 dissolved oxygen",
     {.type = DEVTYPE_MULTIPARAMETER, .conn = DEVCONN_Q630,
      .parms = {{.nid = 0x00030000, .conn = DEVCONN_Q630, .addr = 1}, {.nid = 0x00050001, .conn = DEVCONN_Q630, .addr = 2},
                {.nid = 0x00050000, .conn = DEVCONN_Q630, .addr = 3}}},
     BuildMultiParmChannel, false,
     "ch=2 nids=[00050001 00050000] set=0 out=0..0 in=0..0 type=14 kind=0 pwr=0/10 log=1"},
    {"thermistor with three coefficients",
     {.type = DEVTYPE_GENTHERMISTER, .conn = DEVCONN_THERMISTER,
      .parms = {{.nid = 0x00030000, .conn = DEVCONN_THERMISTER, .addr = 1, .args = {0.001f, 0.0002f, 0.5f}}}},
     BuildThermistorChannel, false,
     "ch=1 nids=[00030000] set=250 out=0.0002..0 in=0.001..0.5 type=19 kind=0 pwr=0/10 log=1"},
    {"thermistor with four coefficients",
     {.type = DEVTYPE_GENTHERMISTER, .conn = DEVCONN_THERMISTER,
      .parms = {{.nid = 0x00030000, .conn = DEVCONN_THERMISTER, .addr = 3, .args = {1, 2, 3, 4}}}},
     BuildThermistorChannel, false, "ch=3 nids=[00030000] set=250 out=2..4 in=1..3 type=19 kind=0 pwr=0/10 log=1"},
    {"rain count becomes rain depth",
     {.type = DEVTYPE_RAIN, .conn = DEVCONN_RAINCOUNTER, .parms = {{.nid = 0x002D0000, .conn = DEVCONN_RAINCOUNTER, .args = {0.2f}}}},
     BuildRainChannel, false, "ch=0 nids=[002d0002] set=0 out=0..0 in=0.2..0 type=6 kind=0 pwr=0/10 log=1"},
    {"rain depth keeps its NID and is marked",
     {.type = DEVTYPE_RAIN, .conn = DEVCONN_RAINCOUNTER, .parms = {{.nid = 0x002E0002, .conn = DEVCONN_RAINCOUNTER, .args = {0.01f}}}},
     BuildRainChannel, false, "ch=0 nids=[002e0002] set=1 out=0..0 in=0.01..0 type=6 kind=0 pwr=0/10 log=1"},
    {"rain count in inches",
     {.type = DEVTYPE_RAIN, .conn = DEVCONN_RAINCOUNTER, .parms = {{.nid = 0x002E0000, .conn = DEVCONN_RAINCOUNTER, .args = {1}}}},
     BuildRainChannel, false, "ch=0 nids=[002e0002] set=0 out=0..0 in=1..0 type=6 kind=0 pwr=0/10 log=1"},
    {"pulse count",
     {.type = DEVTYPE_PULSECOUNT, .nid = 0x00270016, .conn = DEVCONN_RAINCOUNTER,
      .parms = {{.nid = 0x007F0000, .conn = DEVCONN_RAINCOUNTER, .args = {2.5f}}}},
     BuildPulseCountChannel, false, "ch=0 nids=[007f0000] set=0 out=0..0 in=2.5..0 type=18 kind=2555926 pwr=0/10 log=1"},
    {"SDI-12 without arguments",
     {.type = DEVTYPE_SDI12, .nid = 0x00130001, .conn = DEVCONN_SDI12, .addr = 3,
      .parms = {{.nid = 0x00100000, .conn = DEVCONN_SDI12}, {.nid = 0x00200000, .conn = DEVCONN_SDI12}}},
     SDI12, false, "ch=3 nids=[00100000 00200000] set=0 out=1..100 in=0..100 type=8 kind=9 pwr=2/30 log=1"},
    {"SDI-12 with five arguments",
     {.type = DEVTYPE_SDI12, .nid = 0x005C0000, .conn = DEVCONN_SDI12, .addr = 0, .args = Numbers({2, 3, 4, 5, 6}),
      .parms = {{.nid = 0x00100000, .conn = DEVCONN_SDI12}}},
     SDI12, false, "ch=0 nids=[00100000] set=2 out=3..4 in=5..6 type=8 kind=28 pwr=2/30 log=1"},
    {"multiparameter sensor on SDI-12",
     {.type = DEVTYPE_MULTIPARAMETER, .nid = 0x00270099, .conn = DEVCONN_SDI12, .addr = 7, .args = Numbers({1, 2, 7}),
      .parms = {{.nid = 0x00100000, .conn = DEVCONN_SDI12}}},
     SDI12, false, "ch=7 nids=[00100000] set=1 out=2..7 in=0..100 type=8 kind=0 pwr=2/30 log=1"},
    {"slave logger",
     {.type = DEVTYPE_MULTIPARAMETER, .conn = DEVCONN_SLAVEPELK, .addr = 5, .port = 3,
      .parms = {{.nid = 0x00100000, .conn = DEVCONN_SLAVEPELK}, {.nid = 0x00200000, .conn = DEVCONN_SLAVEPELK}}},
     BuildSlaveLoggerChannel, false,
     "ch=3 nids=[00100000 00200000] set=5 out=0..100 in=0..100 type=21 kind=0 pwr=2/30 log=1"},
    {"KS230 string",
     {.type = DEVTYPE_MULTIPARAMETER, .nid = 0x00100104, .conn = DEVCONN_RS232, .addr = 2,
      .parms = {{.nid = 0x00030000, .conn = DEVCONN_RS232}}, .strings = 2},
     BuildKS230StringChannel, false, "ch=2 nids=[00030000] set=2 out=0..0 in=0..0 type=3 kind=0 pwr=0/0 log=1"},
    {"Z-Node string on one wire",
     {.type = DEVTYPE_MULTIPARAMETER, .nid = 0x00100108, .conn = DEVCONN_1WIRE, .addr = 1,
      .parms = {{.nid = 0x00030000, .conn = DEVCONN_1WIRE}}, .strings = 3},
     BuildZNodeStringChannel, false, "ch=1 nids=[00030000] set=3 out=0..0 in=0..0 type=20 kind=0 pwr=0/0 log=1"},
    {"RS-485 device 0x001F:0x001C",
     {.type = DEVTYPE_MULTIPARAMETER, .nid = 0x001F001C, .conn = DEVCONN_RS485, .addr = 4, .args = Numbers({7, 8, 9}),
      .parms = {{.nid = 0x00100000, .conn = DEVCONN_RS485}}},
     BuildDevice1F1CChannel, false, "ch=3 nids=[00100000] set=7 out=8..9 in=0..0 type=27 kind=0 pwr=2/30 log=1"},
    {"Modbus RTU float",
     {.type = DEVTYPE_MODBUS, .nid = 0x00250000, .conn = DEVCONN_RS485, .addr = 6,
      .args = Numbers({1, 0, 17, 100, 1, 1500, 2}), .parms = {{.nid = 0x00100000, .conn = DEVCONN_RS485}}},
     BuildModbusChannel, true, "ch=6 nids=[00100000] set=b:04 02 11 42 out=100..1500 in=2..100 type=12 kind=3 pwr=2/30 log=1"},
    {"Modbus RTU signed 2-byte without an eighth argument",
     {.type = DEVTYPE_MODBUS, .conn = DEVCONN_RS232, .args = Numbers({0, 1, 1, 0, 0, 1000, 5})},
     BuildModbusChannel, true, "ch=1 nids=[] set=b:03 00 01 35 out=0..1000 in=1..100 type=12 kind=0 pwr=2/30 log=1"},
    {"Modbus RTU data type choice past the list",
     {.type = DEVTYPE_MODBUS, .conn = DEVCONN_RS232, .args = Numbers({5, 3, 2, 0, 0, 1000, 8})},
     BuildModbusChannel, true, "ch=1 nids=[] set=b:00 00 02 30 out=0..1000 in=1..100 type=12 kind=0 pwr=2/30 log=1"},
    {"Modbus RTU count from the eighth argument",
     {.type = DEVTYPE_MODBUS, .conn = DEVCONN_RS485, .args = Numbers({0, 2, 3, 40, 1, 500, 0, 4})},
     BuildModbusChannel, true, "ch=1 nids=[] set=b:03 03 03 40 out=40..500 in=4..100 type=12 kind=0 pwr=2/30 log=1"},
    {"Modbus RTU eighth argument 255 counts by the data type",
     {.type = DEVTYPE_MODBUS, .conn = DEVCONN_RS485, .args = Numbers({0, 2, 3, 40, 1, 500, 6, 255})},
     BuildModbusChannel, true, "ch=1 nids=[] set=b:03 03 03 46 out=40..500 in=2..100 type=12 kind=0 pwr=2/30 log=1"},
    {"Modbus RTU sensor on the paired-register frame",
     {.type = DEVTYPE_MODBUS, .nid = 0x00270006, .conn = DEVCONN_RS485, .args = Numbers({0, 1, 1, 0, 0, 100, 0})},
     BuildModbusChannel, true, "ch=1 nids=[] set=b:03 18 01 30 out=0..100 in=1..100 type=12 kind=0 pwr=2/30 log=1"},
    {"W850 wave sensor kind",
     {.type = DEVTYPE_MODBUS, .nid = 0x00100114, .conn = DEVCONN_RS485, .args = Numbers({0, 1, 1, 0, 0, 100, 0})},
     BuildModbusChannel, true, "ch=1 nids=[] set=b:03 00 01 30 out=0..100 in=1..100 type=12 kind=11 pwr=2/30 log=1"},
    {"Modbus wave",
     {.type = DEVTYPE_MODBUSWAVE, .conn = DEVCONN_RS485, .args = Numbers({1, 2, 5, 10, 0, 800, 4})},
     BuildModbusWaveChannel, true, "ch=1 nids=[] set=b:04 03 05 34 out=10..800 in=0..0 type=23 kind=0 pwr=2/30 log=1"},
    {"Modbus ASCII at 38400 with its own frame bits",
     {.type = DEVTYPE_MODBUSASCII, .nid = 0x0011000B, .conn = DEVCONN_RS232, .args = Numbers({2, 1, 9, 20, 1, 900, 3})},
     BuildModbusASCIIChannel, true, "ch=1 nids=[] set=b:05 50 09 43 out=20..900 in=0..0 type=22 kind=6 pwr=2/30 log=1"},
    {"Modbus ASCII data type past its list",
     {.type = DEVTYPE_MODBUSASCII, .conn = DEVCONN_RS485, .args = Numbers({0, 2, 9, 20, 0, 900, 5})},
     BuildModbusASCIIChannel, true, "ch=1 nids=[] set=b:03 03 09 30 out=20..900 in=0..0 type=22 kind=0 pwr=2/30 log=1"},
    {"serial level sensor 0x0012:0x0003",
     {.type = DEVTYPE_GSI, .nid = 0x00120003, .conn = DEVCONN_RS232, .args = Numbers({1, 2, 3})},
     BuildSerialChannel, false, "ch=1 nids=[] set=1 out=2..3 in=0..100 type=2 kind=0 pwr=2/30 log=1"},
    {"GSI 0x003E",
     {.type = DEVTYPE_GSI, .nid = 0x003E0000, .conn = DEVCONN_RS232, .args = Numbers({3, 1, 200, 7, 9})},
     BuildSerialChannel, true, "ch=1 nids=[] set=b:03 01 c8 07 out=0..9 in=1..100 type=11 kind=6 pwr=2/30 log=1"},
    {"GSI 0x0048",
     {.type = DEVTYPE_GSI, .nid = 0x00480000, .conn = DEVCONN_RS485, .args = Numbers({2, 0, 50})},
     BuildSerialChannel, true, "ch=1 nids=[] set=b:02 00 32 38 out=0..100 in=0..100 type=11 kind=13 pwr=2/30 log=1"},
    {"GSI 0x0046",
     {.type = DEVTYPE_GSI, .nid = 0x00460000, .conn = DEVCONN_RS232, .args = Numbers({1, 1, 250, 5})},
     BuildSerialChannel, true, "ch=1 nids=[] set=b:01 01 fa 00 out=5..0 in=1..250 type=11 kind=12 pwr=2/30 log=1"},
    {"GSI 0x004E:0x0001",
     {.type = DEVTYPE_GSI, .nid = 0x004E0001, .conn = DEVCONN_RS232, .args = Numbers({0, 0, 10, 4, 2, 6})},
     BuildSerialChannel, true, "ch=1 nids=[] set=b:00 00 0a 00 out=6..4 in=2..100 type=11 kind=16 pwr=2/30 log=1"},
    {"GSI 0x0058",
     {.type = DEVTYPE_GSI, .nid = 0x00580000, .conn = DEVCONN_RS232, .args = Numbers({7, 3, 255, 12})},
     BuildSerialChannel, true, "ch=1 nids=[] set=b:07 03 ff 0c out=0..100 in=0..100 type=11 kind=28 pwr=2/30 log=1"},
    {"GSI 0x005B with its defaults",
     {.type = DEVTYPE_GSI, .nid = 0x005B0000, .conn = DEVCONN_RS232, .args = Numbers({0, 0, 0})},
     BuildSerialChannel, true, "ch=1 nids=[] set=b:00 00 00 00 out=15..13 in=1..100 type=11 kind=29 pwr=2/30 log=1"},
    {"GSI 0x0000:0x001E with choices past their lists",
     {.type = DEVTYPE_GSI, .nid = 0x0000001E, .conn = DEVCONN_RS232, .args = Numbers({9, 4, 300})},
     BuildSerialChannel, true, "ch=1 nids=[] set=b:00 00 2c 00 out=0..0 in=0..100 type=11 kind=0 pwr=2/30 log=1"},
    {"GSI of any other NID",
     {.type = DEVTYPE_GSI, .nid = 0x00380001, .conn = DEVCONN_RS485, .args = Numbers({5, 2, 100, 8, 3})},
     BuildSerialChannel, true, "ch=1 nids=[] set=b:05 02 64 00 out=0..8 in=3..100 type=11 kind=3 pwr=2/30 log=1"},
    {"NMEA 0183 depth sounder",
     {.type = DEVTYPE_NMEA183, .nid = 0x00240000, .conn = DEVCONN_RS232, .addr = 2, .args = Numbers({1.5f}),
      .parms = {{.nid = 0x003C0003, .conn = DEVCONN_RS232, .msg = "DPT", .field = 1}}},
     BuildNMEA183Channel, false, "ch=2 nids=[003c0003] set=0 out=1..1.5 in=0..0 type=9 kind=0 pwr=2/30 log=1"},
    {"level to flow",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0000, .conn = DEVCONN_CALCPARAMETER, .addr = 4,
      .parms = {{.nid = 0x00100001, .conn = DEVCONN_CALCPARAMETER}}, .src1 = 3, .lookupRows = 2},
     BuildLevelFlowCalcChannel, false, "ch=4 nids=[00100001] set=3 out=0..0 in=0..0 type=15 kind=0 pwr=0/10 log=1"},
    {"flow rate",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0001, .conn = DEVCONN_CALCPARAMETER, .addr = 4,
      .args = Numbers({2.5f}), .parms = {{.nid = 0x00100001, .conn = DEVCONN_CALCPARAMETER}}, .src1 = 2},
     BuildFlowVolumeCalcChannel, false, "ch=4 nids=[00100001] set=2 out=2.5..0 in=0..0 type=15 kind=0 pwr=0/10 log=1"},
    {"trapezoid channel flow",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0009, .conn = DEVCONN_CALCPARAMETER, .addr = 6,
      .args = Numbers({1, 2, 3}), .parms = {{.nid = 0x00100001, .conn = DEVCONN_CALCPARAMETER}}, .src1 = 1, .src2 = 4},
     BuildChannelFlowCalcChannel, true, "ch=6 nids=[00100001] set=b:01 04 00 00 out=1..3 in=2..-1 type=15 kind=0 pwr=0/10 log=1"},
    {"round pipe flow",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0003, .conn = DEVCONN_CALCPARAMETER, .addr = 6,
      .args = Numbers({0.5f}), .parms = {{.nid = 0x00100001, .conn = DEVCONN_CALCPARAMETER}}, .src1 = 2},
     BuildChannelFlowCalcChannel, true, "ch=6 nids=[00100001] set=b:02 00 00 00 out=0.5..-1 in=-1..-1 type=15 kind=0 pwr=0/10 log=1"},
    {"wind compass",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0004, .conn = DEVCONN_CALCPARAMETER, .addr = 2,
      .parms = {{.nid = 0x00300000, .conn = DEVCONN_CALCPARAMETER}}, .src1 = 2, .src2 = 5},
     BuildWindCompassCalcChannel, true, "ch=2 nids=[00300000] set=b:02 05 00 00 out=0..0 in=0..0 type=15 kind=0 pwr=0/10 log=1"},
    {"calculation 0x002F:0x0005 on the parameter's connection",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0005, .conn = DEVCONN_RS232, .addr = 2,
      .parms = {{.nid = 0x00300000, .conn = DEVCONN_CALCPARAMETER}}, .src1 = 7, .src2 = 8},
     BuildCalc2F0005Channel, true, "ch=2 nids=[00300000] set=b:07 08 00 00 out=0..0 in=0..0 type=15 kind=0 pwr=0/10 log=1"},
    {"calculation 0x002F:0x0006",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0006, .conn = DEVCONN_CALCPARAMETER, .addr = 2,
      .parms = {{.nid = 0x00300000, .conn = DEVCONN_CALCPARAMETER}}, .src1 = 1, .src2 = 2},
     BuildCalc2F0006Channel, true, "ch=2 nids=[00300000] set=b:01 02 00 00 out=1..0 in=0..0 type=15 kind=0 pwr=0/10 log=1"},
};

// Each builder makes a new record from the entry with the fields it names,
// the others at a new record's values, and tells the user nothing.
TEST_F(ChannelBuildersTest, EveryBuilderFillsANewRecordFromTheEntry)
{
    for (const BuildCase& c : kBuildCases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode entry;
        FillEntry(entry, c.entry);
        std::unique_ptr<C420maConfig> pConfig(c.build(entry, nullptr));
        ASSERT_NE(pConfig, nullptr);
        EXPECT_EQ(Describe(*pConfig, c.packed), c.expected);
        EXPECT_TRUE(shell.boxes.empty());
    }
    EXPECT_TRUE(shell.diag.empty()) << shell.diag;
}

// A given record is filled in place and returned; the fields the builder
// does not name keep their values, the upper half of a packed setting too.
TEST_F(ChannelBuildersTest, AGivenRecordIsRefreshedInPlace)
{
    CKiv_DevLibNode entry;
    FillEntry(entry, {.type = DEVTYPE_MODBUS, .conn = DEVCONN_RS485, .args = Numbers({1, 0, 17, 100, 1, 1500, 2})});
    C420maConfig config;
    FillSentinel(config);
    EXPECT_EQ(BuildModbusChannel(entry, &config), &config);
    EXPECT_EQ(Describe(config, true), "ch=1 nids=[] set=b:04 02 11 42 out=100..1500 in=2..44 type=12 kind=0 pwr=2/30 log=1");
    EXPECT_EQ(config.m_dwSecondChannel, 5u);
    EXPECT_EQ(config.m_NodeList.GetSize(), 1);

    CKiv_DevLibNode analog;
    FillEntry(analog, {.type = DEVTYPE_GENMV, .subtype = 1, .parms = {{.nid = 0x00100000, .addr = 4, .args = {0, -5, 2500}}}});
    EXPECT_EQ(BuildAnalogChannel(analog, 0, &config), &config);
    EXPECT_EQ(Describe(config), "ch=4 nids=[00100000] set=250 out=-5..1500 in=0..2500 type=13 kind=0 pwr=2/30 log=1");
}

TEST_F(ChannelBuildersTest, StringsAndCalculationsTakeTheirListsFromTheEntry)
{
    CKiv_DevLibNode ks230;
    FillEntry(ks230, {.type = DEVTYPE_MULTIPARAMETER, .nid = 0x00100104, .conn = DEVCONN_RS232, .strings = 2});
    std::unique_ptr<C420maConfig> pString(BuildKS230StringChannel(ks230, nullptr));
    ASSERT_NE(pString, nullptr);
    ASSERT_EQ(pString->GetStringSetup().GetSize(), 2);
    EXPECT_EQ(pString->GetStringSetup().GetAt(1)->m_nPosition, 1);

    CKiv_DevLibNode znode;
    FillEntry(znode, {.type = DEVTYPE_MULTIPARAMETER, .nid = 0x00100108, .conn = DEVCONN_RS232, .strings = 3});
    std::unique_ptr<C420maConfig> pNodes(BuildZNodeStringChannel(znode, nullptr));
    ASSERT_NE(pNodes, nullptr);
    ASSERT_EQ(pNodes->m_NodeList.GetSize(), 3);
    EXPECT_EQ(pNodes->m_NodeList[2], 0x1002u);

    CKiv_DevLibNode level;
    FillEntry(level, {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0000, .conn = DEVCONN_CALCPARAMETER,
                      .parms = {{.nid = 0x00100001, .conn = DEVCONN_CALCPARAMETER}}, .lookupRows = 2});
    C420maConfig config;
    FillSentinel(config);
    ASSERT_EQ(BuildLevelFlowCalcChannel(level, &config), &config);
    EXPECT_EQ(config.GetLookupTable().GetSize(), 2);
    CKiv_DevLibNode compass;
    FillEntry(compass, {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0004, .conn = DEVCONN_CALCPARAMETER,
                        .parms = {{.nid = 0x00300000, .conn = DEVCONN_CALCPARAMETER}}});
    ASSERT_EQ(BuildWindCompassCalcChannel(compass, &config), &config);
    EXPECT_EQ(config.GetLookupTable().GetSize(), 0);
}

struct RefuseCase {
    const char* name;
    EntrySpec entry;
    Builder build;
    // The one message, "" when the refusal is silent; {P0} and {P1} stand
    // for the names of default parameters 0 and 1.
    const char* message;
};

const std::vector<float> kScaling = {4, 0, 20, 100};

const RefuseCase kRefuseCases[] = {
    {"single-ended input 16", {.parms = {{.conn = DEVCONN_SE, .addr = 16, .args = kScaling}}}, Analog0, "Bad SE channel."},
    {"differential pair 8", {.parms = {{.conn = DEVCONN_DE, .addr = 8, .args = kScaling}}}, Analog0, "Bad DE channel."},
    {"negative input", {.parms = {{.conn = DEVCONN_SE, .addr = -1, .args = kScaling}}}, Analog0, "Bad SE channel."},
    {"analog parameter on a thermistor input", {.parms = {{.conn = DEVCONN_THERMISTER, .args = kScaling}}}, Analog0,
     "Bad connection type for mV/mA sensor."},
    {"0-20 mA type", {.type = DEVTYPE_0_20MA, .parms = {{.args = kScaling}}}, Analog0, ""},
    {"no parameter k", {.parms = {{.args = kScaling}}}, Analog1, ""},
    {"analog parameter with three arguments", {.parms = {{.args = {4, 0, 20}}}}, Analog0,
     "The parameter '{P0}' of 'Sensor' has 3 arguments; it needs 4."},
    {"non-linear mV parameter with two arguments", {.type = DEVTYPE_GENMV, .subtype = 1, .parms = {{.args = {0, 1}}}},
     Analog0, "The parameter '{P0}' of 'Sensor' has 2 arguments; it needs 3."},
    {"generic mA wind record", {.type = DEVTYPE_GENMA, .subtype = 3, .parms = {{.nid = kSpeed, .args = kScaling}}},
     BuildWindRecordChannel, "Generic mA wind record is not supported."},
    {"wind record direction with two arguments",
     {.subtype = 3, .parms = {{.nid = kSpeed, .args = kScaling}, {.nid = kDirection, .addr = 1, .args = {0, 0}}}},
     BuildWindRecordChannel, "The parameter '{P1}' of 'Sensor' has 2 arguments; it needs 4."},
    {"wind record speed on input 16",
     {.subtype = 3, .parms = {{.nid = kSpeed, .addr = 16, .args = kScaling}, {.nid = kDirection, .args = kScaling}}},
     BuildWindRecordChannel, "Bad SE channel."},
    {"wind record without direction", {.subtype = 3, .parms = {{.nid = kSpeed, .args = kScaling}}}, BuildWindRecordChannel, ""},
    {"wind record of subtype 0", {.parms = {{.nid = kSpeed, .args = kScaling}, {.nid = kDirection, .args = kScaling}}},
     BuildWindRecordChannel, ""},
    {"4-20 mA wave on a serial connection", {.type = DEVTYPE_420MAWAVE, .parms = {{.conn = DEVCONN_RS232, .args = kScaling}}},
     Build420maWaveChannel, "Bad connection type for mV/mA"},
    {"4-20 mA wave on pair 9", {.type = DEVTYPE_420MAWAVE, .parms = {{.conn = DEVCONN_DE, .addr = 9, .args = kScaling}}},
     Build420maWaveChannel, "Bad DE channel."},
    {"4-20 mA wave parameter without arguments", {.type = DEVTYPE_420MAWAVE, .parms = {{.conn = DEVCONN_SE}}},
     Build420maWaveChannel, "The parameter '{P0}' of 'Sensor' has 0 arguments; it needs 4."},
    {"thermistor with two coefficients",
     {.type = DEVTYPE_GENTHERMISTER, .parms = {{.conn = DEVCONN_THERMISTER, .args = {1, 2}}}}, BuildThermistorChannel,
     "The parameter '{P0}' of 'Sensor' has 2 arguments; it needs 3 to 4."},
    {"thermistor with five coefficients",
     {.type = DEVTYPE_GENTHERMISTER, .parms = {{.conn = DEVCONN_THERMISTER, .args = {1, 2, 3, 4, 5}}}},
     BuildThermistorChannel, "The parameter '{P0}' of 'Sensor' has 5 arguments; it needs 3 to 4."},
    {"thermistor on an analog input", {.type = DEVTYPE_THERMISTER, .parms = {{.conn = DEVCONN_SE}}},
     BuildThermistorTempChannel, ""},
    {"Q630 with two parameters",
     {.type = DEVTYPE_MULTIPARAMETER, .conn = DEVCONN_Q630, .parms = {{.conn = DEVCONN_Q630}, {.conn = DEVCONN_Q630}}},
     BuildMultiParmChannel, ""},
    {"rain of another NID",
     {.type = DEVTYPE_RAIN, .parms = {{.nid = 0x002E0001, .conn = DEVCONN_RAINCOUNTER, .args = {1}}}}, BuildRainChannel, ""},
    {"rain without its depth per tip",
     {.type = DEVTYPE_RAIN, .parms = {{.nid = 0x002E0000, .conn = DEVCONN_RAINCOUNTER}}}, BuildRainChannel, ""},
    {"pulse count on an analog input", {.type = DEVTYPE_PULSECOUNT, .parms = {{.conn = DEVCONN_SE, .args = {1}}}},
     BuildPulseCountChannel, ""},
    {"SDI-12 builder for a Modbus sensor", {.type = DEVTYPE_MODBUS, .conn = DEVCONN_RS485}, SDI12, ""},
    {"KS230 string on RS-485", {.type = DEVTYPE_MULTIPARAMETER, .nid = 0x00100104, .conn = DEVCONN_RS485},
     BuildKS230StringChannel, ""},
    {"device 0x001F:0x001C with two arguments",
     {.type = DEVTYPE_MULTIPARAMETER, .nid = 0x001F001C, .conn = DEVCONN_RS485, .args = Numbers({1, 2})},
     BuildDevice1F1CChannel, "The 'Sensor' sensor has 2 arguments; it needs 3."},
    {"Modbus RTU with six arguments", {.type = DEVTYPE_MODBUS, .conn = DEVCONN_RS485, .args = Numbers({0, 0, 1, 0, 0, 100})},
     BuildModbusChannel, "The 'Sensor' sensor has 6 arguments; it needs 7."},
    {"Modbus RTU on an SDI-12 connection",
     {.type = DEVTYPE_MODBUS, .conn = DEVCONN_SDI12, .args = Numbers({0, 0, 1, 0, 0, 100, 0})}, BuildModbusChannel, ""},
    {"Modbus wave with eight arguments",
     {.type = DEVTYPE_MODBUSWAVE, .conn = DEVCONN_RS485, .args = Numbers({0, 0, 1, 0, 0, 100, 0, 1})},
     BuildModbusWaveChannel, "The 'Sensor' sensor has 8 arguments; it needs 7."},
    {"Modbus ASCII with no arguments", {.type = DEVTYPE_MODBUSASCII, .conn = DEVCONN_RS232}, BuildModbusASCIIChannel,
     "The 'Sensor' sensor has 0 arguments; it needs 7."},
    {"GSI 0x0046 with three arguments",
     {.type = DEVTYPE_GSI, .nid = 0x00460000, .conn = DEVCONN_RS232, .args = Numbers({1, 1, 250})}, BuildSerialChannel,
     "The 'Sensor' sensor has 3 arguments; it needs 4."},
    {"GSI on SDI-12", {.type = DEVTYPE_GSI, .conn = DEVCONN_SDI12}, BuildSerialChannel, ""},
    {"depth sounder on RS-485", {.type = DEVTYPE_NMEA183, .nid = 0x00240000, .conn = DEVCONN_RS485},
     BuildNMEA183SonarChannel, ""},
    {"NMEA message the logger does not know",
     {.type = DEVTYPE_NMEA183, .conn = DEVCONN_RS232, .parms = {{.msg = "MWV", .field = 1}, {.msg = "ZZZ", .field = 2}}},
     BuildNMEA183SensorChannel, "Unrecognize NMEA183 message 'ZZZ'."},
    {"four runs of NMEA messages",
     {.type = DEVTYPE_NMEA183, .conn = DEVCONN_RS232,
      .parms = {{.msg = "MWV", .field = 1}, {.msg = "XDR", .field = 2}, {.msg = "MWV", .field = 3}, {.msg = "DPT", .field = 1}}},
     BuildNMEA183SensorChannel, "The 'Sensor' sensor reads more than 3 NMEA183 messages; the logger takes 3."},
    {"NMEA field 0", {.type = DEVTYPE_NMEA183, .conn = DEVCONN_RS232, .parms = {{.msg = "MWV", .field = 0}}},
     BuildNMEA183SensorChannel, "Field 0 of NMEA183 message 'MWV' is not one of 1 to 24."},
    {"NMEA field 25", {.type = DEVTYPE_NMEA183, .conn = DEVCONN_RS485, .parms = {{.msg = "XDR", .field = 25}}},
     BuildNMEA183SensorChannel, "Field 25 of NMEA183 message 'XDR' is not one of 1 to 24."},
    {"volume without its argument",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0002, .conn = DEVCONN_CALCPARAMETER, .parms = {{.conn = DEVCONN_CALCPARAMETER}}},
     BuildFlowVolumeCalcChannel, "Number of argument is less than 1."},
    {"flow rate with a text argument",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0001, .conn = DEVCONN_CALCPARAMETER, .args = {{1, ARG_STRING}},
      .parms = {{.conn = DEVCONN_CALCPARAMETER}}},
     BuildFlowVolumeCalcChannel, "Bad argument type."},
    {"trapezoid on a triangle base with three arguments",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F000A, .conn = DEVCONN_CALCPARAMETER, .args = Numbers({1, 2, 3}),
      .parms = {{.conn = DEVCONN_CALCPARAMETER}}},
     BuildChannelFlowCalcChannel, "Insufficient number of arguments."},
    {"channel flow with a list argument",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0007, .conn = DEVCONN_CALCPARAMETER, .args = {{1}, {2, ARG_LIST}},
      .parms = {{.conn = DEVCONN_CALCPARAMETER}}},
     BuildChannelFlowCalcChannel, "Bad argument type."},
    {"logger calculation on another connection",
     {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0004, .conn = DEVCONN_RS232, .parms = {{.conn = DEVCONN_SE}}},
     BuildWindCompassCalcChannel, ""},
    {"logger calculation without a parameter", {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0000, .conn = DEVCONN_CALCPARAMETER},
     BuildLevelFlowCalcChannel, ""},
};

std::string ExpectedMessage(const char* message, const CKiv_DevLibNode& entry)
{
    std::string text = message;
    for (int i = 0; i < 2; ++i) {
        const std::string key = "{P" + std::to_string(i) + "}";
        const std::size_t at = text.find(key);
        if (at != std::string::npos)
            text.replace(at, key.size(), entry.GetDefParmList().GetAt(i)->GetParmName().GetString());
    }
    return text;
}

// A refused entry gives no record: a new one is not made, a given one keeps
// every field. The user is told why once per attempt, or not at all where
// the entry is simply not of the builder's kind.
TEST_F(ChannelBuildersTest, ARefusedEntryLeavesTheRecordAsItWas)
{
    for (const RefuseCase& c : kRefuseCases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode entry;
        FillEntry(entry, c.entry);
        const std::string message = ExpectedMessage(c.message, entry);
        shell.boxes.clear();

        EXPECT_EQ(c.build(entry, nullptr), nullptr);
        C420maConfig config;
        FillSentinel(config);
        const std::vector<BYTE> before = Snapshot(config);
        EXPECT_EQ(c.build(entry, &config), nullptr);
        EXPECT_TRUE(Snapshot(config) == before) << "the given record changed: " << Describe(config);

        const std::vector<std::string> expected =
            message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message, message};
        EXPECT_EQ(Boxes(), expected);
    }
}

TEST_F(ChannelBuildersTest, ANonSerialNMEASensorIsToldOnTheDiagnosticOutput)
{
    CKiv_DevLibNode entry;
    FillEntry(entry, {.type = DEVTYPE_NMEA183, .conn = DEVCONN_SDI12, .parms = {{.msg = "MWV", .field = 1}}});
    EXPECT_EQ(BuildNMEA183Channel(entry, nullptr), nullptr);
    EXPECT_TRUE(shell.DiagHas("Device is NOT NMEA183 or NOT RS232/RS485")) << shell.diag;
    EXPECT_TRUE(shell.boxes.empty());
}

// Consecutive parameters of one message share its word: the code in the
// top byte and a bit per field, field 1 at bit 23.
TEST_F(ChannelBuildersTest, NMEAMessagesMakeOneWordPerRun)
{
    struct Case {
        const char* name;
        std::vector<ParmSpec> parms;
        std::vector<DWORD> words;
    };
    const Case cases[] = {
        {"MWV, MWV, XDR",
         {{.msg = "MWV", .field = 1}, {.msg = "MWV", .field = 3}, {.msg = "XDR", .field = 2}},
         {(8u << 24) | (1u << 23) | (1u << 21), (10u << 24) | (1u << 22), 0}},
        {"three runs, field 24 at bit 0",
         {{.msg = "GGA", .field = 24}, {.msg = "MWV", .field = 1}, {.msg = "GGA", .field = 2}},
         {(2u << 24) | 1u, (8u << 24) | (1u << 23), (2u << 24) | (1u << 22)}},
        {"no parameters", {}, {0, 0, 0}},
        {"two-part message text", {{.msg = "EC,GPatt", .field = 5}}, {(12u << 24) | (1u << 19), 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode entry;
        FillEntry(entry, {.type = DEVTYPE_NMEA183, .conn = DEVCONN_RS232, .parms = c.parms});
        CDWordArray list;
        list.Add(0xFFFFFFFF);
        ASSERT_TRUE(BuildNMEA183MsgList(list, entry));
        std::vector<DWORD> words;
        for (int i = 0; i < list.GetSize(); ++i)
            words.push_back(list[i]);
        EXPECT_EQ(words, c.words);
    }

    CKiv_DevLibNode entry;
    FillEntry(entry, {.type = DEVTYPE_NMEA183, .conn = DEVCONN_RS485, .addr = 6,
                      .args = Numbers({2, 1, 300, 0.5f}),
                      .parms = {{.nid = 0x00300000, .msg = "MWV", .field = 1},
                                {.nid = 0x002F0002, .msg = "MWV", .field = 3},
                                {.nid = 0x00400000, .msg = "XDR", .field = 2}}});
    std::unique_ptr<C420maConfig> pConfig(BuildNMEA183Channel(entry, nullptr));
    ASSERT_NE(pConfig, nullptr);
    EXPECT_EQ(Hex4(pConfig->m_Scaling.dWorking), "b:02 01 2c 00");
    EXPECT_EQ(channelbuild::GetWord(pConfig->m_Scaling.dOutLow), (8u << 24) | (1u << 23) | (1u << 21));
    EXPECT_EQ(channelbuild::GetWord(pConfig->m_Scaling.dInLow), (10u << 24) | (1u << 22));
    EXPECT_EQ(channelbuild::GetWord(pConfig->m_Scaling.dInHigh), 0u);
    EXPECT_EQ(pConfig->m_Scaling.dOutHigh, 0.5);
    EXPECT_EQ(pConfig->m_nType, 17);
    EXPECT_EQ(pConfig->GetNumParm(), 3);
    EXPECT_EQ(pConfig->GetChannel(), 6);
}

// A list that cannot be built leaves the caller's list and the sensor edit
// command's codes as they were.
TEST_F(ChannelBuildersTest, AFailedNMEAListChangesNothing)
{
    CKiv_DevLibNode entry;
    FillEntry(entry, {.type = DEVTYPE_NMEA183, .conn = DEVCONN_RS232,
                      .parms = {{.msg = "MWV", .field = 1}, {.msg = "XDR", .field = 2}, {.msg = "MWV", .field = 3},
                                {.msg = "XDR", .field = 4}}});
    CDWordArray list;
    list.Add(7);
    EXPECT_FALSE(BuildNMEA183MsgList(list, entry));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], 7u);

    std::array<DWORD, 3> codes = {1, 2, 3};
    EXPECT_FALSE(BuildNMEA183FieldCodes(codes, entry));
    EXPECT_EQ(codes, (std::array<DWORD, 3>{1, 2, 3}));
}

TEST_F(ChannelBuildersTest, ModbusLookupsAndRegisterCounts)
{
    struct Lookup {
        const char* name;
        int (*lookup)(int);
        std::vector<int> codes; // for the indexes -1, 0, 1, ...
    };
    const Lookup lookups[] = {
        {"command", GetModbusCmdCode, {0, 3, 4, 0}},
        {"ASCII command", GetModbusASCIICmdCode, {0, 3, 4, 0}},
        {"wave command", GetModbusWaveCmdCode, {0, 3, 4, 0}},
        {"baud", GetModbusBaudCode, {0, 3, 4, 0}},
        {"ASCII baud", GetModbusASCIIBaudCode, {0, 3, 4, 5, 0}},
        {"wave baud", GetModbusWaveBaudCode, {0, 3, 4, 0}},
        {"frame", GetModbusFrameCode, {0, 2, 0, 3, 0}},
        {"ASCII frame", GetModbusASCIIFrameCode, {0, 2, 0, 3, 0}},
        {"wave frame", GetModbusWaveFrameCode, {0, 2, 0, 3, 0}},
        {"data type", GetModbusDataTypeCode, {0, 0, 1, 2, 3, 4, 5, 6, 7, 0}},
        {"ASCII data type", GetModbusASCIIDataTypeCode, {0, 0, 1, 2, 3, 4, 0}},
        {"wave data type", GetModbusWaveDataTypeCode, {0, 0, 1, 2, 3, 4, 0}},
        {"register count", GetModbusRegisterCount, {0, 1, 2, 2, 2, 2, 1, 2, 2, 0}},
    };
    for (const Lookup& l : lookups) {
        std::vector<int> codes;
        for (int i = -1; i < static_cast<int>(l.codes.size()) - 1; ++i)
            codes.push_back(l.lookup(i));
        EXPECT_EQ(codes, l.codes) << l.name;
    }
}

// The builders the sensor edit command rebuilds a logger's channels with
// make records of their kinds, and the NMEA 0183 codes it keeps.
TEST_F(ChannelBuildersTest, TheSensorEditsBuildersMakeRecordsOfTheirKinds)
{
    struct Case {
        const char* name;
        EntrySpec entry;
        std::function<C420maConfig*(const CKiv_DevLibNode&)> build;
        int type;
    };
    const EntrySpec q630 = {.type = DEVTYPE_MULTIPARAMETER, .conn = DEVCONN_Q630,
                            .parms = {{.nid = 0x00030000, .conn = DEVCONN_Q630}, {.nid = 0x00050001, .conn = DEVCONN_Q630},
                                      {.nid = 0x00050000, .conn = DEVCONN_Q630}}};
    const Case cases[] = {
        {"rain counter", {.type = DEVTYPE_RAIN, .parms = {{.nid = 0x002D0000, .conn = DEVCONN_RAINCOUNTER, .args = {1}}}},
         [](const CKiv_DevLibNode& e) { return BuildRainChannel(e, nullptr); }, C420maConfig::TypeRain},
        {"generic thermistor",
         {.type = DEVTYPE_GENTHERMISTER, .parms = {{.nid = 0x00030000, .conn = DEVCONN_THERMISTER, .args = {1, 2, 3}}}},
         [](const CKiv_DevLibNode& e) { return BuildThermistorChannel(e, nullptr); }, C420maConfig::TypeThermistor},
        {"thermistor input", q630, [](const CKiv_DevLibNode& e) { return BuildThermistorTempChannel(e, nullptr); },
         C420maConfig::TypeThermistorTemp},
        {"dissolved oxygen", q630, [](const CKiv_DevLibNode& e) { return BuildMultiParmChannel(e, nullptr); },
         C420maConfig::TypeDOSensor},
        {"wind record",
         {.subtype = 3, .parms = {{.nid = kSpeed, .args = kScaling}, {.nid = kDirection, .addr = 1, .args = kScaling}}},
         [](const CKiv_DevLibNode& e) { return BuildWindRecordChannel(e, nullptr); }, C420maConfig::TypeTwoInputScaled},
        {"analog", {.type = DEVTYPE_GENMV, .parms = {{.args = kScaling}, {.addr = 1, .args = kScaling}}},
         [](const CKiv_DevLibNode& e) { return BuildAnalogChannel(e, 1, nullptr); }, C420maConfig::TypeMillivolt},
    };
    for (const Case& c : cases) {
        CKiv_DevLibNode entry;
        FillEntry(entry, c.entry);
        std::unique_ptr<C420maConfig> pConfig(c.build(entry));
        ASSERT_NE(pConfig, nullptr) << c.name;
        EXPECT_EQ(pConfig->m_nType, c.type) << c.name;
    }
    CKiv_DevLibNode nmea;
    FillEntry(nmea, {.type = DEVTYPE_NMEA183, .conn = DEVCONN_RS232, .parms = {{.msg = "MWV", .field = 2}}});
    std::array<DWORD, 3> codes{};
    EXPECT_TRUE(BuildNMEA183FieldCodes(codes, nmea));
    EXPECT_EQ(codes, (std::array<DWORD, 3>{(8u << 24) | (1u << 22), 0, 0}));
}

// ---- Calculations the program does

// A logger parameter source that lists the given NIDs.
std::vector<DWORD> g_loggerNIDs;

class CListedParmSrc : public CBaseParmSrc {
public:
    int getParmNIDList(CDWordArray& nids) override
    {
        nids.RemoveAll();
        for (DWORD dwNID : g_loggerNIDs)
            nids.Add(dwNID);
        return nids.GetSize();
    }
};

class CListedDataSrc : public CBaseDataSrc {
public:
    CListedDataSrc() { MakeParmSrc<CListedParmSrc>(); }
    ~CListedDataSrc() override { DeleteParmSrc(); }
};

struct DeriveCase {
    const char* name;
    EntrySpec entry;
    DWORD nid;      // of the derived parameter and parameter 0 afterwards
    DWORD kind;     // build kind
    std::vector<DWORD> indexes;
    std::vector<std::string> files;
    std::vector<float> numbers;
};

ArgSpec File(const char* path)
{
    return {0, ARG_FILE, path};
}

EntrySpec QuorixCalc(WORD wDevID, std::vector<ArgSpec> args)
{
    return {.type = DEVTYPE_CALCPARAMETER, .nid = MakeDevNID(0x2F, wDevID), .conn = DEVCONN_CALCQUORIXPARAMETER,
            .args = std::move(args), .parms = {{.nid = 0x00990001, .conn = DEVCONN_CALCQUORIXPARAMETER}}};
}

TEST_F(ChannelBuildersTest, ProgramCalculationsBecomeDerivedParameters)
{
    g_loggerNIDs = {0x00100000, 0x00200000, 0x00100000, 0x00300000};
    CListedDataSrc logger;
    const DeriveCase cases[] = {
        {"table file", QuorixCalc(0x0100, {{2}, {3}, File("flow.csv")}), 0x00990001, 0, {2, 3}, {"flow.csv"}, {}},
        {"three sources", QuorixCalc(0x0102, {{1}, {2}, {3}}), 0x00990001, 0, {1, 2, 3}, {}, {}},
        {"polynomial", QuorixCalc(0x0103, {{0}, {1}, {2}, {3}, {4}, {5}, {6.5f}}), 0x00990001, 0, {0}, {}, {1, 2, 3, 4, 5, 6.5f}},
        {"two sources of one NID", QuorixCalc(0x0104, {{0}, {2}}), 0x00100000, 7, {0, 2}, {}, {}},
        {"two sources of different NIDs", QuorixCalc(0x0104, {{0}, {1}}), 0x00990001, 7, {0, 1}, {}, {}},
        {"one source's NID", QuorixCalc(0x0105, {{3}}), 0x00300000, 8, {3}, {}, {}},
        {"four sources and a file", QuorixCalc(0x0106, {{0}, {1}, {2}, {3}, File("a.txt")}), 0x00990001, 0, {0, 1, 2, 3}, {"a.txt"}, {}},
        {"source and file", QuorixCalc(0x0107, {{1}, File("b.txt")}), 0x00990001, 0, {1}, {"b.txt"}, {}},
    };
    for (const DeriveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode entry;
        FillEntry(entry, c.entry);
        std::unique_ptr<CDeriveParm> pParm(BuildQuorixCalcParm(entry, logger, nullptr));
        ASSERT_NE(pParm, nullptr);
        EXPECT_EQ(pParm->GetNID(), c.nid);
        EXPECT_EQ(entry.GetDefParmList().GetAt(0)->m_dwNID, c.nid);
        EXPECT_EQ(pParm->GetBuildKind(), c.kind);
        std::vector<DWORD> indexes;
        for (int i = 0; i < pParm->GetInputIndexes().GetSize(); ++i)
            indexes.push_back(pParm->GetInputIndexes()[i]);
        EXPECT_EQ(indexes, c.indexes);
        std::vector<std::string> files;
        for (int i = 0; i < pParm->GetStringArgs().GetSize(); ++i)
            files.emplace_back(pParm->GetStringArgs()[i].GetString());
        EXPECT_EQ(files, c.files);
        std::vector<float> numbers;
        for (int i = 0; i < pParm->GetNumericArgs().GetSize(); ++i)
            numbers.push_back(pParm->GetNumericArgs()[i]);
        EXPECT_EQ(numbers, c.numbers);
    }
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(ChannelBuildersTest, ARefusedCalculationLeavesTheDerivedParameterAsItWas)
{
    g_loggerNIDs = {0x00100000, 0x00200000};
    CListedDataSrc logger;
    struct Case {
        const char* name;
        EntrySpec entry;
        const char* message;
    };
    const Case cases[] = {
        {"four arguments for five", QuorixCalc(0x0106, {{0}, {1}, {2}, File("a.txt")}), "Number of argument is less than 5."},
        {"table without arguments", QuorixCalc(0x0100, {}), "Number of argument is less than 3."},
        {"polynomial with six arguments", QuorixCalc(0x0103, {{0}, {1}, {2}, {3}, {4}, {5}}), "Number of argument is less than 7."},
        {"unknown calculation", QuorixCalc(0x0109, {{0}, {1}, {2}}), "Unknown Quorix calculated parameter."},
        {"table that is no file", QuorixCalc(0x0100, {{0}, {1}, {2}}), "Bad argument type."},
        {"polynomial coefficient as text", QuorixCalc(0x0103, {{0}, {1}, {2}, {3, ARG_STRING}, {4}, {5}, {6}}),
         "Bad argument type."},
        {"source index as a list choice", QuorixCalc(0x0101, {{0, ARG_LIST}, {1}}), "Bad argument type."},
        {"source the logger does not have", QuorixCalc(0x0105, {{9}}), "The logger has no parameter 9."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode entry;
        FillEntry(entry, c.entry);
        shell.boxes.clear();
        CDeriveParm given;
        given.SetNID(0x00440004);
        given.SetBuildKind(3);
        given.GetInputIndexes().Add(11);
        given.GetStringArgs().Add("kept.csv");
        given.GetNumericArgs().Add(1.5f);
        EXPECT_EQ(BuildQuorixCalcParm(entry, logger, nullptr), nullptr);
        EXPECT_EQ(BuildQuorixCalcParm(entry, logger, &given), nullptr);
        EXPECT_EQ(given.GetNID(), 0x00440004u);
        EXPECT_EQ(given.GetBuildKind(), 3u);
        ASSERT_EQ(given.GetInputIndexes().GetSize(), 1);
        EXPECT_EQ(given.GetStringArgs()[0], "kept.csv");
        EXPECT_EQ(given.GetNumericArgs().GetSize(), 1);
        EXPECT_EQ(entry.GetDefParmList().GetAt(0)->m_dwNID, 0x00990001u);
        EXPECT_EQ(Boxes(), (std::vector<std::string>{c.message, c.message}));
    }
    CKiv_DevLibNode logged;
    FillEntry(logged, {.type = DEVTYPE_CALCPARAMETER, .nid = 0x002F0100, .conn = DEVCONN_CALCPARAMETER,
                       .args = {{0}, {1}, File("x")}, .parms = {{.conn = DEVCONN_CALCPARAMETER}}});
    shell.boxes.clear();
    EXPECT_EQ(BuildQuorixCalcParm(logged, logger, nullptr), nullptr) << "a calculation the logger does";
    EXPECT_TRUE(shell.boxes.empty());
}

// ---- The packed Modbus setting, read back as the logger reads it

struct PackCase {
    std::vector<float> args;
    DWORD nid;
    int type;
};

// Checks each line "type nid args... | setting-hex input-low input-high-hex
// given-setting-hex given-input-high-hex": the four bytes of the setting,
// its upper half kept from the given record, the count byte and the
// eighth argument's float bits.
constexpr const char* kPackChecker = R"PY(
import struct, sys

BAUD = {6: [3, 4], 18: [3, 4, 5], 19: [3, 4]}
FRAME = [2, 0, 3]
CMD = [3, 4]
TYPES = {6: 8, 18: 5, 19: 5}
REGS = [1, 2, 2, 2, 2, 1, 2, 2]
PAIR = {0x0010010F, 0x00270006, 0x00270008, 0x00270009, 0x0027000A, 0x0027000B,
        0x0021000C, 0x0021000D, 0x0021000E, 0x0021000F, 0x001F001B}

def pick(table, index):
    return table[index] if 0 <= index < len(table) else 0

failures = 0
for line in open(sys.argv[1]):
    head, got = line.split('|')
    fields = head.split()
    kind, nid = int(fields[0]), int(fields[1], 16)
    args = [float(v) for v in fields[2:]]
    setting, in_low, in_high, given_setting, given_in_high = got.split()
    b = struct.unpack('<4B', bytes.fromhex(setting)[:4])
    upper = bytes.fromhex(setting)[4:]
    dtype = pick(list(range(TYPES[kind])), int(args[6]))
    frame = pick(FRAME, int(args[1]))
    if kind == 6 and nid in PAIR:
        frame = (frame & 7) + 0x18
    if kind == 18 and nid == 0x0011000B:
        frame |= 0x50
    want = (pick(BAUD[kind], int(args[0])), frame, int(args[2]) & 0xFF, dtype | pick(CMD, int(args[4])) << 4)
    problems = []
    if b != want:
        problems.append('bytes %s, want %s' % (b, want))
    if upper != bytes.fromhex(given_setting)[4:]:
        problems.append('upper half of the setting changed')
    if kind == 6:
        count = int(args[7]) & 0xFF if len(args) > 7 else 255
        if count == 255:
            count = REGS[dtype]
        if float(in_low) != count:
            problems.append('count %s, want %d' % (in_low, count))
        high = bytes.fromhex(in_high)
        if len(args) > 7:
            if high[:4] != struct.pack('<f', args[7]):
                problems.append('input high holds %s, want the float %s' % (high[:4].hex(), args[7]))
            if high[4:] != bytes.fromhex(given_in_high)[4:]:
                problems.append('upper half of input high changed')
        elif high != bytes.fromhex(given_in_high):
            problems.append('input high changed without an eighth argument')
    if problems:
        failures += 1
        print(line.strip(), '->', '; '.join(problems))
sys.exit(1 if failures else 0)
)PY";

std::string Hex8(const double& slot)
{
    BYTE bytes[8];
    std::memcpy(bytes, &slot, sizeof bytes);
    std::string text;
    char two[3];
    for (BYTE b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        text += two;
    }
    return text;
}

TEST_F(ChannelBuildersTest, ModbusSettingBytesReadBackAsPacked)
{
    const PackCase cases[] = {
        {{0, 0, 1, 0, 0, 1000, 0}, 0x00250000, DEVTYPE_MODBUS},
        {{1, 1, 247, 40001, 1, 500, 7}, 0x00260096, DEVTYPE_MODBUS},
        {{1, 2, 12, 3, 0, 200, 5}, 0x00270006, DEVTYPE_MODBUS},
        {{0, 1, 300, 0, 1, 100, 2, 4}, 0x001F001B, DEVTYPE_MODBUS},
        {{0, 1, 3, 0, 1, 100, 3, 255}, 0x00100110, DEVTYPE_MODBUS},
        {{1, 0, 3, 0, 1, 100, 1, 0.5f}, 0x00100114, DEVTYPE_MODBUS},
        {{4, 5, 2, 0, 7, 100, 9}, 0x00100107, DEVTYPE_MODBUS},
        {{2, 2, 8, 100, 1, 100, 4}, 0x0011000B, DEVTYPE_MODBUSASCII},
        {{0, 0, 8, 100, 0, 100, 6}, 0x00110001, DEVTYPE_MODBUSASCII},
        {{1, 1, 200, 100, 1, 100, 3}, 0x00100113, DEVTYPE_MODBUSWAVE},
    };
    const std::string path = ::testing::TempDir() + "modbus-settings.txt";
    {
        std::ofstream out(path);
        for (const PackCase& c : cases) {
            std::vector<ArgSpec> args;
            for (float v : c.args)
                args.push_back({v});
            CKiv_DevLibNode entry;
            FillEntry(entry, {.type = c.type, .nid = c.nid, .conn = DEVCONN_RS485, .args = args});
            C420maConfig config;
            FillSentinel(config);
            const double dGivenSetting = config.m_Scaling.dWorking;
            const double dGivenInHigh = config.m_Scaling.dInHigh;
            Builder build = c.type == DEVTYPE_MODBUS        ? BuildModbusChannel
                            : c.type == DEVTYPE_MODBUSASCII ? BuildModbusASCIIChannel
                                                            : BuildModbusWaveChannel;
            ASSERT_EQ(build(entry, &config), &config);
            out << c.type << ' ' << std::hex << c.nid << std::dec;
            for (float v : c.args)
                out << ' ' << v;
            out << " | " << Hex8(config.m_Scaling.dWorking) << ' ' << config.m_Scaling.dInLow << ' '
                << Hex8(config.m_Scaling.dInHigh) << ' ' << Hex8(dGivenSetting) << ' ' << Hex8(dGivenInHigh) << '\n';
        }
    }
    const PythonRun run = RunPythonCheck("check_modbus_settings.py", kPackChecker, path);
    EXPECT_EQ(run.nStatus, 0) << run.output;
    EXPECT_TRUE(run.output.empty()) << run.output;
}

} // namespace
