// The channel builders over the shipped device library: every sensor the
// Sensor page can add to a logger gets its records without a message, and
// the NMEA 0183 entries name messages and fields the logger and the
// NMEA 0183 sentences know.

#include "tests/project/channels/ChannelBuilderTestSupport.h"

#include "model/CKiv_DevLib.h"
#include "project/channels/ChannelBuilders.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

using namespace buildertest;

namespace {

const std::string kLibraryFile = std::string(QUORIX_SOURCE_DIR) + "/resources/DEVLIB/_DEVLIB.XML";

class ChannelBuildersLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lib.LoadFile(kLibraryFile.c_str())); }

    // A working copy of an entry as a sensor on a logger: wired as its
    // connection template says.
    static std::unique_ptr<CKiv_DevLibNode> SensorCopy(const CKiv_DevLibNode& entry)
    {
        auto pCopy = std::make_unique<CKiv_DevLibNode>();
        pCopy->CopyFrom(entry);
        pCopy->GetCurConn().CopyFrom(entry.GetSecConn());
        return pCopy;
    }

    CCoreTestShell shell;
    CKiv_DevLib lib;
};

using Records = std::vector<std::unique_ptr<C420maConfig>>;

// The device types whose entry makes one channel by one builder.
struct SingleBuilder {
    int nType;
    C420maConfig* (*build)(const CKiv_DevLibNode& e);
};
const SingleBuilder kSingleBuilders[] = {
    {DEVTYPE_SDI12, [](const CKiv_DevLibNode& e) { return BuildSDI12Channel(e); }},
    {DEVTYPE_MODBUS, [](const CKiv_DevLibNode& e) { return BuildModbusChannel(e); }},
    {DEVTYPE_RAIN, [](const CKiv_DevLibNode& e) { return BuildRainChannel(e); }},
    {DEVTYPE_THERMISTER, [](const CKiv_DevLibNode& e) { return BuildThermistorTempChannel(e); }},
    {DEVTYPE_GSI, [](const CKiv_DevLibNode& e) { return BuildSerialChannel(e); }},
    {DEVTYPE_NMEA183, [](const CKiv_DevLibNode& e) { return BuildNMEA183Channel(e); }},
    {DEVTYPE_PULSECOUNT, [](const CKiv_DevLibNode& e) { return BuildPulseCountChannel(e); }},
    {DEVTYPE_GENTHERMISTER, [](const CKiv_DevLibNode& e) { return BuildThermistorChannel(e); }},
    {DEVTYPE_MODBUSASCII, [](const CKiv_DevLibNode& e) { return BuildModbusASCIIChannel(e); }},
    {DEVTYPE_MODBUSWAVE, [](const CKiv_DevLibNode& e) { return BuildModbusWaveChannel(e); }},
    {DEVTYPE_420MAWAVE, [](const CKiv_DevLibNode& e) { return Build420maWaveChannel(e); }},
};

// The builders the Sensor page runs for an entry, each with no record;
// false for a sensor it does not add to a logger.
bool BuildForSensorPage(const CKiv_DevLibNode& e, Records& records)
{
    auto add = [&](C420maConfig* pConfig) { records.emplace_back(pConfig); };
    const int nParms = e.GetDefParmList().GetSize();
    const DWORD nid = e.GetDevNID();
    for (const SingleBuilder& single : kSingleBuilders) {
        if (single.nType == e.GetType()) {
            add(single.build(e));
            return true;
        }
    }
    switch (e.GetType()) {
    case DEVTYPE_4_20MA:
    case DEVTYPE_GENMA:
    case DEVTYPE_GENMV:
        if (e.GetSubType() == 3) {
            add(BuildWindRecordChannel(e));
            return true;
        }
        for (int k = 0; k < nParms; ++k)
            add(e.GetConnType() == DEVCONN_VBAT ? BuildBatteryChannel(e) : BuildAnalogChannel(e, k));
        return true;
    case DEVTYPE_SINGLEPARAMETER:
    case DEVTYPE_MULTIPARAMETER:
        if (e.IsSDI12Conn())
            add(BuildSDI12Channel(e));
        else if (e.IsSlavePelkConn())
            add(BuildSlaveLoggerChannel(e));
        else if (e.GetType() == DEVTYPE_SINGLEPARAMETER)
            return false;
        else if (e.IsDevNID100104())
            add(BuildKS230StringChannel(e));
        else if (e.IsDevNID100108())
            add(BuildZNodeStringChannel(e));
        else if (e.IsQ630Conn() && nParms == 3) {
            add(BuildThermistorTempChannel(e));
            add(BuildMultiParmChannel(e));
        } else if (e.IsMfg1FDev1C())
            add(BuildDevice1F1CChannel(e));
        else
            return false;
        return true;
    case DEVTYPE_CALCPARAMETER:
        if (e.IsLevelToFlowCalc())
            add(BuildLevelFlowCalcChannel(e));
        else if (e.IsFlowRateCalc() || e.IsVolumeCalc())
            add(BuildFlowVolumeCalcChannel(e));
        else if (e.IsRoundPipeFlowCalc() || (nid >= 0x002F0007 && nid <= 0x002F000A))
            add(BuildChannelFlowCalcChannel(e));
        else if (e.IsWindCompassCalc())
            add(BuildWindCompassCalcChannel(e));
        else if (nid == 0x002F0005)
            add(BuildCalc2F0005Channel(e));
        else if (nid == 0x002F0006)
            add(BuildCalc2F0006Channel(e));
        else
            return false; // the program's own calculations need a logger's data source
        return true;
    default:
        return false;
    }
}

// An analog entry's parameter that lacks its scaling arguments.
const CKiv_DevParm* ShortScalingParm(const CKiv_DevLibNode& e)
{
    if (e.GetType() != DEVTYPE_4_20MA && e.GetType() != DEVTYPE_GENMA && e.GetType() != DEVTYPE_GENMV &&
        e.GetType() != DEVTYPE_420MAWAVE)
        return nullptr;
    if (e.GetConnType() == DEVCONN_VBAT)
        return nullptr;
    const int nNeeded = e.GetSubType() == 1 ? 3 : 4;
    for (int i = 0; i < e.GetDefParmList().GetSize(); ++i) {
        if (e.GetDefParmList().GetAt(i)->m_ArgList.GetSize() < nNeeded)
            return e.GetDefParmList().GetAt(i);
    }
    return nullptr;
}

// Each sensor the Sensor page adds gets its records without a message; an
// analog sensor whose library entry lacks a parameter's scaling is
// refused, naming the parameter, instead of being scaled from arguments
// it does not have.
TEST_F(ChannelBuildersLibraryTest, EverySensorOfTheLibraryGetsItsRecords)
{
    int nBuilt = 0;
    for (const CKiv_DevLibNode* pEntry : lib.GetAllEntries()) {
        if (pEntry->GetCategory() == CAT_PRIMARY)
            continue;
        SCOPED_TRACE(pEntry->m_strModel.GetStdString());
        std::unique_ptr<CKiv_DevLibNode> pSensor = SensorCopy(*pEntry);
        shell.boxes.clear();
        Records records;
        if (!BuildForSensorPage(*pSensor, records))
            continue;
        ++nBuilt;
        ASSERT_FALSE(records.empty());
        if (const CKiv_DevParm* pShort = ShortScalingParm(*pSensor)) {
            std::printf("note: %s: parameter %s has %d scaling arguments; refused\n",
                        pEntry->m_strModel.GetString(), pShort->GetParmName().GetString(),
                        pShort->m_ArgList.GetSize());
            EXPECT_EQ(records.back(), nullptr);
            ASSERT_EQ(shell.boxes.size(), 1u);
            const std::string text = shell.boxes[0];
            EXPECT_NE(text.find("'" + pShort->GetParmName().GetStdString() + "' of '" +
                                pEntry->m_strModel.GetStdString() + "'"),
                      std::string::npos)
                << text;
            continue;
        }
        for (const auto& pRecord : records)
            EXPECT_NE(pRecord, nullptr);
        EXPECT_TRUE(shell.boxes.empty());
    }
    EXPECT_GT(nBuilt, 50);
}

// The W850's arguments are its Modbus link: without them it gets no
// record, and the user is told why.
TEST_F(ChannelBuildersLibraryTest, AW850WithoutArgumentsIsRefused)
{
    const CKiv_DevLibNode* pW850 = lib.FindDevLibNode(0x00100114);
    ASSERT_NE(pW850, nullptr);
    std::unique_ptr<CKiv_DevLibNode> pSensor = SensorCopy(*pW850);
    std::unique_ptr<C420maConfig> pGood(BuildModbusChannel(*pSensor));
    ASSERT_NE(pGood, nullptr);
    EXPECT_EQ(pGood->m_dwSDI12Kind, 11u);

    pSensor->GetArgList().DeleteAll();
    C420maConfig config;
    FillSentinel(config);
    const std::vector<BYTE> before = Snapshot(config);
    EXPECT_EQ(BuildModbusChannel(*pSensor), nullptr);
    EXPECT_EQ(BuildModbusChannel(*pSensor, &config), nullptr);
    EXPECT_TRUE(Snapshot(config) == before);
    const std::string message = "The '" + pW850->m_strModel.GetStdString() + "' sensor has 0 arguments; it needs 7.";
    ASSERT_EQ(shell.boxes.size(), 2u);
    EXPECT_EQ(shell.boxes[0], message);
}

// Field numbers count from 1 after the sentence's address field, as
// pynmea2 lists a sentence's fields; each must name a value field there.
// Sentences pynmea2 does not know (proprietary ones) are skipped with a
// note.
constexpr const char* kFieldChecker = R"PY(
import decimal, sys
import pynmea2

failures = 0
for line in open(sys.argv[1]):
    model, message, field = line.rstrip('\n').split('|')
    field = int(field)
    sentence = getattr(pynmea2.types.talker, message, None)
    if sentence is None:
        print('note: %s: %s is not a sentence pynmea2 knows; not checked' % (model, message))
        continue
    fields = sentence.fields
    if not 1 <= field <= len(fields):
        failures += 1
        print('%s: %s has %d fields, not field %d' % (model, message, len(fields), field))
        continue
    definition = fields[field - 1]
    if len(definition) < 3 or definition[2] not in (decimal.Decimal, float, int):
        failures += 1
        print('%s: field %d of %s is %r, not a value' % (model, field, message, definition[0]))
sys.exit(1 if failures else 0)
)PY";

TEST_F(ChannelBuildersLibraryTest, NMEAEntriesNameMessagesAndFieldsTheSentencesHave)
{
    const std::string path = ::testing::TempDir() + "nmea-fields.txt";
    int nParms = 0;
    {
        std::ofstream out(path);
        for (const CKiv_DevLibNode* pEntry : lib.GetAllEntries()) {
            if (pEntry->GetType() != DEVTYPE_NMEA183)
                continue;
            SCOPED_TRACE(pEntry->m_strModel.GetStdString());
            CDWordArray words;
            EXPECT_TRUE(BuildNMEA183MsgList(words, *pEntry));
            for (int i = 0; i < pEntry->GetDefParmList().GetSize(); ++i) {
                const CKiv_DevParm& parm = *pEntry->GetDefParmList().GetAt(i);
                out << pEntry->m_strModel.GetStdString() << '|' << parm.m_strNMEA183Msg.GetStdString() << '|'
                    << parm.m_nNMEA183Field << '\n';
                ++nParms;
            }
        }
    }
    EXPECT_TRUE(shell.boxes.empty());
    ASSERT_GT(nParms, 0);

    const PythonRun run = RunPythonCheck("check_nmea_fields.py", kFieldChecker, path);
    EXPECT_EQ(run.nStatus, 0) << run.output;
    if (!run.output.empty())
        std::printf("%s", run.output.c_str());
}

} // namespace
