// Instrument files: the MAWS log file (read and written) and the Aquadopp
// file of current-meter records, and the CRC-32 of a whole file.

#include "CoreTempDir.h"
#include "CoreTestShell.h"
#include "ImportFileTestSupport.h"

#include "core/CAquadoppFile.h"
#include "core/CMAWSFile.h"
#include "core/CTimeStampData.h"
#include "core/FileCrc32.h"
#include "core/ImportDefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class InstrumentFileTest : public ::testing::Test {
protected:
    CCoreTestShell shell;
    CCoreTempDir dir;
};

// ---------------------------------------------------------------------------
// MAWS

void ExpectSlot(const CMAWSFile& file, int index, long long time, double value, bool noData)
{
    const CTimeStampData* slot = file.GetValue(index);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetTime().GetTime(), time) << "slot " << index;
    EXPECT_FLOAT_EQ(static_cast<float>(slot->GetValue()), static_cast<float>(value)) << "slot " << index;
    EXPECT_EQ(slot->IsNoData() != 0, noData) << "slot " << index;
    EXPECT_EQ(slot->IsInvalid(), 0u) << "slot " << index;
}

TEST_F(InstrumentFileTest, MawsLogReadsHeaderStationWordsAndDataRecords)
{
    // The station's clock shows Eastern time; its clock time becomes local
    // time, whatever the file counts it as.
    CScopedTimeZone zone("EST5EDT");
    const long long kEst = 5 * 3600;
    CMAWSFile file(FixturePath("instrument/maws_log.bin").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));

    ASSERT_EQ(file.ReadHeader(), 1);
    ASSERT_EQ(file.GetParmCount(), 3);
    EXPECT_STREQ(file.GetParmName(0), "Temperature");
    EXPECT_STREQ(file.GetParmText(0), "degC");
    // Cut to 31 characters, and the stream stays aligned.
    EXPECT_STREQ(file.GetParmName(1), "A parameter name far longer tha");
    EXPECT_STREQ(file.GetParmText(1), "RH %");
    EXPECT_STREQ(file.GetParmName(2), "Pressure");
    EXPECT_STREQ(file.GetParmText(2), "hPa");

    // Stray bytes and station words come before the first data record.
    ASSERT_EQ(file.ReadRecords(), 1);
    EXPECT_EQ(file.GetStationInfo(0), 1);
    EXPECT_EQ(file.GetStationInfo(12), 13);
    EXPECT_EQ(file.GetStationInfo(13), 101);
    EXPECT_EQ(file.GetStationInfo(25), 113);
    const long long t1 = UtcSeconds(2010, 1, 15, 14, 30) + kEst;
    EXPECT_EQ(file.GetRecordTime().GetTime(), t1);
    EXPECT_EQ(file.GetRecordCount(), 3);
    ExpectSlot(file, 0, t1, 12.5, false);
    ExpectSlot(file, 1, t1, 55.0, true); // status 3: a bit beside the valid mark
    ExpectSlot(file, 2, t1, 1013.25, false);

    // A record without a usable time is read as tags and passed over; an
    // entry naming a slot the reader does not have is dropped.
    shell.diag.clear();
    ASSERT_EQ(file.ReadRecords(), 1);
    const long long t2 = UtcSeconds(2010, 1, 15, 15, 30) + kEst;
    EXPECT_EQ(file.GetRecordTime().GetTime(), t2);
    ExpectSlot(file, 0, t2, 13.0, false);
    ExpectSlot(file, 1, t2, 56.0, true);
    ExpectSlot(file, 2, t1, 1013.25, false);
    EXPECT_NE(shell.diag.find("value of parameter 40 dropped"), std::string::npos) << shell.diag;
    EXPECT_EQ(file.GetValue(40), nullptr);

    // The last record was cut short.
    EXPECT_EQ(file.ReadRecords(), 0);
    EXPECT_EQ(file.ReadRecords(), 0);
}

TEST_F(InstrumentFileTest, MawsRecordsWrittenHereReadBackAtTheSameTime)
{
    struct Case {
        const char* zone;
        long long offset; // what the station clock shows beyond UTC in July
    };
    const Case cases[] = {{"UTC", 0}, {"EST5EDT", -4 * 3600}, {"CET-1CEST", 2 * 3600}};
    for (const Case& c : cases) {
        CScopedTimeZone zone(c.zone);
        const std::string path = dir / "written.maws";
        const long long t = UtcSeconds(2011, 7, 4, 12, 0, 0);
        {
            CMAWSFile file(path.c_str());
            ASSERT_TRUE(file.OpenFile(CBaseFile::OpenWrite));
            CStringArray texts;
            for (const char* text : {"WS", "m/s", "WD", "deg", "odd one out"})
                texts.Add(text);
            EXPECT_EQ(file.WriteHeader(texts), 2);
            CMAWSRecord record;
            record.nCount = 2;
            record.time = CTime(t);
            record.values[0] = 3.5f;
            record.values[1] = 270.0f;
            record.valid[0] = TRUE;
            record.valid[1] = FALSE;
            EXPECT_TRUE(file.WriteRecord(record));
            file.Close();
        }
        // The file holds the clock time counted as UTC.
        const std::string bytes = CCoreTempDir::ReadFile(path);
        const size_t at = bytes.find('\xFB');
        ASSERT_NE(at, std::string::npos);
        const auto b = [&bytes](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
        const uint32_t stored = (b(at + 1) << 24) | (b(at + 2) << 16) | (b(at + 3) << 8) | b(at + 4);
        EXPECT_EQ(static_cast<long long>(stored), t + c.offset) << c.zone;

        CMAWSFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
        ASSERT_EQ(file.ReadHeader(), 1);
        EXPECT_EQ(file.GetParmCount(), 2);
        EXPECT_STREQ(file.GetParmText(1), "deg");
        ASSERT_EQ(file.ReadRecords(), 1) << c.zone;
        EXPECT_EQ(file.GetRecordTime().GetTime(), t) << c.zone;
        ExpectSlot(file, 0, t, 3.5, false);
        ExpectSlot(file, 1, t, 270.0, true);
        EXPECT_EQ(file.ReadRecords(), 0);
    }
}

TEST_F(InstrumentFileTest, MawsHeaderThatCannotBeReadLeavesNoParameters)
{
    CScopedTimeZone zone("UTC");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut inside a text", std::string("\0\0\0\1\0\0\0\x10Temp", 12)},
        {"negative count", std::string("\xFF\xFF\xFF\xFF", 4)},
        {"text longer than the file", std::string("\0\0\0\1\x7F\xFF\xFF\xFF", 8)},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "bad.maws";
        CCoreTempDir::WriteFile(path, c.bytes);
        CMAWSFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
        EXPECT_EQ(file.ReadHeader(), 0) << c.name;
        EXPECT_EQ(file.GetParmCount(), 0) << c.name;
        EXPECT_EQ(file.ReadRecords(), 0) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Aquadopp

class AquadoppTest : public InstrumentFileTest {
protected:
    void Define(int cells, int parameters, int fileFormat = CImportFormat::FormatAquadopp)
    {
        format.m_nFileFormat = fileFormat;
        format.m_nCells = cells;
        format.m_columns.DeleteAll();
        for (int i = 0; i < parameters; ++i)
            format.m_columns.Add(new CImportColumn(i, 0));
        values.Allocate(parameters);
        context.pFormat = &format;
        context.pValues = &values;
    }

    double Value(int slot) const { return values.GetAt(slot)->GetValue(); }

    CImportFormat format;
    CTimeStampDataArray values;
    CImportRecordContext context;
};

TEST_F(AquadoppTest, VelocityRecordsAreKeptWhateverTheirChecksum)
{
    Define(1, 17);
    CAquadoppFile file(FixturePath("instrument/aquadopp_velocity.bin").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));

    ASSERT_EQ(file.ReadNextRecord(context), 1);
    const long long t1 = UtcSeconds(2010, 1, 15, 14, 30);
    EXPECT_EQ(context.recordTime.GetTime(), t1);
    const double expected[] = {3, 0x34, 12.3, 1500.0, 123.4, -1.5, 2.5, 16711680, 15.23,
                               300, 400, -50, 100, 101, 102, 500.0, 53.130102};
    for (int slot = 0; slot < 17; ++slot) {
        EXPECT_NEAR(Value(slot), expected[slot], 1e-5) << "slot " << slot;
        EXPECT_EQ(values.GetAt(slot)->GetTime().GetTime(), t1) << "slot " << slot;
        EXPECT_TRUE(values.GetAt(slot)->IsGood()) << "slot " << slot;
    }

    // The second entry's checksum is damaged: noted, and the record kept.
    shell.diag.clear();
    ASSERT_EQ(file.ReadNextRecord(context), 1);
    EXPECT_NE(shell.diag.find("checksum"), std::string::npos) << shell.diag;
    EXPECT_EQ(context.recordTime.GetTime(), UtcSeconds(2010, 1, 15, 14, 40));
    const double damaged[] = {1, 2, 3, 4, 5, 6};
    for (int slot = 9; slot < 15; ++slot)
        EXPECT_DOUBLE_EQ(Value(slot), damaged[slot - 9]) << "slot " << slot;

    shell.diag.clear();
    ASSERT_EQ(file.ReadNextRecord(context), 1);
    EXPECT_EQ(shell.diag, "");
    EXPECT_EQ(context.recordTime.GetTime(), UtcSeconds(2010, 1, 15, 14, 50));
    EXPECT_DOUBLE_EQ(Value(9), -300.0);
    EXPECT_DOUBLE_EQ(Value(15), 300.0);
    EXPECT_NEAR(Value(16), 180.0, 1e-4);

    EXPECT_EQ(file.ReadNextRecord(context), 0);
}

TEST_F(AquadoppTest, RecordMustFitTheImportDefinition)
{
    struct Case {
        const char* fixture;
        int cells;
        int parameters;
        int fileFormat;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {"aquadopp_velocity.bin", 1, 15, 6, 1, ""},
        {"aquadopp_velocity.bin", 1, 16, 6, 0,
         "Error: number of parameters expected = 16; number of parameters found = 15.\r\n"},
        {"aquadopp_velocity.bin", 2, 15, 6, 0, "Error: number of cell expect = 2; number of cell found = 1.\r\n"},
        {"aquadopp_velocity.bin", 1, 17, 5, 0, "ERROR: file format is not Aquadopp.\r\n"},
        {"aquadopp_profiler20.bin", 20, 129, 6, 1, ""},
        {"aquadopp_profiler20.bin", 20, 130, 6, 0,
         "Error: number of parameters expected = 130; number of parameters found = 129.\r\n"},
    };
    for (const Case& c : cases) {
        Define(c.cells, c.parameters, c.fileFormat);
        const std::string fixture = std::string("instrument/") + c.fixture;
        CAquadoppFile file(FixturePath(fixture.c_str()).c_str());
        ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
        shell.diag.clear();
        EXPECT_EQ(file.ReadNextRecord(context), c.result) << c.fixture << " " << c.parameters;
        EXPECT_EQ(shell.diag, c.message) << c.fixture << " " << c.parameters;
    }

    // A 15-parameter velocity import ends at the amplitudes: no speed and
    // direction are added.
    Define(1, 15);
    CAquadoppFile velocity(FixturePath("instrument/aquadopp_velocity.bin").c_str());
    ASSERT_TRUE(velocity.OpenFile(CBaseFile::OpenRead));
    ASSERT_EQ(velocity.ReadNextRecord(context), 1);
    EXPECT_DOUBLE_EQ(Value(14), 102.0);
}

TEST_F(AquadoppTest, ProfilerCellsAreLaidOutBeamByBeam)
{
    Define(20, 129);
    CAquadoppFile file(FixturePath("instrument/aquadopp_profiler20.bin").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    ASSERT_EQ(file.ReadNextRecord(context), 1);
    for (int cell = 0; cell < 20; ++cell) {
        for (int beam = 0; beam < 3; ++beam) {
            EXPECT_DOUBLE_EQ(Value(9 + 6 * cell + beam), beam * 100 + cell) << cell << "/" << beam;
            EXPECT_DOUBLE_EQ(Value(12 + 6 * cell + beam), 50 + beam * 20 + cell) << cell << "/" << beam;
        }
    }
    EXPECT_EQ(file.ReadNextRecord(context), 0);
}

TEST_F(AquadoppTest, OversizeAndUnframedEntries)
{
    // A record larger than a reader holds is reported and stepped over.
    Define(1, 17);
    CAquadoppFile file(FixturePath("instrument/aquadopp_oversize.bin").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    ASSERT_EQ(file.ReadNextRecord(context), 1);
    EXPECT_NE(shell.diag.find("record of 1200 bytes"), std::string::npos) << shell.diag;
    EXPECT_EQ(context.recordTime.GetTime(), UtcSeconds(2010, 1, 15, 14, 50));
    EXPECT_EQ(file.ReadNextRecord(context), 0);

    // No sync byte, an unknown identifier, or a record cut short: the end,
    // quietly.
    const std::string good = CCoreTempDir::ReadFile(FixturePath("instrument/aquadopp_velocity.bin"));
    std::string noSync = good.substr(0, 46);
    noSync[4] = '\x5A';
    std::string otherId = good.substr(0, 46);
    otherId[5] = '\x10';
    for (const std::string& bytes : {noSync, otherId, good.substr(0, 30)}) {
        const std::string path = dir / "bad.aqd";
        CCoreTempDir::WriteFile(path, bytes);
        CAquadoppFile bad(path.c_str());
        ASSERT_TRUE(bad.OpenFile(CBaseFile::OpenRead));
        shell.diag.clear();
        EXPECT_EQ(bad.ReadNextRecord(context), 0);
        EXPECT_EQ(shell.diag, "");
    }
}

// ---------------------------------------------------------------------------
// CRC-32 of a file

TEST_F(InstrumentFileTest, FileCrc32IsTheStandardCheckValue)
{
    const std::string path = dir / "check.txt";
    CCoreTempDir::WriteFile(path, "123456789");
    DWORD crc = 7;
    EXPECT_EQ(FileCrc32(path.c_str(), crc), 1);
    EXPECT_EQ(crc, 0xCBF43926u);

    // Several 4096-byte blocks, and an empty file.
    CCoreTempDir::WriteFile(path, std::string(10000, 'a'));
    EXPECT_EQ(FileCrc32(path.c_str(), crc), 1);
    EXPECT_EQ(crc, 0x467ED497u);
    CCoreTempDir::WriteFile(path, "");
    EXPECT_EQ(FileCrc32(path.c_str(), crc), 1);
    EXPECT_EQ(crc, 0u);

    crc = 7;
    EXPECT_EQ(FileCrc32((dir / "missing.txt").c_str(), crc), 0);
    EXPECT_EQ(FileCrc32(nullptr, crc), 0);
    EXPECT_EQ(crc, 7u);
}

} // namespace
