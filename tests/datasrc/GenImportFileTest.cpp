// Importing files into a generic import source through the real data
// storage: the record layouts of delimited text (comma, tab, day-of-year),
// lines that must be passed over without losing the rest, the import's
// settings, duplicates on a second import, and what reaches the project
// database and the replication file.

#include "GenImportTestSupport.h"

#include <sys/stat.h>

namespace {

using namespace genimporttest;

class GenImportFile : public GenImportTest {};

// One file per case under one column map: the records stored, by
// parameter, and a text the diagnostic output must show.
TEST_F(GenImportFile, DelimitedLayoutsStoreTheRecordsTheyHold)
{
    const long t0 = Local(2024, 5, 2, 10, 0, 0);
    struct Case {
        const char* name;
        std::vector<DWORD> columns;
        int format;
        int dateLayout;
        std::string file;
        ImportedValues first;
        ImportedValues second;
        const char* diag;
    } cases[] = {
        {"comma, date and time in one field", {kDateTime, kTempF, kPsi}, 1, 0,
         "05/02/2024 10:00:00,1.5,101.25\r\n05/02/2024 10:15:00,2.5,99\r\n",
         {{t0, 1.5}, {t0 + 900, 2.5}}, {{t0, 101.25}, {t0 + 900, 99}}, "num rec successfully read=2;"},
        {"tab, date and time apart, day first", {kDate, kTime, kTempF, kPsi}, 5, 1,
         "02/05/2024\t10:00:00\t1.5\t7\n", {{t0, 1.5}}, {{t0, 7}}, "num rec successfully read=1;"},
        {"ignored columns and a comment line", {kIgnored, kDateTime, kIgnored, kTempF, kPsi}, 1, 0,
         "; logger 17\nx,05/02/2024 10:00:00,y,3,4\n", {{t0, 3}}, {{t0, 4}}, "num duplicated data=0."},
        {"hhmm and seconds after the time", {kDate, kTime, kHourMinute, kSeconds, kTempF, kPsi}, 1, 2,
         "2024-05-02,08:00:00,1015,30,1,2\n", {{t0 + 930, 1}}, {{t0 + 930, 2}}, "Num data parsed=2;"},
        {"a date alone is midnight, whatever hhmm holds", {kHourMinute, kDate, kTempF, kPsi}, 1, 0,
         "1015,05/02/2024,1,2\n", {{t0 - 36000, 1}}, {{t0 - 36000, 2}}, "Num data parsed=2;"},
        {"month names, tab-delimited", {kDate, kTime, kTempF, kPsi}, 5, 3, "may 2, 2024\t10:00:00\t1\t2\n",
         {{t0, 1}}, {{t0, 2}}, "num rec successfully read=1;"},
        {"ragged rows: short ones are passed over, long ones read",
         {kDateTime, kTempF, kPsi},
         1,
         0,
         "05/02/2024 10:00:00,1\n05/02/2024 10:15:00,2,3,4,5\n",
         {{t0 + 900, 2}},
         {{t0 + 900, 3}},
         "num rec successfully read=1;"},
        {"bad dates are named and passed over",
         {kDateTime, kTempF, kPsi},
         1,
         0,
         "13/02/2024 10:00:00,1,1\n05/32/2024 10:00:00,1,1\n02/30/2024 10:00:00,1,1\n05/02/2024 10:00:00,5,6\n",
         {{t0, 5}},
         {{t0, 6}},
         "BAD month 13.  Record rejected."},
        {"years past what a sample time holds are refused",
         {kDateTime, kTempF, kPsi},
         1,
         0,
         "05/02/2024 10:00:00,5,6\n01/01/2040 00:00:00,7,7\n12/31/2069 23:00:00,8,8\n",
         {{t0, 5}},
         {{t0, 6}},
         "Bad time/date"},
        {"not a number is no data", {kDateTime, kTempF, kPsi}, 1, 0, "05/02/2024 10:00:00,NaN,abc\n",
         {{t0, -9999999}}, {{t0, -9999999}}, "Num data parsed=2;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(project.Folder() + "Site.Data");
        Configure(c.columns, c.format, c.dateLayout);
        const BOOL bResult = Import(c.file);
        EXPECT_EQ(bResult, c.first.empty() ? FALSE : TRUE) << shell.diag;
        EXPECT_EQ(Records(0, 2024, 5), c.first) << shell.diag;
        EXPECT_EQ(Records(1, 2024, 5), c.second);
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
    }
}

// Day-of-year files: the time is the day number of the year and day plus
// the hhmm field, checked against Python's calendar; the import time
// offset does not apply.
TEST_F(GenImportFile, DayOfYearRecordsGetTheCalendarDay)
{
    GetAppProfile().m_fImportTimezoneOffsetHr = 5.0f;
    Configure({kTempF, kYear, kDayOfYear, kHourMinute, kPsi}, 2);
    const struct {
        int year, day, hhmm;
    } cases[] = {{1970, 1, 1}, {1999, 365, 1200}, {2000, 1, 0}, {2000, 60, 1230}, {2001, 60, 2359}, {2024, 366, 5}};
    std::string file;
    for (const auto& c : cases)
        file += "101," + std::to_string(c.year) + "," + std::to_string(c.day) + "," + std::to_string(c.hhmm) +
                "," + std::to_string(c.day) + "\n";
    ASSERT_TRUE(Import(file)) << shell.diag;

    ImportedValues stored;
    for (int year : {1970, 1999, 2000, 2001, 2024})
        for (int month = 1; month <= 12; ++month)
            for (const auto& rec : Records(1, year, month))
                stored.push_back(rec);
    ASSERT_EQ(stored.size(), std::size(cases)) << shell.diag;
    for (const auto& c : cases) {
        const std::string expected =
            PythonEval("calendar.timegm((datetime.datetime(" + std::to_string(c.year) +
                       ",1,1) + datetime.timedelta(days=" + std::to_string(c.day - 1) +
                       ", hours=" + std::to_string(c.hhmm / 100) + ", minutes=" + std::to_string(c.hhmm % 100) +
                       ")).timetuple())");
        bool found = false;
        for (const auto& rec : stored)
            found = found || (std::to_string(rec.first) == expected && rec.second == c.day);
        EXPECT_TRUE(found) << c.year << "-" << c.day << " " << c.hhmm << " expected " << expected;
    }
}

// Local times across the change to summer time and back: each record keeps
// its own instant and none is taken for a duplicate of another.
TEST_F(GenImportFile, RecordsAcrossDaylightSavingChanges)
{
    CScopedTimeZone berlin("Europe/Berlin");
    Configure({kDateTime, kTempF, kPsi});
    ASSERT_TRUE(Import("03/31/2024 01:30:00,1,1\n03/31/2024 03:30:00,2,2\n"
                       "10/27/2024 01:30:00,3,3\n10/27/2024 03:30:00,4,4\n"))
        << shell.diag;
    const ImportedValues march = Records(0, 2024, 3);
    const ImportedValues october = Records(0, 2024, 10);
    ASSERT_EQ(march.size(), 2u) << shell.diag;
    ASSERT_EQ(october.size(), 2u) << shell.diag;
    // 01:30 CET is 00:30 UTC, 03:30 CEST is 01:30 UTC: one hour apart.
    EXPECT_EQ(march[0].first, 1711845000L);
    EXPECT_EQ(march[1].first - march[0].first, 3600L);
    // 01:30 CEST is 23:30 UTC the day before, 03:30 CET is 02:30 UTC.
    EXPECT_EQ(october[0].first, 1729985400L);
    EXPECT_EQ(october[1].first - october[0].first, 3L * 3600L);
}

// Lines that are no text (a NUL byte, a field far longer than any line)
// are passed over; the lines around them are stored.
TEST_F(GenImportFile, BinaryAndHugeLinesArePassedOver)
{
    const long t0 = Local(2024, 5, 2, 10, 0, 0);
    Configure({kDateTime, kTempF, kPsi});
    std::string file = "05/02/2024 10:00:00,1,1\n";
    file += std::string("05/02/2024 10:05:00,2") + '\0' + ",2\n";
    file += "05/02/2024 10:10:00," + std::string(1 << 20, '7') + ",3\n";
    file += "05/02/2024 10:15:00,4,4\n";
    ASSERT_TRUE(Import(file)) << shell.diag.substr(0, 2000);
    EXPECT_EQ(Records(0, 2024, 5), (ImportedValues{{t0, 1}, {t0 + 900, 4}}));
    EXPECT_EQ(Records(1, 2024, 5), (ImportedValues{{t0, 1}, {t0 + 900, 4}}));
}

// The two settings of the import: an empty field is no data or a reason
// to pass the line over, and the offset in hours moves every time.
TEST_F(GenImportFile, EmptyFieldAndTimeOffsetSettings)
{
    const long t0 = Local(2024, 5, 2, 10, 0, 0);
    const struct {
        BOOL acceptEmpty;
        float offsetHr;
        ImportedValues first;
        ImportedValues second;
    } cases[] = {
        {FALSE, 0.0f, {{t0 + 900, 3}}, {{t0 + 900, 4}}},
        {TRUE, 0.0f, {{t0, -9999999}, {t0 + 900, 3}}, {{t0, 2}, {t0 + 900, 4}}},
        {FALSE, -1.5f, {{t0 + 900 - 5400, 3}}, {{t0 + 900 - 5400, 4}}},
    };
    Configure({kDateTime, kTempF, kPsi});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.acceptEmpty) + " " + std::to_string(c.offsetHr));
        std::filesystem::remove_all(project.Folder() + "Site.Data");
        GetAppProfile().m_bAcceptEmptyFieldImport = c.acceptEmpty;
        GetAppProfile().m_fImportTimezoneOffsetHr = c.offsetHr;
        ASSERT_TRUE(Import("05/02/2024 10:00:00,,2\n05/02/2024 10:15:00,3,4\n")) << shell.diag;
        EXPECT_EQ(Records(0, 2024, 5), c.first);
        EXPECT_EQ(Records(1, 2024, 5), c.second);
    }
}

// A column's filter removes the whole record when it fires.
TEST_F(GenImportFile, FiltersRemoveWholeRecords)
{
    const long t0 = Local(2024, 5, 2, 10, 0, 0);
    const std::string file = "05/02/2024 10:00:00,1,10\n05/02/2024 10:15:00,2,20\n05/02/2024 10:30:00,3,30\n";
    const struct {
        const char* name;
        int flags;
        double limit;
        ImportedValues kept;
    } cases[] = {
        {"equal", 1, 20, {{t0, 10}, {t0 + 1800, 30}}},
        {"not equal", 2, 20, {{t0 + 900, 20}}},
        {"below", 4, 20, {{t0 + 900, 20}, {t0 + 1800, 30}}},
        {"above", 8, 20, {{t0, 10}, {t0 + 900, 20}}},
        {"none", 0, 20, {{t0, 10}, {t0 + 900, 20}, {t0 + 1800, 30}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(project.Folder() + "Site.Data");
        Configure(std::vector<Column>{{kDateTime}, {kTempF}, {kPsi, c.flags, c.limit}});
        Import(file);
        EXPECT_EQ(Records(1, 2024, 5), c.kept) << shell.diag;
    }
}

// A second import of the same file stores nothing, counts every value a
// duplicate and still succeeds; an empty file fails with error 20.
TEST_F(GenImportFile, ReimportStoresNothingTwiceAndAnEmptyFileFails)
{
    Configure({kDateTime, kTempF, kPsi});
    const std::string file = "05/02/2024 10:00:00,1,2\n05/02/2024 10:15:00,3,4\n";
    ASSERT_TRUE(Import(file));
    EXPECT_TRUE(shell.DiagHas("Num data parsed=4; num rec successfully read=2; num duplicated data=0.")) << shell.diag;
    ASSERT_TRUE(Import(file));
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_OK);
    EXPECT_TRUE(shell.DiagHas("Num data parsed=0; num rec successfully read=2; num duplicated data=4.")) << shell.diag;
    EXPECT_EQ(Records(0, 2024, 5).size(), 2u);
    EXPECT_EQ(database.executed.size(), 2u);

    EXPECT_FALSE(Import(""));
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_NO_RECORD);
}

// A record with one new value and one already stored: the new value is
// stored, and the database and the replication file get it, and only it.
TEST_F(GenImportFile, PartlyNewRecordReachesDatabaseAndReplication)
{
    GetAppProfile().m_bDataReplicationEnable = TRUE;
    const long t0 = Local(2024, 5, 2, 10, 0, 0);
    WriteParmMonthFile(project.Path(), src, 0, {Sample(t0, 1.0)});
    Configure({kDateTime, kTempF, kPsi});

    ASSERT_TRUE(Import("05/02/2024 10:00:00,9,2.5\n")) << shell.diag;
    EXPECT_EQ(Records(0, 2024, 5), (ImportedValues{{t0, 1.0}}));
    EXPECT_EQ(Records(1, 2024, 5), (ImportedValues{{t0, 2.5}}));
    EXPECT_TRUE(shell.DiagHas("num duplicated data=1.")) << shell.diag;

    ASSERT_EQ(database.executed.size(), 1u) << shell.diag;
    EXPECT_NE(database.executed[0].find("P1"), std::string::npos) << database.executed[0];
    EXPECT_EQ(database.executed[0].find("P0"), std::string::npos) << database.executed[0];

    // One line: the time, an empty cell for the value stored before, the
    // new value under its own column.
    const std::string replica = ReadWholeFile(project.Folder() + "Site.CSVData/Lake_Varn_pier_station.csv");
    const auto firstComma = replica.find(',');
    ASSERT_NE(firstComma, std::string::npos) << replica;
    EXPECT_EQ(replica.substr(firstComma, 4), ",,2.") << replica;
    EXPECT_EQ(std::count(replica.begin(), replica.end(), '\n'), 1) << replica;
}

// File formats without a reader of their own, and a file that will not
// open: failures the caller sees, with the reason.
TEST_F(GenImportFile, UnreadableFilesFailWithTheirReason)
{
    Configure({kDateTime, kTempF, kPsi}, 7);
    EXPECT_FALSE(Import("anything"));
    EXPECT_NE(parmSrc.GetLastError(), PARMSRC_OK);
    EXPECT_TRUE(shell.DiagHas("RDI PD0 files cannot be imported")) << shell.diag;

    Configure({kDateTime, kTempF, kPsi});
    CImportDevContext context;
    MakeContext(context, project.Folder() + "missing.csv");
    EXPECT_FALSE(parmSrc.importDevData(&context));
    EXPECT_EQ(parmSrc.GetLastError(), PARMSRC_IMPORT_OPEN);

    // Another file type, and a source that was never configured.
    MakeContext(context, WriteImportFile("05/02/2024 10:00:00,1,2\n"));
    context.m_nFileType = 3;
    shell.diag.clear();
    EXPECT_FALSE(parmSrc.importDevData(&context));
    EXPECT_TRUE(shell.DiagHas("importDevData(): Unsupported file format.")) << shell.diag;
    CGenImportParmSrc unconfigured;
    unconfigured.addParmToExistingDataSrc(kTempF, -1);
    context.m_nFileType = CImportDevContext::kFileTypeCSV;
    EXPECT_FALSE(unconfigured.importDevData(&context));
    EXPECT_TRUE(shell.DiagHas("importDevData(): Invalid import configuration.")) << shell.diag;
}

} // namespace

namespace {

using namespace genimporttest;

// A current-meter file through the same store: every record's values as
// the instrument wrote them, at the record's time; a second import stores
// nothing.
TEST_F(GenImportFile, CurrentMeterFileStoresItsRecordsAsRead)
{
    std::vector<Column> columns(17, Column{kTempF});
    Configure(columns, CGenImportParmSrc::kFormatAquadopp);
    parmSrc.GetConfig().m_nCells = 1;
    CImportDevContext context;
    MakeContext(context, QUORIX_SOURCE_DIR "/tests/fixtures/instrument/aquadopp_velocity.bin");
    ASSERT_TRUE(parmSrc.importDevData(&context)) << shell.diag;
    const ImportedValues pressure = Records(3, 2010, 1);
    ASSERT_GE(pressure.size(), 2u) << shell.diag;
    EXPECT_EQ(pressure[0].first, Local(2010, 1, 15, 14, 30, 0));
    EXPECT_DOUBLE_EQ(pressure[0].second, 1500.0);
    EXPECT_EQ(pressure[1].first, Local(2010, 1, 15, 14, 40, 0));

    shell.diag.clear();
    ASSERT_TRUE(parmSrc.importDevData(&context));
    EXPECT_TRUE(shell.DiagHas("Num data parsed=0;")) << shell.diag;
    EXPECT_EQ(Records(3, 2010, 1).size(), pressure.size());
}

} // namespace
