// The delimited-text import reader: working out a file's date and time
// layout, the CSV value lines, and the lines of a generic import definition.

#include "CoreTempDir.h"
#include "CoreTestShell.h"
#include "ImportFileTestSupport.h"

#include "core/CCSVFile.h"
#include "core/CTimeStampData.h"
#include "core/ImportDefinition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Layout = CCSVDateTimeLayout;

// Answers the layout question as a user would and remembers what it was
// shown.
class CScriptedLayoutPrompt : public CCSVLayoutPrompt {
public:
    CScriptedLayoutPrompt() { SetCSVLayoutPrompt(this); }
    ~CScriptedLayoutPrompt() override { SetCSVLayoutPrompt(nullptr); }

    BOOL AskLayout(Layout& layout) override
    {
        ++calls;
        shown = layout;
        if (!answerOk)
            return FALSE;
        layout = answer;
        return TRUE;
    }

    int calls = 0;
    Layout shown;
    Layout answer;
    bool answerOk = true;
};

bool SameLayout(const Layout& a, const Layout& b)
{
    return a.nDate == b.nDate && a.nTime == b.nTime && a.nHour == b.nHour && a.nSeparate == b.nSeparate;
}

std::string G(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Describe(const Layout& l)
{
    return "{" + std::to_string(l.nDate) + "," + std::to_string(l.nTime) + "," + std::to_string(l.nHour) + "," +
           std::to_string(l.nSeparate) + "}";
}

struct Sample {
    long long time;
    double value;
    bool valid;
};

Sample SampleOf(const CTimeStampDataArray& values, int i)
{
    const CTimeStampData* s = values.GetAt(i);
    return {static_cast<long long>(s->GetTime().GetTime()), s->GetValue(), s->IsInvalid() == 0};
}

void ExpectSample(const CTimeStampDataArray& values, int i, long long time, double value, bool valid)
{
    const Sample s = SampleOf(values, i);
    EXPECT_EQ(s.time, time) << "value " << i;
    EXPECT_DOUBLE_EQ(s.value, value) << "value " << i;
    EXPECT_EQ(s.valid, valid) << "value " << i;
}

class CSVFileTest : public ::testing::Test {
protected:
    CScopedTimeZone zone{"UTC"};
    CCoreTestShell shell;
    CCoreTempDir dir;
};

TEST_F(CSVFileTest, WorksOutTheDateAndTimeLayoutFromTheFirstLines)
{
    struct Case {
        const char* text;
        Layout expected;
    };
    const Case cases[] = {
        // Header words decide, and the header line is not a reading.
        {"m/d/y h:m:s,Temp,DO\r\n01/02/2010 14:30:00,12.5,8.1\r\n", {1, 2, 2, 0}},
        {"dd/mm/yy hh:mm,Level\r\n", {2, 3, 2, 0}},
        // A day above 12 tells the order; an AM/PM marker the hour format.
        {"01/15/2010,2:30:00 PM,12.5\r\n", {1, 2, 1, 1}},
        {"15/01/2010 10:00,5\r\n", {2, 3, 2, 0}},
        {"2010/01/15 10:00:00,5\r\n", {3, 2, 2, 0}},
        // Lines that tell nothing are passed over.
        {"Logger 12\r\n01/02/2010 10:00:00,4\r\n01/20/2010 10:00:00 am,5\r\n", {1, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        CScriptedLayoutPrompt prompt;
        const std::string path = dir / "layout.csv";
        CCoreTempDir::WriteFile(path, c.text);
        CCSVFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead)) << c.text;
        EXPECT_TRUE(file.ChooseDateTimeLayout()) << c.text;
        EXPECT_TRUE(SameLayout(file.GetLayout(), c.expected))
            << c.text << " gave " << Describe(file.GetLayout());
        EXPECT_EQ(prompt.calls, 0) << c.text;
        EXPECT_EQ(file.GetPosition(), 0u) << c.text;
    }
}

TEST_F(CSVFileTest, AsksTheUserWhenTheFileLeavesTheLayoutOpen)
{
    struct Case {
        const char* text;
        Layout shown;
    };
    const Case cases[] = {
        {"01/02/2010 10:00:00,5\r\n01/02/2010 11:00:00,6\r\n", {0, 2, 2, 0}},
        // A two-digit year below 32 could be a day.
        {"01/15/05 10:00:00,5\r\n", {0, 2, 2, 0}},
        {"01/15/2010,5\r\n", {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "open.csv";
        CCoreTempDir::WriteFile(path, c.text);
        CCSVFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));

        CScriptedLayoutPrompt prompt;
        prompt.answer = {2, 2, 2, 0};
        EXPECT_TRUE(file.ChooseDateTimeLayout()) << c.text;
        EXPECT_EQ(prompt.calls, 1) << c.text;
        EXPECT_TRUE(SameLayout(prompt.shown, c.shown)) << c.text << " showed " << Describe(prompt.shown);
        EXPECT_TRUE(SameLayout(file.GetLayout(), prompt.answer)) << c.text;

        prompt.answerOk = false;
        EXPECT_FALSE(file.ChooseDateTimeLayout()) << c.text;
        EXPECT_EQ(file.GetPosition(), 0u);
    }

    // With nobody to ask, the layout stays unknown and the import stops.
    const std::string path = dir / "open.csv";
    CCoreTempDir::WriteFile(path, "01/02/2010 10:00:00,5\r\n");
    CCSVFile file(path.c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    EXPECT_FALSE(file.ChooseDateTimeLayout());
    EXPECT_NE(shell.diag.find("Unknown date and time format"), std::string::npos);
}

TEST_F(CSVFileTest, ReadsEveryGoodLineAndPassesOverBadOnesWithAReason)
{
    CCSVFile file(FixturePath("import/csv_mdy_header.csv").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    ASSERT_TRUE(file.ChooseDateTimeLayout());
    ASSERT_TRUE(SameLayout(file.GetLayout(), {1, 2, 2, 0}));

    CTimeStampDataArray values;
    values.Allocate(2);
    constexpr double kMissing = CCSVFile::kMissingValue;

    ASSERT_TRUE(file.ReadNextValues(values));
    ExpectSample(values, 0, UtcSeconds(2010, 1, 15, 14, 30), 12.5, true);
    ExpectSample(values, 1, UtcSeconds(2010, 1, 15, 14, 30), 8.1, true);

    // A line short of values and a line whose year the sample time cannot
    // hold are refused with their reason; reading goes on with the next.
    shell.diag.clear();
    ASSERT_TRUE(file.ReadNextValues(values));
    EXPECT_NE(shell.diag.find("Expect 2 data; found 1.  Bad record."), std::string::npos) << shell.diag;
    EXPECT_NE(shell.diag.find("Bad time/date: 1/15/1969 15:30:0"), std::string::npos) << shell.diag;
    ExpectSample(values, 0, UtcSeconds(2010, 1, 15, 16), kMissing, false);
    ExpectSample(values, 1, UtcSeconds(2010, 1, 15, 16), kMissing, false);

    ASSERT_TRUE(file.ReadNextValues(values));
    ExpectSample(values, 0, UtcSeconds(2010, 1, 15, 16, 30), kMissing, false);
    ExpectSample(values, 1, UtcSeconds(2010, 1, 15, 16, 30), 7.5, true);

    // Past 2038 the 32-bit sample time overflows: refused, not wrapped. A
    // field that is not a number is no reading of 0: its line is refused
    // too, and the file ends.
    shell.diag.clear();
    EXPECT_FALSE(file.ReadNextValues(values));
    EXPECT_NE(shell.diag.find("Bad time/date: 1/15/2040 17:0:0"), std::string::npos) << shell.diag;
    EXPECT_NE(shell.diag.find("Value 1 is not a number.  Bad record."), std::string::npos) << shell.diag;

    // Nothing is shown while diagnostic logging is off.
    shell.logDiagnosticData = FALSE;
    shell.diag.clear();
    EXPECT_FALSE(file.ParseValueLine(values, "01/15/1969 15:30:00,1,2"));
    EXPECT_TRUE(shell.diag.empty());
}

TEST_F(CSVFileTest, SeparateTimeFieldsFollowTheTwelveHourClock)
{
    CCSVFile file(FixturePath("import/csv_ampm_separate.csv").c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    ASSERT_TRUE(file.ChooseDateTimeLayout());
    ASSERT_TRUE(SameLayout(file.GetLayout(), {1, 2, 1, 1})) << Describe(file.GetLayout());

    CTimeStampDataArray values;
    values.Allocate(1);
    std::vector<long long> times;
    while (file.ReadNextValues(values))
        times.push_back(SampleOf(values, 0).time);
    // 3:00:00 without a marker is refused under the twelve-hour clock.
    EXPECT_EQ(times, (std::vector<long long>{UtcSeconds(2010, 1, 15, 14, 30), UtcSeconds(2010, 1, 15, 0, 5),
                                             UtcSeconds(2010, 1, 15, 12, 30)}));
}

TEST_F(CSVFileTest, ValueLinesFollowTheChosenLayout)
{
    struct Case {
        Layout layout;
        const char* line;
        long long time; // -1: refused
    };
    const Case cases[] = {
        {{2, 3, 2, 0}, "15/01/2010 14:30,1", UtcSeconds(2010, 1, 15, 14, 30)},
        {{3, 4, 2, 0}, "2010/01/15 14,1", UtcSeconds(2010, 1, 15, 14)},
        {{1, 1, 2, 1}, "01/15/2010,1", UtcSeconds(2010, 1, 15)},
        {{1, 1, 2, 0}, "01/15/2010 10:00,1", -1},
        {{1, 2, 2, 0}, "01/15/05 10:00:00,1", UtcSeconds(2005, 1, 15, 10)},
        {{1, 2, 2, 0}, "01/15/2010 10:00:00 PM,1", -1},
        {{1, 2, 1, 0}, "01/15/2010 12:00:00 AM,1", UtcSeconds(2010, 1, 15)},
        {{1, 2, 0, 0}, "01/15/2010 10:00:00 PM,1", UtcSeconds(2010, 1, 15, 10)},
        {{0, 2, 2, 0}, "01/15/2010 10:00:00,1", -1},
        {{1, 2, 2, 1}, "01/15/2010", -1},
        // Year 99 is 1999.
        {{1, 2, 2, 0}, "12/31/99 23:00:00,1", UtcSeconds(1999, 12, 31, 23)},
        // A date or time that does not exist is refused, not carried over
        // to another day; 24:00:00 is the end of the day.
        {{1, 2, 2, 0}, "02/30/2010 10:00:00,1", -1},
        {{1, 2, 2, 0}, "02/29/2012 10:00:00,1", UtcSeconds(2012, 2, 29, 10)},
        {{1, 2, 2, 0}, "02/29/2010 10:00:00,1", -1},
        {{1, 2, 2, 0}, "13/01/2010 10:00:00,1", -1},
        {{1, 2, 2, 0}, "00/01/2010 10:00:00,1", -1},
        {{1, 2, 2, 0}, "01/15/2010 25:00:00,1", -1},
        {{1, 2, 2, 0}, "01/15/2010 10:60:00,1", -1},
        {{1, 2, 2, 0}, "01/15/2010 10:00:60,1", -1},
        {{1, 2, 2, 0}, "01/15/2010 24:00:00,1", UtcSeconds(2010, 1, 16)},
        {{1, 2, 2, 0}, "01/15/2010 24:00:01,1", -1},
        {{1, 2, 1, 0}, "01/15/2010 13:00:00 PM,1", UtcSeconds(2010, 1, 15, 13)},
        {{1, 2, 1, 0}, "01/15/2010 25:00:00 PM,1", -1},
        {{2, 3, 2, 1}, "31/04/2010,10:00,1", -1},
    };
    for (const Case& c : cases) {
        CCSVFile file;
        file.SetLayout(c.layout);
        CTimeStampDataArray values;
        values.Allocate(1);
        const BOOL accepted = file.ParseValueLine(values, c.line);
        EXPECT_EQ(accepted != FALSE, c.time != -1) << c.line;
        if (accepted) {
            EXPECT_EQ(SampleOf(values, 0).time, c.time) << c.line;
        }
    }

    // Empty, "NaN", "nul" and "null" fields are missing values; a value
    // field too few is a bad record.
    CCSVFile file;
    file.SetLayout({1, 2, 2, 0});
    CTimeStampDataArray values;
    values.Allocate(3);
    ASSERT_TRUE(file.ParseValueLine(values, "01/15/2010 10:00:00,1,,NaN"));
    ExpectSample(values, 0, UtcSeconds(2010, 1, 15, 10), 1.0, true);
    ExpectSample(values, 1, UtcSeconds(2010, 1, 15, 10), CCSVFile::kMissingValue, false);
    ExpectSample(values, 2, UtcSeconds(2010, 1, 15, 10), CCSVFile::kMissingValue, false);
    ASSERT_TRUE(file.ParseValueLine(values, "01/15/2010 10:00:00,null,2,3,4"));
    EXPECT_FALSE(SampleOf(values, 0).valid);
    EXPECT_DOUBLE_EQ(SampleOf(values, 2).value, 3.0);
    shell.diag.clear();
    EXPECT_FALSE(file.ParseValueLine(values, "01/15/2010 10:00:00,1,2"));
    EXPECT_EQ(shell.diag, "Expect 3 data; found 2.  Bad record.\r\n");
}

// A value is a whole decimal number: anything else would be stored as a
// reading of 0, or of part of the number, that the file never held.
TEST_F(CSVFileTest, ValueFieldsThatAreNotNumbersRefuseTheirLine)
{
    struct Case {
        const char* field;
        double value; // NaN: refused
    };
    const double kRefused = std::nan("");
    const std::string tooLong(200, '9');
    const Case cases[] = {
        {"12.5", 12.5},
        {"-3", -3.0},
        {"+4e2", 400.0},
        {"1.5E-1", 0.15},
        {" 7 ", 7.0},
        {"\"8.25\"", 8.25},
        {"abc", kRefused},
        {"12abc", kRefused},
        {"1.5e", kRefused},
        {"-", kRefused},
        {"inf", kRefused},
        {"nan", kRefused},
        {"1e999", kRefused},
        {tooLong.c_str(), kRefused},
        {"\x01\x7f\xff", kRefused},
    };
    CCSVFile file;
    file.SetLayout({1, 2, 2, 0});
    for (const Case& c : cases) {
        CTimeStampDataArray values;
        values.Allocate(2);
        shell.diag.clear();
        const std::string line = std::string("01/15/2010 10:00:00,1,") + c.field;
        const BOOL accepted = file.ParseValueLine(values, line.c_str());
        if (std::isnan(c.value)) {
            EXPECT_FALSE(accepted) << c.field;
            EXPECT_EQ(shell.diag, "Value 2 is not a number.  Bad record.\r\n") << c.field;
        } else {
            ASSERT_TRUE(accepted) << c.field << ": " << shell.diag;
            ExpectSample(values, 1, UtcSeconds(2010, 1, 15, 10), c.value, true);
        }
    }
}

// A physical line longer than the line buffer, or one holding a NUL byte,
// is dropped whole: read in pieces or up to the NUL it would give a record
// with a value cut short, or a record out of its tail.
TEST_F(CSVFileTest, LinesTooLongForTheBufferOrHoldingNulBytesAreDroppedWhole)
{
    const int kLimit = CBaseFile::LineBufferSize - 1;
    // Blanks push the second value across the buffer's end.
    std::string cutValue = "01/15/2010 10:00:00,1.5,";
    cutValue += std::string(static_cast<size_t>(kLimit) - cutValue.size() - 3, ' ') + "2.345678";
    // A tail past the buffer's end that looks like a record of its own.
    std::string cutTail = "01/15/2010 10:30:00,1,2";
    cutTail += std::string(static_cast<size_t>(kLimit) - cutTail.size(), ' ') + "01/15/2010 11:00:00,9,9";
    // A line that fills the buffer exactly has ended and is read.
    std::string exact = "01/15/2010 12:00:00,3,";
    exact += std::string(static_cast<size_t>(kLimit) - exact.size() - 1, ' ') + "4";
    ASSERT_EQ(exact.size(), static_cast<size_t>(kLimit));
    const std::string nul = std::string("01/15/2010 13:00:00,5,6") + '\0' + "7";
    const std::string text = "m/d/y h:m:s,A,B\r\n" + cutValue + "\r\n" + cutTail + "\n" + nul + "\r\n" + exact +
                             "\r\n" + "01/15/2010 14:00:00,8,9\r\n";
    const std::string path = dir / "long.csv";
    CCoreTempDir::WriteFile(path, text);

    CCSVFile file(path.c_str());
    ASSERT_TRUE(file.OpenFile(CBaseFile::OpenRead));
    ASSERT_TRUE(file.ChooseDateTimeLayout());
    CTimeStampDataArray values;
    values.Allocate(2);
    std::vector<std::string> records;
    while (file.ReadNextValues(values))
        records.push_back(std::to_string(SampleOf(values, 0).time) + ":" + G(SampleOf(values, 0).value) + "," +
                          G(SampleOf(values, 1).value));
    EXPECT_EQ(records, (std::vector<std::string>{std::to_string(UtcSeconds(2010, 1, 15, 12)) + ":3,4",
                                                 std::to_string(UtcSeconds(2010, 1, 15, 14)) + ":8,9"}));
    EXPECT_NE(shell.diag.find("Line 2 longer than 2047 characters.  Bad record."), std::string::npos) << shell.diag;
    EXPECT_NE(shell.diag.find("Line 3 longer than 2047 characters.  Bad record."), std::string::npos) << shell.diag;
    EXPECT_NE(shell.diag.find("Line 4 is not text.  Bad record."), std::string::npos) << shell.diag;
}

// ---------------------------------------------------------------------------
// Generic import definitions

CImportColumn* Column(int slot)
{
    return new CImportColumn(slot, 0);
}

class GenericImportTest : public CSVFileTest {
protected:
    // Columns by slot, in field order.
    void Define(int fileFormat, int dateFormat, int timeFormat, int hourFormat, std::initializer_list<int> slots)
    {
        format.m_nFileFormat = fileFormat;
        format.m_nDateFormat = dateFormat;
        format.m_nTimeFormat = timeFormat;
        format.m_nHourFormat = hourFormat;
        format.m_columns.DeleteAll();
        int nValues = 0;
        for (int slot : slots) {
            format.m_columns.Add(Column(slot));
            nValues += slot >= 0 ? 1 : 0;
        }
        values.Allocate(nValues);
        context.pFormat = &format;
        context.pValues = &values;
    }

    // Every record of a file: its time and its values' texts.
    std::vector<std::string> ReadAll(const char* fixture)
    {
        CCSVFile file(FixturePath(fixture).c_str());
        EXPECT_TRUE(file.OpenFile(CBaseFile::OpenRead)) << fixture;
        std::vector<std::string> records;
        while (file.ReadNextRecord(context)) {
            std::string record = std::to_string(context.recordTime.GetTime());
            for (int i = 0; i < values.GetSize(); ++i) {
                const Sample s = SampleOf(values, i);
                EXPECT_EQ(s.time, context.recordTime.GetTime());
                record += s.valid ? "," + G(s.value) : std::string(",-");
            }
            records.push_back(record);
        }
        return records;
    }

    static std::string At(long long time, const char* values) { return std::to_string(time) + values; }

    CImportFormat format;
    CTimeStampDataArray values;
    CImportRecordContext context;
};

TEST_F(GenericImportTest, AppliesDatesFiltersAndTheEmptyFieldSetting)
{
    Define(1, CImportFormat::DateDMY, CImportFormat::TimeHMS, CImportFormat::Hour24,
           {CImportColumn::SlotIgnored, CImportColumn::SlotDate, CImportColumn::SlotTime, 0, 1});
    // Negative flows are removed.
    format.m_columns.GetAt(3)->SetFilterBit(CImportColumn::FilterLessThan, TRUE);
    format.m_columns.GetAt(3)->SetLimit(CImportColumn::LimitLessThan, 0.0);

    struct Case {
        BOOL acceptEmpty;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {FALSE, {At(UtcSeconds(2010, 1, 15, 10), ",1.5,0.25"), At(UtcSeconds(2010, 1, 16, 13), ",-,0.45")}},
        {TRUE,
         {At(UtcSeconds(2010, 1, 15, 10), ",1.5,0.25"), At(UtcSeconds(2010, 1, 15, 12), ",-,0.35"),
          At(UtcSeconds(2010, 1, 16, 13), ",-,0.45")}},
    };
    for (const Case& c : cases) {
        context.bAcceptEmptyField = c.acceptEmpty;
        shell.diag.clear();
        EXPECT_EQ(ReadAll("import/generic_dmy.csv"), c.records) << "accept empty " << c.acceptEmpty;
        // 2069 passes the date check but no sample time holds it.
        EXPECT_EQ(shell.diag, "Bad time/date: 12/31/2069 12:0:0\r\n"
                              "BAD year 2070.  Record rejected.\r\n"
                              "BAD month 13.  Record rejected.\r\n");
    }
}

TEST_F(GenericImportTest, MovesTimesByTheImportTimeZoneOffset)
{
    Define(1, CImportFormat::DateDMY, CImportFormat::TimeHMS, CImportFormat::Hour24,
           {CImportColumn::SlotIgnored, CImportColumn::SlotDate, CImportColumn::SlotTime, 0, 1});
    struct Case {
        double offsetHr;
        long long time;
    };
    const Case cases[] = {
        {0.0, UtcSeconds(2010, 1, 15, 10)},
        {-5.0, UtcSeconds(2010, 1, 15, 5)},
        {-5.5, UtcSeconds(2010, 1, 15, 4, 30)},
        {9.75, UtcSeconds(2010, 1, 15, 19, 45)},
    };
    for (const Case& c : cases) {
        context.dTimezoneOffsetHr = c.offsetHr;
        CCSVFile file;
        ASSERT_TRUE(file.ParseRecordLine(context, "A1,15/01/2010,10:00:00,1.5,0.25"));
        EXPECT_EQ(context.recordTime.GetTime(), c.time) << c.offsetHr;
        EXPECT_EQ(SampleOf(values, 1).time, c.time) << c.offsetHr;
    }
}

TEST_F(GenericImportTest, DayOfYearFormCountsDaysFromTheEndOf1899)
{
    Define(CImportFormat::FormatDayOfYear, 0, 0, 1,
           {CImportColumn::SlotIgnored, CImportColumn::SlotYear, CImportColumn::SlotDayOfYear,
            CImportColumn::SlotHourMinute, CImportColumn::SlotSeconds, 0});
    // The offset setting does not apply to this form.
    context.dTimezoneOffsetHr = -5.0;
    EXPECT_EQ(ReadAll("import/generic_day_of_year.dat"),
              (std::vector<std::string>{
                  At(UtcSeconds(2000, 1, 1, 12, 30, 15), ",12.6"),
                  At(UtcSeconds(2004, 2, 29), ",12.5"),
                  // 23:59:59.6 rounds to the next day.
                  At(UtcSeconds(2002, 1, 1), ",12.4"),
              }));

    // A time field read after the hhmm field wins; without a year or a day
    // number there is no record.
    Define(CImportFormat::FormatDayOfYear, 0, CImportFormat::TimeHMS, CImportFormat::Hour24,
           {CImportColumn::SlotYear, CImportColumn::SlotDayOfYear, CImportColumn::SlotHourMinute,
            CImportColumn::SlotTime});
    CCSVFile file;
    ASSERT_TRUE(file.ParseRecordLine(context, "2010,15,0800,14:30:05"));
    EXPECT_EQ(context.recordTime.GetTime(), UtcSeconds(2010, 1, 15, 14, 30, 5));
    Define(CImportFormat::FormatDayOfYear, 0, 0, 1, {CImportColumn::SlotYear, CImportColumn::SlotHourMinute});
    EXPECT_FALSE(file.ParseRecordLine(context, "2010,0800"));
}

TEST_F(GenericImportTest, TabDelimitedLinesKeepEmptyColumnsInPlace)
{
    Define(CImportFormat::FormatTabText, CImportFormat::DateMDY, CImportFormat::TimeHMS, CImportFormat::Hour24,
           {CImportColumn::SlotDate, CImportColumn::SlotTime, 0, 1, 2});
    context.bAcceptEmptyField = TRUE;
    EXPECT_EQ(ReadAll("import/generic_tabs.txt"),
              (std::vector<std::string>{At(UtcSeconds(2010, 1, 15, 10), ",1.5,-,3.5"),
                                        At(UtcSeconds(2010, 1, 15, 11), ",-,2.25,4")}));
}

TEST_F(GenericImportTest, MonthNameDatesAndDatesWithoutTimes)
{
    Define(1, CImportFormat::DateMonthName, CImportFormat::TimeHM, CImportFormat::Hour24,
           {CImportColumn::SlotDate, CImportColumn::SlotTime, 0});
    EXPECT_EQ(ReadAll("import/generic_month_name.csv"),
              (std::vector<std::string>{At(UtcSeconds(2011, 2, 3, 10), ",4.5"), At(UtcSeconds(2011, 3, 4, 12), ",6.5")}));

    // A date alone is midnight, whatever an hhmm field says; a time alone
    // is no record.
    Define(1, CImportFormat::DateMDY, 0, 1, {CImportColumn::SlotDate, CImportColumn::SlotHourMinute, 0});
    CCSVFile file;
    ASSERT_TRUE(file.ParseRecordLine(context, "01/15/2010,1230,7"));
    EXPECT_EQ(context.recordTime.GetTime(), UtcSeconds(2010, 1, 15));
    Define(1, 0, CImportFormat::TimeHMS, 1, {CImportColumn::SlotTime, 0});
    EXPECT_FALSE(file.ParseRecordLine(context, "10:00:00,7"));
    EXPECT_EQ(context.recordTime.GetTime(), 0);
}

TEST_F(GenericImportTest, RefusesLinesThatDoNotFitTheColumns)
{
    struct Case {
        std::initializer_list<int> slots;
        const char* line;
        bool accepted;
    };
    const Case cases[] = {
        {{-4, 0}, "01/15/2010 10:00:00,1", true},
        {{-4, 0}, "01/15/2010,1", false},      // date and time without the blank
        {{-2, -3, 0}, "01/15/2010,10:00:00", false}, // a column without a field
        {{-2, -3, 5}, "01/15/2010,10:00:00,1", false}, // a slot the value array lacks
        {{-2, -3, -9}, "01/15/2010,10:00:00,1", false}, // an unknown slot
        {{-2, -3, -5}, "01/15/2010,10:00:00,2039", false},
        {{-2, -3, -5}, "01/15/2010,10:00:00,2038", true},
        {{-2, -3, -7}, "01/15/2010,10:00:00,60", false},
        {{-2, -3, -6}, "01/15/2010,10:00:00,1260", false},
    };
    for (const Case& c : cases) {
        Define(1, CImportFormat::DateMDY, CImportFormat::TimeHMS, CImportFormat::Hour24, c.slots);
        CCSVFile file;
        EXPECT_EQ(file.ParseRecordLine(context, c.line) != FALSE, c.accepted) << c.line;
    }
}

TEST_F(GenericImportTest, FilterConditionsRemoveTheirRecords)
{
    struct Case {
        int bit;
        double low;
        double high;
        std::vector<double> kept;
    };
    const std::vector<double> all = {-1.0, 0.0, 2.5, 7.0};
    const Case cases[] = {
        {CImportColumn::FilterEqual, 2.5, 0, {-1.0, 0.0, 7.0}},
        {CImportColumn::FilterNotEqual, 2.5, 0, {2.5}},
        {CImportColumn::FilterLessThan, 0.0, 0, {0.0, 2.5, 7.0}},
        {CImportColumn::FilterGreaterThan, 2.5, 0, {-1.0, 0.0, 2.5}},
        {CImportColumn::FilterInRange, 0.0, 7.0, {-1.0, 0.0, 7.0}},
    };
    for (const Case& c : cases) {
        Define(1, CImportFormat::DateMDY, CImportFormat::TimeHMS, CImportFormat::Hour24, {-4, 0});
        CImportColumn& column = *format.m_columns.GetAt(1);
        column.SetFilterBit(c.bit, TRUE);
        const int limit = c.bit == CImportColumn::FilterInRange ? CImportColumn::LimitRangeLow : c.bit;
        column.SetLimit(limit, c.low);
        column.SetLimit(CImportColumn::LimitRangeHigh, c.high);
        std::vector<double> kept;
        for (double v : all) {
            CCSVFile file;
            const std::string line = "01/15/2010 10:00:00," + G(v);
            if (file.ParseRecordLine(context, line.c_str()))
                kept.push_back(values.GetAt(0)->GetValue());
        }
        EXPECT_EQ(kept, c.kept) << "filter bit " << c.bit;
    }
}

TEST_F(CSVFileTest, DateFieldsOfAnImportDefinition)
{
    struct Case {
        const char* text;
        int format;
        bool ok;
        int month, day, year;
        const char* message;
    };
    const Case cases[] = {
        {"31/12/2069", CImportFormat::DateDMY, true, 12, 31, 2069, ""},
        {"1/1/2070", CImportFormat::DateDMY, false, 0, 0, 0, "BAD year 2070.  Record rejected.\r\n"},
        {"12-25-69", CImportFormat::DateMDY, true, 12, 25, 2069, ""},
        {"1.2.70", CImportFormat::DateMDY, true, 1, 2, 1970, ""},
        {"2010/13/01", CImportFormat::DateYMD, false, 0, 0, 0, "BAD month 13.  Record rejected.\r\n"},
        {"2010/12/32", CImportFormat::DateYMD, false, 0, 0, 0, "BAD date 32.  Record rejected.\r\n"},
        {"Feb 3, 2011", CImportFormat::DateMonthName, true, 2, 3, 2011, ""},
        {"DEC 31, 99", CImportFormat::DateMonthName, true, 12, 31, 1999, ""},
        {"February 3, 2011", CImportFormat::DateMonthName, false, 0, 0, 0, ""},
        {"Feb", CImportFormat::DateMonthName, false, 0, 0, 0, ""},
        {"15 Jan 2010", CImportFormat::DateDMY, false, 0, 0, 0, ""},
        {"1/2/2010", 4, false, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        shell.diag.clear();
        int month = 0;
        int day = 0;
        int year = 0;
        EXPECT_EQ(CCSVFile::ParseDate(month, day, year, c.text, c.format) != FALSE, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ((std::vector<int>{month, day, year}), (std::vector<int>{c.month, c.day, c.year})) << c.text;
        }
        EXPECT_EQ(shell.diag, c.message) << c.text;
    }
}

TEST_F(CSVFileTest, TimeFieldsOfAnImportDefinition)
{
    struct Case {
        const char* text;
        int timeFormat;
        int hourFormat;
        int seconds; // of the day; -1 refused
    };
    const Case cases[] = {
        {"14:30:15", CImportFormat::TimeHMS, CImportFormat::Hour24, 52215},
        {"2:30 PM", CImportFormat::TimeHM, CImportFormat::HourAmPm, 52200},
        {"12:10 am", CImportFormat::TimeHM, CImportFormat::HourAmPm, 600},
        {"12 PM", CImportFormat::TimeH, CImportFormat::HourAmPm, 43200},
        {"2:30", CImportFormat::TimeHM, CImportFormat::HourAmPm, -1},
        {"2:30 PM", CImportFormat::TimeHM, CImportFormat::Hour24, -1},
        {"2:30", CImportFormat::TimeHMS, CImportFormat::Hour24, -1},
        {"7:05 PM", CImportFormat::TimeHM, 2, 25500},
        {"7", 3, CImportFormat::Hour24, -1},
    };
    for (const Case& c : cases) {
        int h = -1;
        int m = -1;
        int s = -1;
        const BOOL ok = CCSVFile::ParseTime(h, m, s, c.text, c.timeFormat, c.hourFormat);
        EXPECT_EQ(ok != FALSE, c.seconds >= 0) << c.text;
        if (ok) {
            EXPECT_EQ(h * 3600 + m * 60 + s, c.seconds) << c.text;
        }
    }
}

} // namespace
