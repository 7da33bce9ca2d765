// The QualSense sensor's link against the sensor of tests/sim/pelk_sim.py
// (kind=qualsense) on a pseudo-terminal: its records, the EE transfers and
// ADC reads with their size limits, damaged replies the link refuses, the
// GLP ring, and the sensor's source through the link as the program
// registers it: detection, poll and calibration, checked in the sensor's
// EE memory.

#include "tests/drivers/instruments/PolledStationTestSupport.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/korvane/smartsensors/CQualSenseConfig.h"
#include "drivers/korvane/smartsensors/CQualSenseParmSrc.h"
#include "protocols/CCommQualSense.h"
#include "protocols/CQualSenseGLPFile.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "platform/afx/CPtrArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using polledsourcetest::PolledSourceTest;
using Bytes = std::vector<BYTE>;

constexpr DWORD kQualSenseSimAddr = 7;
constexpr long kQualSenseSampleTime = 1700000000;
// Channel 0's count at 20 degrees C.
constexpr DWORD kQualSenseCount20C = 1786478;
const Bytes kQualSenseFreshTail{0xFF, 0xFF, 0xFF, 0xFF};

Bytes GLPHeader(int nCapacity, int nCount, int nNext)
{
    Bytes header{'V', static_cast<BYTE>(nCapacity), static_cast<BYTE>(nCount), static_cast<BYTE>(nNext)};
    header.insert(header.end(), kQualSenseFreshTail.begin(), kQualSenseFreshTail.end());
    return header;
}

Bytes Pattern(int nSize, int nSeed)
{
    Bytes bytes(static_cast<size_t>(nSize));
    for (int i = 0; i < nSize; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<BYTE>(nSeed + 3 * i);
    return bytes;
}

float FloatAt(const Bytes& bytes, size_t nOffset)
{
    float value = 0.0F;
    std::memcpy(&value, bytes.data() + nOffset, sizeof value);
    return value;
}

int32_t IntAt(const Bytes& bytes, size_t nOffset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + nOffset, sizeof value);
    return value;
}

template <size_t N>
Bytes AsBytes(const std::array<BYTE, N>& record)
{
    return {record.begin(), record.end()};
}

class QualSenseLinkTest : public PolledSourceTest {
protected:
    QualSenseLinkTest()
    {
        // Silence and NAKs are waited out quickly.
        CKorvaneTestShell::ShortenTimeouts(shell.timing);
        eePath = (std::filesystem::temp_directory_path() / ("quorix-qualsense-" + std::to_string(getpid()) + ".ee"))
                     .string();
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        portInfo.SetPortIndex(kComNumber - 1);
        portInfo.SetBaudRate(9600);
    }
    ~QualSenseLinkTest() override
    {
        link.reset();
        std::error_code ignored;
        std::filesystem::remove(eePath, ignored);
    }

    // Starts the sensor at address 7 with the device fields and faults.
    void StartSensor(const std::string& fields, const std::vector<std::string>& faults = {})
    {
        link.reset();
        port.reset();
        sim = std::make_unique<CSimProcess>();
        std::vector<std::string> args{"--device",
                                      "kind=qualsense,addr=7,eedump=" + eePath + (fields.empty() ? "" : "," + fields)};
        for (const std::string& fault : faults) {
            args.push_back("--fault");
            args.push_back(fault);
        }
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kComNumber, sim->PtyPath());
    }

    // A link of its own opened on the sensor.
    void OpenLink()
    {
        link = std::make_unique<CCommQualSense>();
        ASSERT_TRUE(OpenCommLink(link.get(), &chain, portInfo, nullptr)) << shell.diag;
    }

    void StartAndOpen(const std::string& fields, const std::vector<std::string>& faults = {})
    {
        ASSERT_NO_FATAL_FAILURE(StartSensor(fields, faults));
        ASSERT_NO_FATAL_FAILURE(OpenLink());
    }

    // EE pages as the sensor holds them now.
    Bytes SensorPages(int nPage, int nCount) const
    {
        std::ifstream file(eePath, std::ios::binary);
        const Bytes image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const size_t nFrom = static_cast<size_t>(4 * nPage);
        const size_t nTo = static_cast<size_t>(4 * (nPage + nCount));
        if (image.size() < nTo)
            return {};
        return {image.begin() + static_cast<std::ptrdiff_t>(nFrom), image.begin() + static_cast<std::ptrdiff_t>(nTo)};
    }

    int SensorRequests() const { return sim->CountEvents("RX 7 cmd=248"); }

    // The calibration slots read, in order.
    std::vector<int> SlotsRead() const
    {
        std::vector<int> slots;
        for (const std::string& rest : sim->EventsAfter("QS CALREC slot="))
            slots.push_back(std::stoi(rest));
        return slots;
    }

    std::string eePath;
    CCommOption chain;
    CCommPortInfo portInfo;
    std::unique_ptr<CCommQualSense> link;
};

// ---- The link

TEST_F(QualSenseLinkTest, RecordsComeFromTheSensorThatAnswered)
{
    ASSERT_NO_FATAL_FAILURE(StartAndOpen("type=2,serial=QS4711"));
    CQualSenseDeviceID id;
    ASSERT_TRUE(link->RdDeviceID(0, id)) << shell.diag;
    EXPECT_EQ(id.dwDevAddr, kQualSenseSimAddr);
    EXPECT_EQ(id.wDeviceID, 9000);
    EXPECT_EQ(id.wModel, 102);
    EXPECT_EQ(id.wHardwareRev, 2);

    Bytes record(40, 0);
    ASSERT_TRUE(link->PollSenID(record.data(), kQualSenseSimAddr));
    EXPECT_EQ(record, SensorPages(0, 10));
    EXPECT_EQ(record[9], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 20)), "QS4711");
    Bytes config(36, 0);
    ASSERT_TRUE(link->PollSenCFG(config.data(), kQualSenseSimAddr));
    EXPECT_EQ(config, SensorPages(10, 9));
    for (const auto& [slot, page] : {std::pair{0, 30}, std::pair{1, 43}, std::pair{2, 514}, std::pair{17, 709}}) {
        Bytes cal(52, 0);
        ASSERT_TRUE(link->PollCalRec(cal.data(), slot, kQualSenseSimAddr)) << slot;
        EXPECT_EQ(cal, SensorPages(page, 13)) << slot;
    }

    // The source's interface sends to the address it was given.
    link->SetSensorAddr(kQualSenseSimAddr);
    Bytes cal(52, 0);
    ASSERT_TRUE(link->ReadSensorRecord(CQualSenseLink::kReadCalRecord, 1, cal.data(), 52));
    EXPECT_EQ(cal, SensorPages(43, 13));
    const int nRequests = SensorRequests();
    EXPECT_FALSE(link->ReadSensorRecord(CQualSenseLink::kReadCalRecord, 18, cal.data(), 52));
    EXPECT_FALSE(link->ReadSensorRecord(CQualSenseLink::kReadIDRecord, 0, cal.data(), 52));
    EXPECT_EQ(SensorRequests(), nRequests);
    link->SetSensorAddr(kQualSenseSimAddr + 1);
    EXPECT_FALSE(link->ReadSensorRecord(CQualSenseLink::kReadIDRecord, 0, record.data(), 40));
}

TEST_F(QualSenseLinkTest, EETransfersMoveAtMostFourteenPages)
{
    ASSERT_NO_FATAL_FAILURE(StartAndOpen(""));
    const Bytes pages = Pattern(56, 1);
    ASSERT_TRUE(link->QualSenseCom_WriteMultiEEPage(100, 14, pages.data(), kQualSenseSimAddr)) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("RX 7 cmd=248 n=61 dst=7"));
    EXPECT_EQ(SensorPages(100, 14), pages);

    Bytes read(60, 0xAB);
    ASSERT_TRUE(link->QualSenseCom_ReadMultiEEPage(read.data(), 100, 14, kQualSenseSimAddr)) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("QS READ page=100 count=14"));
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 56), pages);
    EXPECT_EQ(Bytes(read.begin() + 56, read.end()), Bytes(4, 0xAB));

    // Fifteen pages are refused before anything is sent.
    const int nRequests = SensorRequests();
    Bytes untouched(64, 0xAB);
    EXPECT_FALSE(link->QualSenseCom_ReadMultiEEPage(untouched.data(), 100, 15, kQualSenseSimAddr));
    EXPECT_TRUE(shell.DiagHas("QualSenseCom_ReadMultiEEPage(): too many pages requested."));
    EXPECT_EQ(untouched, Bytes(64, 0xAB));
    const Bytes more = Pattern(60, 9);
    EXPECT_FALSE(link->QualSenseCom_WriteMultiEEPage(100, 15, more.data(), kQualSenseSimAddr));
    EXPECT_TRUE(shell.DiagHas("QualSenseCom_WriteMultiEEPage(): too many pages requested."));
    EXPECT_FALSE(link->QualSenseCom_ReadMultiEEPage(untouched.data(), 100, -1, kQualSenseSimAddr));
    EXPECT_EQ(SensorRequests(), nRequests);
    EXPECT_EQ(SensorPages(100, 14), pages);

    // One page and the GLP header, through their own operations.
    const Bytes one{1, 2, 3, 4};
    ASSERT_TRUE(link->WriteEEPage(16, one.data(), kQualSenseSimAddr));
    EXPECT_EQ(SensorPages(16, 1), one);
    const Bytes header = GLPHeader(16, 4, 9);
    ASSERT_TRUE(link->WriteGLPHeader(header.data(), kQualSenseSimAddr));
    Bytes back(8, 0);
    ASSERT_TRUE(link->ReadGLPHeader(back.data(), kQualSenseSimAddr));
    EXPECT_EQ(back, header);
    EXPECT_EQ(SensorPages(512, 2), header);
}

TEST_F(QualSenseLinkTest, ADCReadsOneToTenChannels)
{
    ASSERT_NO_FATAL_FAILURE(StartAndOpen("adc=0:1786478/1:11/2:22/3:33/4:44/5:55/6:66/7:4294967295/9:99"));
    CByteArray channels;
    for (BYTE c = 0; c < 10; ++c)
        channels.Add(c);
    CDWordArray values;
    ASSERT_TRUE(link->QualSenseCom_ReadMultiADCChanel(values, channels, kQualSenseSimAddr)) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("RX 7 cmd=248 n=12 dst=7"));
    EXPECT_TRUE(sim->HasEvent("QS ADC 0/1/2/3/4/5/6/7/8/9"));
    const std::vector<DWORD> expected{1786478, 11, 22, 33, 44, 55, 66, 4294967295U, 0, 99};
    EXPECT_EQ(std::vector<DWORD>(values.GetData(), values.GetData() + values.GetSize()), expected);

    const int nRequests = SensorRequests();
    channels.Add(10);
    EXPECT_FALSE(link->QualSenseCom_ReadMultiADCChanel(values, channels, kQualSenseSimAddr));
    EXPECT_FALSE(link->QualSenseCom_ReadMultiADCChanel(values, CByteArray(), kQualSenseSimAddr));
    EXPECT_TRUE(shell.DiagHas("QualSenseCom_ReadMultiADCChanel(): too many chanels."));
    EXPECT_EQ(SensorRequests(), nRequests);
    EXPECT_EQ(values.GetSize(), 10);
}

// A reply of the wrong length, a wrong page, count or channel echo, a NAK
// or silence fails the operation, with the echo's own text, and leaves the
// caller's buffer as it was.
TEST_F(QualSenseLinkTest, DamagedRepliesAreRefusedAndCopyNothing)
{
    enum class Op { ReadEE, ADC3, ADC10, CalRec, ID };
    struct Case {
        const char* fault;
        Op op;
        const char* text;
    } const cases[] = {
        {"short@248/4", Op::ReadEE, ""},
        {"long@248/4", Op::ReadEE, ""},
        {"page:1@248/4", Op::ReadEE, "QualSenseCom_ReadMultiEEPage(): 1st requested page != 1st page returned."},
        {"count:1@248/4", Op::ReadEE, "QualSenseCom_ReadMultiEEPage(): num requested page != num pages returned."},
        {"nak@248/4", Op::ReadEE, ""},
        {"nchan:4@248/11", Op::ADC3, "QualSenseCom_ReadMultiADCChanel(): num chanel return != num chanel requested."},
        {"chans:11@248/11", Op::ADC10, ""},
        {"silence@248/11", Op::ADC3, ""},
        {"short@248/3", Op::CalRec, ""},
        {"long@248/1", Op::ID, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(StartAndOpen("glp=16/0/0", {c.fault}));
        Bytes buffer(64, 0xAB);
        CDWordArray values;
        values.Add(1);
        CByteArray channels;
        for (BYTE ch = 0; ch < (c.op == Op::ADC10 ? 10 : 3); ++ch)
            channels.Add(ch);
        BOOL bResult = TRUE;
        switch (c.op) {
        case Op::ReadEE:
            bResult = link->QualSenseCom_ReadMultiEEPage(buffer.data(), 512, 2, kQualSenseSimAddr);
            break;
        case Op::ADC3:
        case Op::ADC10:
            bResult = link->QualSenseCom_ReadMultiADCChanel(values, channels, kQualSenseSimAddr);
            break;
        case Op::CalRec:
            bResult = link->PollCalRec(buffer.data(), 1, kQualSenseSimAddr);
            break;
        case Op::ID:
            bResult = link->PollSenID(buffer.data(), kQualSenseSimAddr);
            break;
        }
        EXPECT_FALSE(bResult);
        EXPECT_TRUE(sim->HasEvent("FAULT"));
        EXPECT_TRUE(shell.DiagHas(c.text)) << shell.diag;
        EXPECT_EQ(buffer, Bytes(64, 0xAB));
        ASSERT_EQ(values.GetSize(), 1);
        EXPECT_EQ(values.GetAt(0), 1u);
    }
}

TEST_F(QualSenseLinkTest, GLPRecordsAreReadOldestFirst)
{
    struct Case {
        const char* glp;
        std::vector<int> slots;
    } const cases[] = {
        {"16/3/1", {16, 17, 2}},
        {"16/16/5", {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 2, 3, 4, 5, 6}},
        {"16/0/0", {}}, // valid and empty
        {"16/17/0", {}}, // more stored than it holds: not valid
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glp);
        ASSERT_NO_FATAL_FAILURE(StartAndOpen(std::string("glp=") + c.glp));
        CQualSenseGLPFile glp;
        ASSERT_TRUE(link->PollGLP(glp, kQualSenseSimAddr)) << shell.diag;
        EXPECT_EQ(SlotsRead(), c.slots);
        EXPECT_EQ(AsBytes(glp.m_Header), SensorPages(512, 2));
        for (int k = 0; k < CQualSenseGLPFile::kMaxRecords; ++k) {
            const bool bRead = std::find(c.slots.begin(), c.slots.end(), k + 2) != c.slots.end();
            EXPECT_EQ(AsBytes(glp.m_Records[static_cast<size_t>(k)]),
                      bRead ? SensorPages(CCommQualSense::CalRecPage(k + 2), 13) : Bytes(52, 0))
                << k;
        }
    }

    // A record that cannot be read twice ends the walk; a header that
    // cannot be read fails at once.
    ASSERT_NO_FATAL_FAILURE(StartAndOpen("glp=16/3/1", {"nak@248/3"}));
    CQualSenseGLPFile glp;
    EXPECT_FALSE(link->PollGLP(glp, kQualSenseSimAddr));
    EXPECT_EQ(SlotsRead(), (std::vector<int>{16, 16}));
    ASSERT_NO_FATAL_FAILURE(StartAndOpen("glp=16/3/1", {"silence@248/4"}));
    EXPECT_FALSE(link->PollGLP(glp, kQualSenseSimAddr));
    EXPECT_TRUE(shell.DiagHas("PollGLP header Failed!"));
    EXPECT_TRUE(SlotsRead().empty());
}

TEST_F(QualSenseLinkTest, AddGLPRecordGoesToTheNextSlotAndMovesTheHeaderOn)
{
    struct Case {
        const char* glp;
        int slot;
        Bytes header;
    } const cases[] = {
        {"16/16/5", 7, GLPHeader(16, 16, 6)}, // full: the oldest is overwritten
        {"16/2/2", 4, GLPHeader(16, 3, 3)},
        {"16/15/15", 17, GLPHeader(16, 16, 0)},
    };
    const Bytes record = Pattern(52, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glp);
        ASSERT_NO_FATAL_FAILURE(StartAndOpen(std::string("glp=") + c.glp));
        CQualSenseGLPFile glp;
        ASSERT_TRUE(link->PollGLP(glp, kQualSenseSimAddr));
        ASSERT_TRUE(link->AddGLPRecord(glp, record.data(), kQualSenseSimAddr)) << shell.diag;
        EXPECT_EQ(SensorPages(CCommQualSense::CalRecPage(c.slot), 13), record);
        EXPECT_EQ(SensorPages(512, 2), c.header);
        EXPECT_EQ(AsBytes(glp.m_Header), c.header);
        EXPECT_EQ(AsBytes(glp.m_Records[static_cast<size_t>(c.slot - 2)]), record);
    }

    // Without a valid header nothing is written.
    ASSERT_NO_FATAL_FAILURE(StartAndOpen("glp=none"));
    CQualSenseGLPFile invalid;
    ASSERT_TRUE(link->PollGLP(invalid, kQualSenseSimAddr));
    EXPECT_FALSE(link->AddGLPRecord(invalid, record.data(), kQualSenseSimAddr));
    EXPECT_EQ(sim->CountEvents("QS WRITE"), 0);
}

// When the header cannot be written (twice) the block keeps its count and
// next; the record written to the sensor stays there.
TEST_F(QualSenseLinkTest, FailedHeaderWriteRestoresCountAndNext)
{
    ASSERT_NO_FATAL_FAILURE(StartAndOpen("glp=16/2/2,lock=512"));
    CQualSenseGLPFile glp;
    ASSERT_TRUE(link->PollGLP(glp, kQualSenseSimAddr));
    const Bytes record = Pattern(52, 7);
    EXPECT_FALSE(link->AddGLPRecord(glp, record.data(), kQualSenseSimAddr));
    EXPECT_EQ(glp.GetCount(), 2);
    EXPECT_EQ(glp.GetNext(), 2);
    EXPECT_EQ(sim->CountEvents("QS REFUSED sub=5"), 2);
    EXPECT_EQ(SensorPages(CCommQualSense::CalRecPage(4), 13), record);
    EXPECT_EQ(SensorPages(512, 2), GLPHeader(16, 2, 2));
}

TEST_F(QualSenseLinkTest, RecordWritesTryOnceMore)
{
    const Bytes record = Pattern(52, 5);
    ASSERT_NO_FATAL_FAILURE(StartAndOpen("", {"nak@248/5x1"}));
    ASSERT_TRUE(link->WriteCalRec(record.data(), 1, kQualSenseSimAddr)) << shell.diag;
    EXPECT_EQ(sim->CountEvents("RX 7 cmd=248 n=57"), 2);
    EXPECT_EQ(SensorPages(43, 13), record);

    CQualSenseConfig config;
    const float fSalinity = 35.0F;
    std::memcpy(config.m_ConfigRecord.data() + CQualSenseConfig::kSalinityOffset, &fSalinity, sizeof fSalinity);
    ASSERT_NO_FATAL_FAILURE(StartAndOpen("", {"nak@248/5x1"}));
    ASSERT_TRUE(link->WriteSalinity(config, kQualSenseSimAddr));
    EXPECT_EQ(FloatAt(SensorPages(10, 9), CQualSenseConfig::kSalinityOffset), 35.0F);

    ASSERT_NO_FATAL_FAILURE(StartAndOpen("", {"nak@248/5x2"}));
    EXPECT_FALSE(link->WriteCalRec(record.data(), 0, kQualSenseSimAddr));
    EXPECT_EQ(sim->CountEvents("RX 7 cmd=248"), 2);
    EXPECT_FALSE(link->WriteCalRec(record.data(), 18, kQualSenseSimAddr));
    EXPECT_EQ(sim->CountEvents("RX 7 cmd=248"), 2);
}

// ---- The source through the link the program registers

class QualSenseSourceLinkTest : public QualSenseLinkTest {
protected:
    QualSenseSourceLinkTest()
    {
        SetQualSenseLinkMaker(&MakeCommQualSense);
        src = std::make_unique<CQualSenseParmSrc>();
        src->GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    }
    ~QualSenseSourceLinkTest() override
    {
        src.reset();
        SetQualSenseLinkMaker(nullptr);
    }

    void StartAndDetect(const std::string& fields)
    {
        ASSERT_NO_FATAL_FAILURE(StartSensor(fields));
        src->CopyPortInfo(portInfo);
        CDWordArray found;
        ASSERT_TRUE(src->detectDeviceParmList(found, &created)) << shell.diag;
        nids.assign(found.GetData(), found.GetData() + found.GetSize());
        ASSERT_TRUE(src->buildDeviceParmList(found, 8));
    }

    BOOL Calibrate(int nPoint, double dValue, double dSalinity = -1.0)
    {
        CCalDevContext context;
        context.m_nPointIndex = nPoint;
        context.m_dValue = dValue;
        context.m_dSalinity = dSalinity;
        return src->Calibrate(&context);
    }

    CCreateDevContext created;
    std::unique_ptr<CQualSenseParmSrc> src;
    std::vector<DWORD> nids;
};

TEST_F(QualSenseSourceLinkTest, DetectionReadsTheSensorsRecords)
{
    ASSERT_NO_FATAL_FAILURE(StartAndDetect("type=4,serial=QS777,glp=16/2/2"));
    EXPECT_EQ(nids, (std::vector<DWORD>{0x30000, 0x90000, 0xA0000}));
    const CQualSenseConfig& config = src->GetQualSenseConfig();
    EXPECT_EQ(config.GetSensorType(), 4);
    EXPECT_EQ(std::string(config.GetSerialNumber().GetString()), "QS777");
    EXPECT_EQ(config.m_dwDevAddr, kQualSenseSimAddr);
    EXPECT_EQ(config.m_wDeviceID, 9000);
    EXPECT_EQ(config.m_wModel, 102);
    EXPECT_EQ(AsBytes(config.m_IDRecord), SensorPages(0, 10));
    EXPECT_EQ(AsBytes(config.m_ConfigRecord), SensorPages(10, 9));
    EXPECT_EQ(AsBytes(config.m_FactoryCal), SensorPages(30, 13));
    EXPECT_EQ(AsBytes(config.m_CurrentCal), SensorPages(43, 13));
    EXPECT_EQ(AsBytes(config.m_GLPHead), GLPHeader(16, 2, 2));
    // GLP entries 0 and 1 are the sensor's slots 2 and 3.
    EXPECT_EQ(AsBytes(config.m_GLPEntries[0]), SensorPages(514, 13));
    EXPECT_EQ(AsBytes(config.m_GLPEntries[1]), SensorPages(527, 13));
    EXPECT_EQ(config.m_GLPEntries[1][1], 3);
    EXPECT_FALSE(src->isCommChannelOpen());
}

// An interrogation stores the readings computed from the sensor's ADC
// counts and its current calibration.
TEST_F(QualSenseSourceLinkTest, PollStoresReadingsFromTheADCCounts)
{
    struct Case {
        const char* fields;
        std::vector<double> values;
        double tolerance;
    } const cases[] = {
        // 90 % of the counts at the 760 mmHg point; 9.092 mg/L saturated at 20 C.
        {"type=4,adc=0:1786478/4:45000/8:0,cal=760:50000", {20.0, 90.0, 0.9 * 9.092}, 0.01},
        // The simulator's own pH sensor: 57000 counts below pH 7's, 3 pH per 171000.
        {"type=2", {20.0, 8.0, -57.0}, 1e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        storage.stored.clear();
        ASSERT_NO_FATAL_FAILURE(StartAndDetect(c.fields));
        CInterogateDevContext context;
        LogInto(context, kQualSenseSampleTime);
        ASSERT_TRUE(src->PollNLogDevData(&context)) << shell.diag;
        EXPECT_TRUE(sim->HasEvent("QS ADC 0/4/8"));
        ASSERT_EQ(storage.stored.size(), c.values.size());
        for (size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_NEAR(storage.stored[i].value, c.values[i], c.tolerance) << i;
            EXPECT_EQ(storage.stored[i].time, kQualSenseSampleTime);
        }
        EXPECT_FALSE(src->isCommChannelOpen());
    }
}

// A calibration point goes into the current record the sensor then holds,
// and the record is appended to the sensor's GLP ring after the header.
TEST_F(QualSenseSourceLinkTest, CalibrationWritesTheRecordTheSensorThenHolds)
{
    ASSERT_NO_FATAL_FAILURE(StartAndDetect("type=2,adc=0:1786478/4:1900/8:400,glp=16/1/1"));
    ASSERT_TRUE(Calibrate(1, 7.0)) << shell.diag;
    const Bytes current = SensorPages(43, 13);
    EXPECT_EQ(current[0], 'V');
    EXPECT_EQ(current[1], 1);
    constexpr size_t kPoint1 = 4 + 16;
    EXPECT_EQ(static_cast<DWORD>(IntAt(current, kPoint1 + 4)), kQualSenseCount20C);
    EXPECT_EQ(FloatAt(current, kPoint1 + 8), 7.0F);
    EXPECT_EQ(IntAt(current, kPoint1 + 12), 1500);
    EXPECT_EQ(AsBytes(src->GetQualSenseConfig().m_CurrentCal), current);
    EXPECT_EQ(SensorPages(527, 13), current); // GLP entry 1, slot 3
    EXPECT_EQ(SensorPages(512, 2), GLPHeader(16, 2, 2));
    EXPECT_TRUE(shell.boxes.empty()) << ::testing::PrintToString(shell.boxes);

    // A DO sensor's point 2 sets its salinity.
    ASSERT_NO_FATAL_FAILURE(StartAndDetect("type=4"));
    ASSERT_TRUE(Calibrate(2, 0.0, 35.0)) << shell.diag;
    EXPECT_EQ(FloatAt(SensorPages(10, 9), CQualSenseConfig::kSalinityOffset), 35.0F);
    EXPECT_EQ(sim->CountEvents("QS WRITE"), 1);
}

} // namespace
