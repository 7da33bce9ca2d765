// The OTT level sensors: the Nimbus's configuration text, its write block
// (station ID, unit change, calibration, firmware gates) and reported NID;
// the Orphimedes's memory image walked into the sample queue and into the
// data files, and its current reading.

#include "tests/drivers/instruments/OTTSourceTestSupport.h"

#include "drivers/instruments/ott/COTTNimbusParmSrc.h"
#include "drivers/instruments/ott/COTTOrphiParmSrc.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "platform/win/WinUser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

using namespace otttest;

using OTTNimbusTest = polledsourcetest::PolledSourceTest;

const char* const kNimbusRecords[] = {"K85 00000012", "K80123456789", "K05 00000001", "K061 00 0033",
                                      "K28 05 12 09", "K24 13 45 30", "K25 01 06 24", "K26 14 05 25"};

CString NimbusText(int nReplace = -1, const char* replacement = nullptr)
{
    CString text;
    for (int i = 0; i < static_cast<int>(std::size(kNimbusRecords)); ++i) {
        if (i == nReplace) {
            text += replacement;
            continue;
        }
        text += kNimbusRecords[i];
    }
    return text;
}

TEST_F(OTTNimbusTest, ConfigurationTextGivesTheLoggingSetUpAndDates)
{
    COTTNimbusParmSrc src;
    ASSERT_TRUE(src.ApplyConfigText(NimbusText()));
    const COTTNimbusConfig& config = src.GetConfig();
    EXPECT_EQ(config.m_nLogChannel, 12);
    EXPECT_EQ(src.getLogChannel(), 12);
    EXPECT_EQ(config.m_K80, (std::array<int, 3>{123, 45, 789}));
    EXPECT_EQ(config.m_nChannelCount, 1);
    EXPECT_EQ(config.m_nK06Kind, 1);
    EXPECT_EQ(config.m_nK06Value, 33);
    EXPECT_EQ(config.m_DeviceTime.GetTime(), OTTLocal(2009, 12, 5, 13, 45, 30));
    EXPECT_EQ(config.m_FirstDataDate.GetTime(), OTTLocal(2024, 6, 1, 0, 0));
    EXPECT_EQ(src.getLastLogTime().GetTime(), OTTLocal(2024, 6, 1, 0, 0));
    EXPECT_EQ(config.m_LastDataDate.GetTime(), OTTLocal(2025, 5, 14, 0, 0));
    EXPECT_EQ(config.m_dwFlags, COTTNimbusConfig::kFlagTextRead);

    struct Case {
        const char* what;
        CString text;
    };
    const Case refused[] = {
        {"K85 with a first number", NimbusText(0, "K85 00010012")},
        {"no K85", NimbusText(0, "")},
        {"K80 without numbers", NimbusText(1, "K80abcdefghi")},
        {"K28 month 13", NimbusText(4, "K28 05 13 09")},
        {"K24 hour 24", NimbusText(5, "K24 24 45 30")},
        {"K25 day 0", NimbusText(6, "K25 00 06 24")},
        {"no K26", NimbusText(7, "")},
        {"K26 cut short", NimbusText(7, "K26 14 0")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        COTTNimbusParmSrc other;
        EXPECT_FALSE(other.ApplyConfigText(c.text));
        EXPECT_EQ(other.GetConfig().m_dwFlags, 0u);
        EXPECT_EQ(other.GetConfig().m_nLogChannel, 0);
    }
}

TEST_F(OTTNimbusTest, ReportedNIDAndReadingFollowTheUnitByte)
{
    struct Case {
        BYTE unitByte;
        DWORD nid;
    };
    const Case cases[] = {{0x00, MakeParmNID(15, 0)}, {0x10, MakeParmNID(15, 3)}, {0x20, MakeParmNID(15, 1)},
                          {0x01, MakeParmNID(60, 0)}, {0x21, MakeParmNID(60, 1)}, {0x30, MakeParmNID(60, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.unitByte));
        COTTNimbusConfig config;
        config.m_ReadBlock[21] = c.unitByte;
        EXPECT_EQ(config.GetReportedNID(), c.nid);
    }
    COTTNimbusConfig config;
    config.m_ReadBlock[22] = 0x01;
    config.m_ReadBlock[23] = 0x30;
    EXPECT_NEAR(config.GetReading(), 9.9737, 1e-4);
    EXPECT_TRUE(config.HasReading());
    config.m_ReadBlock[22] = 0xFF;
    config.m_ReadBlock[23] = 0xFB;
    EXPECT_FALSE(config.HasReading());
}

TEST_F(OTTNimbusTest, CalibrationEncodesByUnitAndFirmware)
{
    struct Case {
        int unitCode;
        int firmware;
        double value;
        WORD raw;
        int decimals; // -1: the nibble stays as it was
    };
    const Case cases[] = {
        {0, 204, 1.5, 457, 3}, {0, 203, 1.5, 457, -1}, {1, 204, 1.5, 457, 0},
        {2, 204, 1.5, 150, 2}, {2, 204, -0.5, 0xFFCE, 2}, {3, 204, 7.9, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitCode * 1000 + c.firmware);
        COTTNimbusConfig config;
        config.m_ReadBlock[57] = static_cast<BYTE>(c.firmware);
        config.m_ReadBlock[35] = 0x05;
        config.m_ReadBlock[21] = static_cast<BYTE>(c.unitCode << 4);
        config.CopyReadToWrite();
        config.EncodeCalibration(c.value);
        EXPECT_EQ((config.m_WriteBlock[22] << 8) | config.m_WriteBlock[23], c.raw);
        EXPECT_EQ(config.m_WriteBlock[35], c.decimals < 0 ? 0x05 : (c.decimals << 4) | 0x05);
    }
}

TEST_F(OTTNimbusTest, StationIDWriteForcesUnitTwoAndAsksBeforeErasing)
{
    COTTNimbusParmSrc src;
    COTTNimbusConfig& config = src.GetConfig();
    for (int i = 0; i < COTTNimbusConfig::kReadBlockSize; ++i)
        config.m_ReadBlock[static_cast<size_t>(i)] = static_cast<BYTE>(i + 1);
    config.m_ReadBlock[21] = 0x21; // unit 2, switch set
    config.m_ReadBlock[57] = 203;

    // No question when the unit is 2 already; the write goes to the link.
    src.wrDevStationID("ABCDEFGHIJKL");
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(config.m_WriteBlock.data()), 10), "ABCDEFGJKL");
    EXPECT_EQ(config.m_WriteBlock[21], 0x21);
    EXPECT_EQ(config.m_WriteBlock[37], 0);
    EXPECT_EQ(config.m_WriteBlock[39], 0);
    for (int i = 40; i < 47; ++i)
        EXPECT_EQ(config.m_WriteBlock[static_cast<size_t>(i)], 0) << i;
    EXPECT_EQ(config.m_WriteBlock[38], 39); // bytes not gated are copied

    const char* question =
        "The measured unit has changed.  The logged memory need to be erased.  Do you want to continue?";
    config.m_ReadBlock[21] = 0x01; // unit 0
    config.m_WriteBlock.fill(0xAA);
    shell.boxAnswer = IDNO;
    EXPECT_FALSE(src.wrDevStationID("ABC"));
    EXPECT_TRUE(shell.Showed(question));
    EXPECT_EQ(config.m_WriteBlock[0], 0xAA); // nothing prepared

    shell.boxAnswer = IDYES;
    src.wrDevStationID("ABC");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(config.m_WriteBlock.data()), 10), "ABC       ");
    EXPECT_EQ(config.m_WriteBlock[21], 0x21);
    EXPECT_EQ(config.m_WriteBlock[46], COTTNimbusConfig::kOptionErase);
}

TEST_F(OTTNimbusTest, WriteBlockCopiesTheSettingsAndClock)
{
    COTTNimbusConfig config;
    for (int i = 0; i < COTTNimbusConfig::kReadBlockSize; ++i)
        config.m_ReadBlock[static_cast<size_t>(i)] = static_cast<BYTE>(100 + i);
    config.CopyReadToWrite();
    EXPECT_TRUE(config.WriteMatchesRead());
    EXPECT_EQ(config.m_WriteBlock[39], 139);
    EXPECT_EQ(config.m_WriteBlock[40], 150); // the clock moves down
    EXPECT_EQ(config.m_WriteBlock[45], 155);
    EXPECT_EQ(config.m_WriteBlock[46], 0);
    EXPECT_EQ(config.m_WriteBlock[49], 160);
    config.SetLogChannel(12345);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&config.m_WriteBlock[10]), 4), "0000");
    EXPECT_FALSE(config.WriteMatchesRead());
    config.SetLogChannel(42);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&config.m_WriteBlock[10]), 4), "0042");

    COTTNimbusConfig copy;
    copy.SetLoggerAttached(TRUE);
    copy.m_bStationIDCheck = 0;
    config.m_nLogChannel = 7;
    copy.CopyFrom(config);
    EXPECT_EQ(copy.m_nLogChannel, 7);
    EXPECT_EQ(copy.m_ReadBlock, config.m_ReadBlock);
    EXPECT_FALSE(copy.IsNotLoggerAttached());
    EXPECT_EQ(copy.m_bStationIDCheck, 0);
}

// ---- Orphimedes

// A memory image as the link puts it into the source's log buffer.
class OrphiImage {
public:
    explicit OrphiImage(BYTE unitByte) : m_image(COTTOrphiParmSrc::kImageDataBytes + 2, 0)
    {
        m_image[25] = unitByte;
    }

    void SetFirstBlock(int nOffset) { PutWord(66, nOffset); }
    // A block at the offset: its header and then the bytes.
    void PutBlock(int nOffset, int nHour, int nMinute, int nNext, int nIntervalIndex, const OTTBytes& samples,
                  int nDay = 14)
    {
        const OTTBytes header = {0xFF, 24, 5, static_cast<BYTE>(nDay), static_cast<BYTE>(nHour),
                              static_cast<BYTE>(nMinute), 0, 0, static_cast<BYTE>(nIntervalIndex), 0};
        Put(nOffset, header);
        PutWord(nOffset + 6, nNext);
        Put(nOffset + 10, samples);
    }
    void Put(int nOffset, const OTTBytes& bytes)
    {
        for (size_t i = 0; i < bytes.size() && nOffset + i < m_image.size(); ++i)
            m_image[static_cast<size_t>(nOffset) + i] = bytes[i];
    }
    void LoadInto(COTTOrphiParmSrc& src) const
    {
        BYTE* pBuffer = src.GetLogBuffer();
        std::memcpy(pBuffer + 4 + 2, m_image.data(), m_image.size() - 2);
    }

private:
    void PutWord(int nOffset, int nValue)
    {
        m_image[static_cast<size_t>(nOffset)] = static_cast<BYTE>(nValue >> 8);
        m_image[static_cast<size_t>(nOffset) + 1] = static_cast<BYTE>(nValue & 0xFF);
    }

    OTTBytes m_image;
};

class OTTOrphiTest : public polledsourcetest::PolledSourceTest {
protected:
    OTTOrphiTest()
    {
        CDWordArray nids;
        nids.Add(kOTTLevel);
        CCreateDevContext context;
        EXPECT_TRUE(src.useContextParmList(nids, &context));
        EXPECT_TRUE(src.buildDeviceParmList(nids, 8));
        src.createLogQueues(1, 64);
    }

    std::vector<std::pair<long, double>> Queued()
    {
        std::vector<std::pair<long, double>> out;
        CTimeStampData sample;
        while (src.GetLogDataQ(0)->Pop(sample))
            out.emplace_back(static_cast<long>(sample.GetTime().GetTime()), sample.GetValue());
        return out;
    }

    COTTOrphiParmSrc src;
};

TEST_F(OTTOrphiTest, QueueWalkFollowsTheBlocks)
{
    using OTTSamples = std::vector<std::pair<long, double>>;
    struct Case {
        const char* what;
        BYTE unitByte;
        std::function<void(OrphiImage&)> lay;
        long lastTime;
        BOOL result;
        int error;
        OTTSamples samples;
    };
    const long t1000 = OTTLocal(2024, 5, 14, 10, 0);
    const Case cases[] = {
        {"one block, interval code 0",
         3,
         [](OrphiImage& image) {
             image.SetFirstBlock(100);
             image.PutBlock(100, 10, 0, 0, 0, OTTJoin({OTTAbsolute(100), {0x01, 0x82, 0xFF}}));
         },
         0,
         TRUE,
         PARMSRC_OK,
         {{t1000, 100.0}, {t1000 + 300, 101.0}, {t1000 + 600, 99.0}}},
        {"two blocks, each from sample 0",
         2,
         [](OrphiImage& image) {
             image.SetFirstBlock(100);
             image.PutBlock(100, 10, 0, 300, 4, OTTJoin({OTTAbsolute(304), {0xFF}}));
             image.PutBlock(300, 12, 0, 0, 4, OTTJoin({OTTAbsolute(-1), {0x01, 0xFF}}));
         },
         0,
         TRUE,
         PARMSRC_OK,
         {{t1000, 3.04}, {t1000 + 7200, -0.01}, {t1000 + 7200 + 3600, 0.0}}},
        {"the poll skips a block a day older than the last time",
         3,
         [](OrphiImage& image) {
             image.SetFirstBlock(100);
             image.PutBlock(100, 10, 0, 300, 4, OTTJoin({OTTAbsolute(1), {0xFF}}), 12);
             image.PutBlock(300, 10, 0, 0, 4, OTTJoin({OTTAbsolute(2), {0xFF}}), 14);
         },
         OTTLocal(2024, 5, 13, 10, 0),
         TRUE,
         PARMSRC_OK,
         {{t1000, 2.0}}},
        {"no samples after the first block",
         3,
         [](OrphiImage& image) {
             image.SetFirstBlock(100);
             image.PutBlock(100, 10, 0, 0, 4, {0xFF});
         },
         0,
         TRUE,
         PARMSRC_NO_NEW_DATA,
         {}},
        {"no block at the first offset",
         3,
         [](OrphiImage& image) { image.SetFirstBlock(100); },
         0,
         FALSE,
         COTTParmSrc::kErrParseUnderWay,
         {}},
        {"blocks that point at each other",
         3,
         [](OrphiImage& image) {
             image.SetFirstBlock(100);
             image.PutBlock(100, 10, 0, 300, 4, OTTJoin({OTTAbsolute(1), {0xFF}}));
             image.PutBlock(300, 11, 0, 100, 4, OTTJoin({OTTAbsolute(2), {0xFF}}));
         },
         OTTLocal(2024, 5, 14, 10, 30),
         TRUE,
         PARMSRC_OK,
         {{t1000 + 3600, 2.0}}},
        {"a first block whose header passes the image's end",
         3,
         [](OrphiImage& image) {
             image.SetFirstBlock(COTTOrphiParmSrc::kImageDataBytes - 5);
             image.Put(COTTOrphiParmSrc::kImageDataBytes - 5, {0xFF, 24, 5, 14, 10});
         },
         0,
         FALSE,
         COTTParmSrc::kErrParseUnderWay,
         {}},
        {"samples up to the image's end",
         3,
         [](OrphiImage& image) {
             const int nAt = COTTOrphiParmSrc::kImageDataBytes - 20;
             image.SetFirstBlock(nAt);
             image.PutBlock(nAt, 10, 0, 0, 4, OTTJoin({OTTAbsolute(5), OTTBytes(7, 0x01)}));
         },
         0,
         TRUE,
         PARMSRC_OK,
         {{t1000, 5.0}, {t1000 + 3600, 6.0}, {t1000 + 7200, 7.0}, {t1000 + 3 * 3600, 8.0},
          {t1000 + 4 * 3600, 9.0}, {t1000 + 5 * 3600, 10.0}, {t1000 + 6 * 3600, 11.0}, {t1000 + 7 * 3600, 12.0}}},
        {"an absolute value cut by the image's end",
         3,
         [](OrphiImage& image) {
             const int nAt = COTTOrphiParmSrc::kImageDataBytes - 15;
             image.SetFirstBlock(nAt);
             image.PutBlock(nAt, 10, 0, 0, 4, OTTJoin({OTTAbsolute(5), {0x01, 0xFE, 0x00}}));
         },
         0,
         FALSE,
         COTTParmSrc::kErrParseUnderWay,
         {{t1000, 5.0}, {t1000 + 3600, 6.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrphiImage image(c.unitByte);
        c.lay(image);
        std::memset(src.GetLogBuffer() + 4, 0, COTTParmSrc::kLogBufferBytes - 4);
        image.LoadInto(src);
        EXPECT_EQ(src.WalkImageIntoQueue(CTime(static_cast<__time64_t>(c.lastTime))), c.result);
        EXPECT_EQ(src.GetLastError(), c.error);
        const OTTSamples queued = Queued();
        ASSERT_EQ(queued.size(), c.samples.size());
        for (size_t i = 0; i < queued.size(); ++i) {
            EXPECT_EQ(queued[i].first, c.samples[i].first) << i;
            EXPECT_NEAR(queued[i].second, c.samples[i].second, 1e-9) << i;
        }
    }
}

TEST_F(OTTOrphiTest, StorageWalkStoresOnlyNewSamples)
{
    OrphiImage image(3);
    image.SetFirstBlock(100);
    image.PutBlock(100, 10, 0, 300, 4, OTTJoin({OTTAbsolute(1), {0x01, 0xFF}}));
    image.PutBlock(300, 12, 0, 0, 4, OTTJoin({OTTAbsolute(3), {0x01, 0xFF}}));
    image.LoadInto(src);
    storage.lastTimes[0] = OTTLocal(2024, 5, 14, 11, 0);
    EXPECT_TRUE(src.WalkImageIntoStorage(&storage, "/tmp/orphi.qpr", nullptr));
    EXPECT_EQ(src.GetLastError(), PARMSRC_OK);
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_EQ(storage.stored[0].time, OTTLocal(2024, 5, 14, 12, 0));
    EXPECT_EQ(storage.stored[1].time, OTTLocal(2024, 5, 14, 13, 0));
    EXPECT_DOUBLE_EQ(storage.stored[1].value, 4.0);
    EXPECT_EQ(storage.closes, 1);

    storage.refuseAppendAt = static_cast<int>(storage.attempts);
    storage.lastTimes[0] = 0;
    EXPECT_FALSE(src.WalkImageIntoStorage(&storage, "/tmp/orphi.qpr", nullptr));
    EXPECT_EQ(src.GetLastError(), PARMSRC_STORAGE_APPEND);
}

TEST_F(OTTOrphiTest, CurrentReadingBecomesASampleOfParameterZero)
{
    COTTOrphiConfig& config = src.GetConfig();
    config.m_ReadBlock[20] = 0x21; // switch set, unit 2
    EXPECT_EQ(config.GetReportedNID(), MakeParmNID(60, 1));
    config.m_ReadBlock[20] = 0x00;
    config.m_ReadBlock[21] = 0x01;
    config.m_ReadBlock[22] = 0x30;
    EXPECT_NEAR(config.GetReading(), 9.9737, 1e-4);
    const OTTBytes clock = {24, 5, 14, 9, 30, 15};
    std::copy(clock.begin(), clock.end(), config.m_ReadBlock.begin() + 25);

    src.refreshValueFromConfig(); // not read from the device yet
    EXPECT_EQ(src.GetParmData(0)->GetLastRec().GetTime().GetTime(), 0);

    config.m_dwFlags = COTTOrphiConfig::kFlagTextRead | COTTOrphiConfig::kFlagBlockRead;
    src.refreshValueFromConfig();
    const CTimeStampData last = src.GetParmData(0)->GetLastRec();
    EXPECT_EQ(last.GetTime().GetTime(), OTTLocal(2024, 5, 14, 9, 30, 15));
    EXPECT_NEAR(last.GetValue(), 9.9737, 1e-4);

    config.m_ReadBlock[21] = 0xFF;
    config.m_ReadBlock[22] = 0xFB;
    config.m_ReadBlock[30] = 16;
    src.refreshValueFromConfig();
    EXPECT_EQ(src.GetParmData(0)->GetLastRec().GetTime().GetTime(), OTTLocal(2024, 5, 14, 9, 30, 15));
}

TEST_F(OTTOrphiTest, WriteBlockCarriesSettingsClockAndCalibration)
{
    COTTOrphiConfig config;
    for (int i = 0; i < COTTOrphiConfig::kReadBlockSize; ++i)
        config.m_ReadBlock[static_cast<size_t>(i)] = static_cast<BYTE>(100 + i);
    config.m_ReadBlock[20] = 0x00; // unit 0
    config.CopyReadToWrite();
    EXPECT_TRUE(config.WriteMatchesRead());
    EXPECT_EQ(config.m_WriteBlock[23], 125);
    EXPECT_EQ(config.m_WriteBlock[28], 130);
    EXPECT_EQ(config.m_WriteBlock[29], 0);
    EXPECT_EQ(config.m_WriteBlock[32], 135);
    config.SetCalibrationReading(1.5); // 1.5 x 30.48 = 45.72
    EXPECT_EQ((config.m_WriteBlock[21] << 8) | config.m_WriteBlock[22], 45);
    config.SetStationID("ABCDEFGHIJKL");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(config.m_WriteBlock.data()), 10), "ABCDEFGHIJ");
    config.SetUnitAndSwitch(2, TRUE);
    EXPECT_EQ(config.m_WriteBlock[20], 0x21);
    const CTime when(2024, 5, 14, 9, 30, 15);
    config.SetClock(&when);
    EXPECT_EQ(OTTBytes(config.m_WriteBlock.begin() + 23, config.m_WriteBlock.begin() + 29), (OTTBytes{24, 5, 14, 9, 30, 15}));
    EXPECT_FALSE(config.WriteMatchesRead());
}

} // namespace
