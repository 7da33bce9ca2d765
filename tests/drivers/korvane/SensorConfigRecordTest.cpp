// The project records of the nano-Q and QualSense configurations, laid out
// by hand: what each version holds, and the records refused because
// reading them would run past what the configuration holds.

#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "drivers/korvane/smartsensors/CQualSenseConfig.h"

#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using archivebytes::LoadFailure;
using archivebytes::PutInt;
using archivebytes::PutWord;
using archivebytes::Stored;

// ---- nano-Q

std::vector<BYTE> NanoQRecord(int nVersion, int nRomLength)
{
    std::vector<BYTE> out;
    PutInt(out, nVersion);
    PutInt(out, 0);    // logger-attached
    PutInt(out, 900);  // log interval
    if (nVersion < 2)
        return out;
    PutInt(out, 0x1234); // mission sample count
    PutInt(out, 1700000000);
    PutInt(out, 1700003600);
    PutInt(out, 1);    // roll-over
    PutInt(out, 0);    // begin-log time
    PutInt(out, nRomLength);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<BYTE>(0xA0 + i));
    out.push_back(0x56); // the count's low byte once more
    if (nVersion >= 3)
        PutInt(out, 1700007200);
    if (nVersion >= 4)
        PutInt(out, 1);
    if (nVersion >= 5) {
        PutInt(out, 0);
        PutInt(out, 7);
        PutInt(out, CNanoQConfig::kHumidityModel);
    }
    return out;
}

TEST(NanoQConfigRecord, VersionFiveLayoutAndTheCountsLowByte)
{
    CNanoQConfig loaded;
    ASSERT_EQ(LoadFailure(loaded, NanoQRecord(5, 8)), -1);
    EXPECT_EQ(loaded.GetLogInterval(), 900);
    EXPECT_EQ(loaded.m_RomID[7], 0xA7);
    // The byte after the id replaces the count's low byte.
    EXPECT_EQ(loaded.m_nMissionSampleCount, 0x1256);
    EXPECT_EQ(loaded.m_bMissionRunning, 0);
    EXPECT_EQ(loaded.m_nModel, CNanoQConfig::kHumidityModel);

    std::vector<BYTE> expected = NanoQRecord(5, 8);
    expected[12] = 0x56; // the count as loaded
    expected[13] = 0x12;
    EXPECT_EQ(Stored(loaded), expected);
}

TEST(NanoQConfigRecord, OlderVersionsStopWhereTheyEnded)
{
    CNanoQConfig v2;
    ASSERT_EQ(LoadFailure(v2, NanoQRecord(2, 8)), -1);
    EXPECT_EQ(v2.m_bMissionRunning, 1);
    EXPECT_EQ(v2.m_StatusReadTime.GetTime(), 0);

    CNanoQConfig v1;
    ASSERT_EQ(LoadFailure(v1, NanoQRecord(1, 8)), -1);
    EXPECT_EQ(v1.GetLogInterval(), 900);
    EXPECT_EQ(v1.m_nMissionSampleCount, 0);
}

TEST(NanoQConfigRecord, RomIDOfAnotherLengthIsRefusedAndChangesNothing)
{
    for (int nLength : {9, 7, -1, 100000}) {
        SCOPED_TRACE(nLength);
        CNanoQConfig loaded;
        EXPECT_EQ(LoadFailure(loaded, NanoQRecord(5, nLength)), CArchiveException::genericException);
        EXPECT_EQ(loaded.m_nMissionSampleCount, 0);
        EXPECT_EQ(loaded.m_RomID[0], 0);
    }
}

// ---- QualSense

void SensorConfigRecordPutBytes(std::vector<BYTE>& out, int nCount, BYTE value)
{
    out.insert(out.end(), static_cast<size_t>(nCount), value);
}

// The head of a record of the first form: five bytes, 0xA1 to 0xA5.
void PutOldRecordHead(std::vector<BYTE>& out)
{
    for (BYTE b = 0xA1; b <= 0xA5; ++b)
        out.push_back(b);
}

void PutCalBlock(std::vector<BYTE>& out, int nPoints, BYTE value, int nBlockVersion = 2)
{
    PutInt(out, nBlockVersion);
    if (nBlockVersion < 2)
        PutOldRecordHead(out);
    else
        SensorConfigRecordPutBytes(out, 4, value);
    PutInt(out, nPoints);
    for (int i = 0; i < nPoints; ++i) {
        PutInt(out, 1);
        SensorConfigRecordPutBytes(out, 16, value);
    }
}

struct QualSenseLayout {
    int nVersion = 4;
    int nGLPEntries = 16;
    int nPoints = 3;
    int nIDVersion = 2;
    int nConfigVersion = 2;
    int nCalVersion = 2;
};

std::vector<BYTE> QualSenseRecord(const QualSenseLayout& layout)
{
    std::vector<BYTE> out;
    PutInt(out, layout.nVersion);
    PutInt(out, 1);   // logger-attached
    PutInt(out, 600); // log interval
    PutInt(out, 0);
    PutInt(out, 1);
    if (layout.nVersion >= 2) {
        PutInt(out, 1);
        SensorConfigRecordPutBytes(out, 8, 'V');
        PutInt(out, layout.nGLPEntries);
        for (int i = 0; i < layout.nGLPEntries; ++i)
            PutCalBlock(out, 3, static_cast<BYTE>(i));
    }
    if (layout.nVersion >= 3) {
        PutWord(out, 103);
        PutWord(out, 2);
        PutWord(out, 9001);
        PutInt(out, 5);
    }
    if (layout.nVersion >= 4)
        PutWord(out, 1);
    PutInt(out, layout.nIDVersion);
    SensorConfigRecordPutBytes(out, layout.nIDVersion < 2 ? 33 : 36, 0x11);
    PutInt(out, layout.nConfigVersion);
    if (layout.nConfigVersion < 2)
        PutOldRecordHead(out);
    SensorConfigRecordPutBytes(out, layout.nConfigVersion < 2 ? 32 : 36, 0x22);
    PutCalBlock(out, layout.nPoints, 0x33, layout.nCalVersion);
    PutCalBlock(out, 3, 0x44, layout.nCalVersion);
    return out;
}

TEST(QualSenseConfigRecord, VersionFourLayoutRoundTrips)
{
    const std::vector<BYTE> bytes = QualSenseRecord({});
    CQualSenseConfig loaded;
    ASSERT_EQ(LoadFailure(loaded, bytes), -1);
    EXPECT_EQ(loaded.GetLogInterval(), 600);
    EXPECT_EQ(loaded.m_wDeviceID, 9001);
    EXPECT_EQ(loaded.m_wHardwareRev, 1);
    EXPECT_EQ(loaded.m_GLPEntries[15][4], 15);
    EXPECT_EQ(loaded.m_CurrentCal[51], 0x44);
    EXPECT_EQ(Stored(loaded), bytes);
}

TEST(QualSenseConfigRecord, VersionOneHasNoGLPFileNorDeviceID)
{
    QualSenseLayout layout;
    layout.nVersion = 1;
    CQualSenseConfig loaded;
    ASSERT_EQ(LoadFailure(loaded, QualSenseRecord(layout)), -1);
    EXPECT_EQ(loaded.m_wDeviceID, 9000);
    EXPECT_EQ(loaded.m_wModel, 102);
    EXPECT_EQ(loaded.m_FactoryCal[0], 0x33);
}

TEST(QualSenseConfigRecord, IDRecordOfTheFirstFormHasOneByteForItsHead)
{
    // Versions 0 and 1: the byte in place of the head is dropped, the record
    // in memory keeps its signature and version, and the rest follows from
    // byte 4.
    for (int nIDVersion : {1, 0}) {
        SCOPED_TRACE("ID block version " + std::to_string(nIDVersion));
        QualSenseLayout layout;
        layout.nIDVersion = nIDVersion;
        CQualSenseConfig loaded;
        loaded.m_IDRecord[0] = 'F';
        loaded.m_IDRecord[1] = 'X';
        loaded.m_IDRecord[2] = 'W';
        loaded.m_IDRecord[3] = 3;
        ASSERT_EQ(LoadFailure(loaded, QualSenseRecord(layout)), -1);
        EXPECT_EQ(loaded.m_IDRecord[0], 'F');
        EXPECT_EQ(loaded.m_IDRecord[1], 'X');
        EXPECT_EQ(loaded.m_IDRecord[2], 'W');
        EXPECT_EQ(loaded.m_IDRecord[3], 3);
        EXPECT_EQ(loaded.m_IDRecord[4], 0x11);
        EXPECT_EQ(loaded.m_IDRecord[35], 0x11);
        // The stream was read to its end in step: the blocks after it hold theirs.
        EXPECT_EQ(loaded.m_ConfigRecord[0], 0x22);
        EXPECT_EQ(loaded.m_CurrentCal[51], 0x44);
    }
}

TEST(QualSenseConfigRecord, AnIdentityIsValidOnlyWithItsSignatureAndAWrittenVersion)
{
    struct Case {
        const char* what;
        std::array<BYTE, 4> head;
        BOOL bValid;
    };
    const Case cases[] = {
        {"written, version 1", {'F', 'X', 'W', 1}, TRUE},
        {"written, version 0xFE", {'F', 'X', 'W', 0xFE}, TRUE},
        {"version 0", {'F', 'X', 'W', 0}, FALSE},
        {"version 0xFF", {'F', 'X', 'W', 0xFF}, FALSE},
        {"erased memory", {0xFF, 0xFF, 0xFF, 0xFF}, FALSE},
        {"signature in lower case", {'f', 'x', 'w', 1}, FALSE},
        {"signature cut short", {'F', 'X', 0, 1}, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QualSenseIdentity identity{};
        std::copy(c.head.begin(), c.head.end(), identity.begin());
        EXPECT_EQ(identity.IsValid(), c.bValid);
    }
}

TEST(QualSenseConfigRecord, FirstFormOfSettingsAndCalibrationRecordsIsRead)
{
    // Bytes 2 and 3 come from the second and third of the five head bytes;
    // the marker and index are those of a valid record of the kind.
    struct Case {
        const char* what;
        int nVersion;
    };
    const Case cases[] = {{"version 0", 0}, {"version 1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QualSenseLayout layout;
        layout.nConfigVersion = c.nVersion;
        layout.nCalVersion = c.nVersion;
        CQualSenseConfig loaded;
        ASSERT_EQ(LoadFailure(loaded, QualSenseRecord(layout)), -1);
        const std::vector<BYTE> configHead(loaded.m_ConfigRecord.begin(), loaded.m_ConfigRecord.begin() + 4);
        EXPECT_EQ(configHead, (std::vector<BYTE>{'V', 0xFF, 0xA2, 0xA3}));
        EXPECT_EQ(loaded.m_ConfigRecord[4], 0x22);
        EXPECT_EQ(loaded.m_ConfigRecord[35], 0x22);
        for (const CQualSenseConfig::CalRecord* cal : {&loaded.m_FactoryCal, &loaded.m_CurrentCal}) {
            const std::vector<BYTE> calHead(cal->begin(), cal->begin() + 4);
            EXPECT_EQ(calHead, (std::vector<BYTE>{'V', 0, 0xA2, 0xA3}));
        }
        EXPECT_EQ(loaded.m_FactoryCal[4], 0x33);
        EXPECT_EQ(loaded.m_CurrentCal[51], 0x44);
        // Stored again, the records are in today's form.
        CQualSenseConfig again;
        ASSERT_EQ(LoadFailure(again, Stored(loaded)), -1);
        EXPECT_EQ(again.m_ConfigRecord, loaded.m_ConfigRecord);
        EXPECT_EQ(again.m_CurrentCal, loaded.m_CurrentCal);
    }
}

TEST(QualSenseConfigRecord, CountsPastTheRecordAndUnknownBlockFormsAreRefused)
{
    struct Case {
        const char* what;
        QualSenseLayout layout;
    };
    QualSenseLayout glp;
    glp.nGLPEntries = 17;
    QualSenseLayout points;
    points.nPoints = 4;
    QualSenseLayout config;
    config.nConfigVersion = 3;
    QualSenseLayout cal;
    cal.nCalVersion = 3;
    QualSenseLayout negative;
    negative.nConfigVersion = -1;
    QualSenseLayout identity;
    identity.nIDVersion = 3;
    QualSenseLayout negativeIdentity;
    negativeIdentity.nIDVersion = -1;
    const Case cases[] = {{"GLP entries", glp},          {"calibration points", points},
                          {"configuration form", config}, {"calibration form", cal},
                          {"negative form", negative},    {"identity form", identity},
                          {"negative identity form", negativeIdentity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQualSenseConfig loaded;
        EXPECT_NE(LoadFailure(loaded, QualSenseRecord(c.layout)), -1);
        EXPECT_EQ(loaded.GetLogInterval(), 0); // unchanged
    }
}

} // namespace
