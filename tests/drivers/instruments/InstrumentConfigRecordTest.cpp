// The project records of the instruments' configurations, laid out by hand
// field by field: what each version holds, what older versions load as,
// and the records that are refused because reading them would run past
// what the configuration holds.

#include "model/CPanaConfig.h"
#include "drivers/instruments/import/CGenImportConfig.h"
#include "model/CISCOConfig.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTNimbusConfig.h"
#include "drivers/instruments/ott/COTTThaliConfig.h"
#include "drivers/instruments/weather/CMAWSConfig.h"

#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using archivebytes::LoadFailure;
using archivebytes::PutDouble;
using archivebytes::PutInt;
using archivebytes::Stored;

void PutBytes(std::vector<BYTE>& out, int nCount, BYTE first)
{
    for (int i = 0; i < nCount; ++i)
        out.push_back(static_cast<BYTE>(first + i));
}

void PutString(std::vector<BYTE>& out, const std::string& text)
{
    out.push_back(static_cast<BYTE>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// The text of the archive error that loading raises; empty when none.
template <class T>
std::string RefusalText(T& object, const std::vector<BYTE>& bytes)
{
    try {
        archivebytes::Load(bytes, [&](CArchive& ar) { object.Serialize(ar); });
    } catch (CArchiveException* e) {
        std::string text = e->m_strFileName.GetString();
        e->Delete();
        return text;
    }
    return {};
}

// ---- OTT station configuration

std::vector<BYTE> OTTConfigHead(int nVersion, int nChannels)
{
    std::vector<BYTE> out;
    PutInt(out, nVersion);
    PutInt(out, 3);         // flags
    PutInt(out, 11);        // K80 values
    PutInt(out, 12);
    PutInt(out, 13);
    PutInt(out, nChannels); // channel count
    PutInt(out, 4);         // last K06 kind, value, channel
    PutInt(out, 5);
    PutInt(out, 6);
    PutInt(out, 0);         // reserved time
    PutInt(out, 1700000000); // K25 date
    PutInt(out, 1700086400); // K26 date
    PutString(out, "STATION");
    PutInt(out, 53);        // K53
    return out;
}

void PutCalcHeader(std::vector<BYTE>& out, const CCalcHeader& header)
{
    PutInt(out, 1);
    PutInt(out, static_cast<std::uint32_t>(header.m_BaseTime.GetTime()));
    PutDouble(out, 2.5);  // multiplier
    PutDouble(out, -1.0); // offset
    PutDouble(out, 0.0);  // K33
    PutInt(out, 90);      // K27 seconds
    PutInt(out, 900);     // log interval seconds
    PutDouble(out, 0.0);  // decimal scale
    for (int i = 0; i < 7; ++i)
        PutInt(out, static_cast<std::uint32_t>(i));
    PutInt(out, 2); // decimals
}

TEST(OTTConfigRecord, VersionTwoHoldsTheChannelsAndTheCalculationHeader)
{
    CPluvioConfig config;
    config.m_dwFlags = 3;
    config.m_K80 = {11, 12, 13};
    config.m_nChannelCount = 2;
    config.m_ChannelKinds[0] = 7;
    config.m_ChannelValues[0] = 70;
    config.m_ChannelKinds[1] = 8;
    config.m_ChannelValues[1] = 80;
    config.m_nLastK06Kind = 4;
    config.m_nLastK06Value = 5;
    config.m_nLastK06Channel = 6;
    config.m_K25Date = CTime(1700000000);
    config.m_K26Date = CTime(1700086400);
    config.m_strStationName = "STATION";
    config.m_nK53 = 53;
    config.m_nK85 = 85;
    config.m_K81 = {1, 2, 3, 4, 5};
    config.m_nReserved = 9;
    config.m_K13 = {31, 32};
    config.m_CalcHeader.m_dMultiplier = 2.5;
    config.m_CalcHeader.m_dOffset = -1.0;
    config.m_CalcHeader.m_nK27Seconds = 90;
    config.m_CalcHeader.m_nLogIntervalSeconds = 900;
    config.m_CalcHeader.m_FormatDigits = {0, 1, 2, 3, 4, 5, 6};
    config.m_CalcHeader.m_nDecimals = 2;

    std::vector<BYTE> expected = OTTConfigHead(2, 2);
    for (std::uint32_t v : {7u, 70u, 8u, 80u, 85u, 1u, 2u, 3u, 4u, 5u, 9u, 31u, 32u})
        PutInt(expected, v);
    PutCalcHeader(expected, config.m_CalcHeader);
    PutInt(expected, 1); // the Pluvio's own version word
    EXPECT_EQ(Stored(config), expected);

    CPluvioConfig loaded;
    ASSERT_EQ(LoadFailure(loaded, expected), -1);
    EXPECT_EQ(Stored(loaded), expected);
    EXPECT_EQ(loaded.GetLogInterval(), 900);
    EXPECT_TRUE(loaded.IsConfigValid());
}

TEST(OTTConfigRecord, VersionOneEndsAfterTheK53ValueAndKeepsTheRest)
{
    COTTConfig loaded;
    ASSERT_EQ(LoadFailure(loaded, OTTConfigHead(1, 2)), -1);
    EXPECT_EQ(loaded.GetChannelCount(), 2);
    EXPECT_EQ(loaded.GetStationName(), CString("STATION"));
    EXPECT_EQ(loaded.m_ChannelKinds[0], 0);
    EXPECT_EQ(loaded.GetLogInterval(), 1);
}

TEST(OTTConfigRecord, ChannelCountPastTheStationsChannelsIsRefused)
{
    for (int nCount : {65, -1}) {
        SCOPED_TRACE(nCount);
        std::vector<BYTE> bytes = OTTConfigHead(2, static_cast<std::uint32_t>(nCount));
        COTTConfig loaded;
        EXPECT_EQ(LoadFailure(loaded, bytes), CArchiveException::badIndex);
        EXPECT_EQ(loaded.GetChannelCount(), 0);
    }
}

// ---- Raw configuration blocks

TEST(OTTBlockRecord, NimbusVersionTwoAndVersionOne)
{
    COTTNimbusConfig config;
    config.m_dwFlags = 2;
    config.m_nLogChannel = 7;
    config.m_bStationIDCheck = 0;
    config.SetLoggerAttached(TRUE);
    for (int i = 0; i < COTTNimbusConfig::kReadBlockSize; ++i)
        config.m_ReadBlock[static_cast<size_t>(i)] = static_cast<BYTE>(100 + i);

    std::vector<BYTE> expected;
    for (std::uint32_t v : {2u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 7u, 0u, 0u, 0u, 0u, 1u, 1u})
        PutInt(expected, v);
    PutBytes(expected, 61, 100);
    EXPECT_EQ(Stored(config), expected);

    // Version 1 has no station-ID check and attach flag.
    std::vector<BYTE> old;
    for (std::uint32_t v : {1u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 7u, 0u, 0u, 0u, 1u})
        PutInt(old, v);
    PutBytes(old, 61, 100);
    COTTNimbusConfig loaded;
    loaded.m_bStationIDCheck = 0;
    loaded.SetLoggerAttached(TRUE);
    ASSERT_EQ(LoadFailure(loaded, old), -1);
    EXPECT_EQ(loaded.m_bStationIDCheck, 1);
    EXPECT_TRUE(loaded.IsNotLoggerAttached());
    EXPECT_EQ(loaded.m_ReadBlock[60], 160);
    // Interval code 14 + 100 is no code: no interval.
    EXPECT_EQ(loaded.GetLogInterval(), -1);
}

TEST(OTTBlockRecord, ThalimedesOldVersionsLoadTheCheckAndAttachFlagTheirOwnWay)
{
    std::vector<BYTE> v1;
    for (std::uint32_t v : {1u, 3u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 1u})
        PutInt(v1, v);
    PutBytes(v1, 47, 0);
    COTTThaliConfig loaded;
    loaded.m_bStationIDCheck = 0;
    loaded.SetLoggerAttached(TRUE);
    ASSERT_EQ(LoadFailure(loaded, v1), -1);
    EXPECT_EQ(loaded.m_bStationIDCheck, 0); // not in the record: as it was
    EXPECT_TRUE(loaded.IsNotLoggerAttached());
    EXPECT_TRUE(loaded.IsConfigValid());
    // Byte 14 of the block is 14: interval code 14 is 3 hours.
    EXPECT_EQ(loaded.GetLogInterval(), 3 * 3600);
}

// ---- ISCO records

std::vector<BYTE> ISCOConfigRecord(int nDeviceSize, int nPartitionVersion)
{
    std::vector<BYTE> out;
    PutInt(out, 1); // configuration version 1: no attach flag and later fields
    PutString(out, "6712");
    PutInt(out, 301);
    PutInt(out, 0);
    PutInt(out, 0);
    PutString(out, "Site");
    out.push_back(1); // partition count
    for (int i = 0; i < 3; ++i)
        PutInt(out, 0);
    PutBytes(out, 3, 0);
    PutInt(out, 0); // scaled status (float)
    archivebytes::PutWord(out, 0);
    PutInt(out, 1); // valid
    PutInt(out, 1); // partitions: version, count
    PutInt(out, 1);
    PutInt(out, nPartitionVersion);
    PutInt(out, 56);
    PutBytes(out, 56, 0);
    if (nPartitionVersion >= 2)
        PutInt(out, 41);
    PutInt(out, 1); // device: version, size, bytes
    PutInt(out, nDeviceSize);
    PutBytes(out, 32, 0);
    PutInt(out, 0); // flow computation
    return out;
}

TEST(ISCORecord, OldPartitionAndConfigurationLoadWithTheirDefaults)
{
    CISCOConfig loaded;
    ASSERT_EQ(LoadFailure(loaded, ISCOConfigRecord(32, 1)), -1);
    ASSERT_EQ(loaded.m_Partitions.GetSize(), 1);
    EXPECT_EQ(loaded.m_Partitions.GetAt(0)->m_nLastInterrogatedBlock, -1);
    EXPECT_TRUE(loaded.IsNotLoggerAttached());
    EXPECT_EQ(loaded.m_nLogToPCInterval, 0);
    EXPECT_EQ(loaded.m_strModel, CString("6712"));

    CISCOConfig withBlock;
    ASSERT_EQ(LoadFailure(withBlock, ISCOConfigRecord(32, 2)), -1);
    EXPECT_EQ(withBlock.m_Partitions.GetAt(0)->m_nLastInterrogatedBlock, 41);
}

TEST(ISCORecord, RecordOfAnotherSizeIsRefusedWithTheInstrumentsText)
{
    CISCOConfig loaded;
    EXPECT_EQ(RefusalText(loaded, ISCOConfigRecord(33, 2)),
              "INVALID ISCO primary device size.  Please contact Korvane for assistant.");

    std::vector<BYTE> partition;
    PutInt(partition, 2);
    PutInt(partition, 5000);
    CISCOPartition badPartition;
    EXPECT_EQ(RefusalText(badPartition, partition),
              "INVALID ISCO memory partition size.  Please contact Korvane for assistant.");
}

// ---- DF868 flow meter

TEST(PanaRecord, MoreCodeListsThanFlowChannelsAreRefused)
{
    CPanaConfig config;
    std::vector<BYTE> bytes = Stored(config);
    // The count of code lists follows the flow channel descriptions (an
    // empty list: version and count).
    const size_t countAt = bytes.size() - 4 - 2 * 8;
    ASSERT_EQ(bytes[countAt], CPanaConfig::kCodeLists);
    bytes[countAt] = 3;
    CPanaConfig loaded;
    EXPECT_EQ(LoadFailure(loaded, bytes), CArchiveException::badIndex);
}

// ---- Generic import

TEST(GenImportRecord, VersionThreeMapsColumnsFromTheTwoOldArrays)
{
    std::vector<BYTE> bytes;
    PutInt(bytes, 3);
    PutInt(bytes, 0);   // setting
    PutInt(bytes, 600); // log interval
    PutInt(bytes, 1);   // attach
    PutInt(bytes, 1);   // configured
    PutInt(bytes, 2);   // date layout
    PutInt(bytes, 1);   // time layout
    PutInt(bytes, 0);   // hour format
    archivebytes::PutWord(bytes, 2); // value indexes: count 2 (a 16-bit count)
    PutInt(bytes, static_cast<std::uint32_t>(-2));
    PutInt(bytes, 0);
    archivebytes::PutWord(bytes, 1); // NIDs: count 1
    PutInt(bytes, 0x240000);
    PutString(bytes, "data.csv");
    PutInt(bytes, 1); // after-import action
    PutInt(bytes, 5); // file format
    PutInt(bytes, 9); // dropped
    CGenImportConfig loaded;
    ASSERT_EQ(LoadFailure(loaded, bytes), -1);
    EXPECT_EQ(loaded.m_nFileFormat, 5);
    EXPECT_EQ(loaded.m_strAutoImportFile, CString("data.csv"));
    ASSERT_EQ(loaded.m_Columns.GetSize(), 2);
    EXPECT_EQ(loaded.m_Columns.GetAt(0)->m_nValueIndex, -2);
    EXPECT_EQ(loaded.m_Columns.GetAt(0)->m_dwNID, 0x240000U);
    EXPECT_EQ(loaded.m_Columns.GetAt(1)->m_dwNID, 0U); // no NID for it
    EXPECT_EQ(loaded.GetLogInterval(), 600);
    EXPECT_FALSE(loaded.IsNotLoggerAttached());

    // Version 1 is never attached and imports comma-separated text.
    std::vector<BYTE> v1;
    for (std::uint32_t v : {1u, 0u, 60u, 1u})
        PutInt(v1, v);
    CGenImportConfig old;
    old.m_nFileFormat = 8;
    ASSERT_EQ(LoadFailure(old, v1), -1);
    EXPECT_TRUE(old.IsNotLoggerAttached());
    EXPECT_EQ(old.m_nFileFormat, CGenImportConfig::kFormatCSV);
}

// ---- MAWS

TEST(MAWSRecord, VersionOneKeepsTheDefaultLogInterval)
{
    std::vector<BYTE> bytes;
    PutInt(bytes, 1);
    for (double d : {100.0, 12.0, 3.0, 0.5, 0.25, -7.0})
        PutDouble(bytes, d);
    PutInt(bytes, 1);
    CMAWSConfig loaded;
    ASSERT_EQ(LoadFailure(loaded, bytes), -1);
    EXPECT_EQ(loaded.GetLogInterval(), 600);
    EXPECT_DOUBLE_EQ(loaded.m_dWindDirectionOffset, -7.0);
    EXPECT_TRUE(loaded.IsConfigValid());

    CMAWSConfig stored;
    stored.m_nLogInterval = 300;
    CMAWSConfig again;
    ASSERT_EQ(LoadFailure(again, Stored(stored)), -1);
    EXPECT_EQ(again.GetLogInterval(), 300);
}

} // namespace
