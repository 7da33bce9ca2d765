// The report's text exports read back as their readers read them: the CSV
// file by Python's csv module with the configured delimiter, the wave
// records' checksums by an exclusive or computed in Python, and the
// wind-direction file by the sigma-theta reader.

#include "core/SigmaTheta.h"
#include "reports/output/CReportFileExport.h"
#include "tests/reports/output/PageTestSupport.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pagetest {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The file as Python's csv module reads it with the delimiter.
Rows ReadCsvInPython(const std::filesystem::path& path, const std::string& delimiter)
{
    const std::string script = "import csv,sys\n"
                               "with open(sys.argv[1], newline='') as f:\n"
                               "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
                               "        sys.stdout.write('\\x1f'.join(row) + '\\x1e')\n";
    const CommandResult result = RunCommand({testpython::Command(), "-c", script, path.string(), delimiter}, 60000);
    EXPECT_TRUE(result.Succeeded()) << result.Describe();
    Rows rows;
    size_t start = 0;
    for (size_t end = result.m_output.find('\x1e'); end != std::string::npos;
         start = end + 1, end = result.m_output.find('\x1e', start)) {
        std::vector<std::string> row;
        const std::string line = result.m_output.substr(start, end - start);
        size_t cellStart = 0;
        for (;;) {
            const size_t cellEnd = line.find('\x1f', cellStart);
            row.push_back(line.substr(cellStart, cellEnd - cellStart));
            if (cellEnd == std::string::npos)
                break;
            cellStart = cellEnd + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

class ReportFileExportTest : public PageTest {
protected:
    ReportFileExportTest()
    {
        // The expected dates are those of UTC.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    std::filesystem::path CsvPath() const { return Work() / "default.csv"; }

    int Write(CReportExportSettings settings = {})
    {
        CReportFileExport exporter(report, settings);
        const int result = exporter.WriteCsvReport(CsvPath().c_str());
        error = exporter.Error().GetString();
        lastReportTime = exporter.LastReportTime();
        return result;
    }

    std::string error;
    int lastReportTime = 0;
};

TEST_F(ReportFileExportTest, TheCsvFileReadsBackWithItsDelimiterInEveryLayout)
{
    struct Case {
        const char* delimiter = ",";
        BOOL separateTime = FALSE;
        BOOL flags = FALSE;
        int mode = 0;
    };
    const Case cases[] = {
        {",", FALSE, FALSE, 0},
        {";", TRUE, FALSE, 0},
        {",", FALSE, TRUE, 0},
        {"\t", TRUE, TRUE, 1},
    };
    MinuteColumn(3, "Logger 1");
    FakeColumn& second = MinuteColumn(3, "Logger 2");
    second.shortName = "Cond";
    second.unit = "uS/cm";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("delimiter '") + c.delimiter + "' separate " + std::to_string(c.separateTime) +
                     " flags " + std::to_string(c.flags) + " mode " + std::to_string(c.mode));
        report.reportMode = c.mode;
        report.flagOutput.SetFlagColumnMode(c.flags ? CReptFlagOutput::kOutputText : CReptFlagOutput::kOutputBlank);
        CReportExportSettings settings;
        settings.strDelimiter = c.delimiter;
        settings.bSeparateTime = c.separateTime;
        settings.strDateFmtLabel = "MM/DD/YYYY";
        ASSERT_EQ(Write(settings), 1) << error;
        const Rows rows = ReadCsvInPython(CsvPath(), c.delimiter);
        const size_t headings = c.mode == 1 ? 4 : 3;
        ASSERT_EQ(rows.size(), headings + 3);
        const size_t lead = c.separateTime ? 2 : 1;
        const size_t perColumn = c.flags ? 2 : 1;
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), lead + 2 * perColumn);
        const auto& devices = rows[0];
        EXPECT_EQ(devices[lead], "Logger 1");
        EXPECT_EQ(devices[lead + perColumn], "Logger 2");
        const auto& parms = rows[headings - 2];
        if (c.separateTime) {
            EXPECT_EQ(parms[0], "Date");
            EXPECT_EQ(parms[1], "Time");
        } else {
            EXPECT_EQ(parms[0], "Date/Time");
        }
        EXPECT_EQ(parms[lead], "WTemp");
        EXPECT_EQ(parms[lead + perColumn], "Cond");
        if (c.flags) {
            EXPECT_EQ(parms[lead + 1], "Flag");
            EXPECT_EQ(parms[lead + 3], "Flag");
        }
        EXPECT_EQ(rows[headings - 1][0], "MM/DD/YYYY");
        EXPECT_EQ(rows[headings - 1][lead + perColumn], "uS/cm");
        const auto& last = rows.back();
        EXPECT_EQ(last[0], c.separateTime ? "04/14/2026" : "04/14/2026 00:02");
        if (c.separateTime) {
            EXPECT_EQ(last[1], "00:02");
        }
        EXPECT_EQ(last[lead], "3.0");
    }
}

TEST_F(ReportFileExportTest, NamesUnitsAndValuesHoldingDelimiterQuotesOrBreaksStayOneField)
{
    FakeColumn& column = MinuteColumn(2, "Dock, \"north\"");
    column.shortName = "Temp;A";
    column.unit = "deg\r\nC";
    report.flagOutput.SetFlagColumnMode(CReptFlagOutput::kOutputText);
    report.flagOutput.SetMode(1, CReptFlagOutput::kOutputText);
    report.flagOutput.SetText(1, "bad, \"really\"");
    column.rows[1] = Sample(kDay + 60, 5.0, CTimeStampData::kNoData);
    for (const char* delimiter : {",", ";"}) {
        SCOPED_TRACE(delimiter);
        CReportExportSettings settings;
        settings.strDelimiter = delimiter;
        ASSERT_EQ(Write(settings), 1) << error;
        const Rows rows = ReadCsvInPython(CsvPath(), delimiter);
        ASSERT_EQ(rows.size(), 5u);
        for (const auto& row : rows)
            EXPECT_EQ(row.size(), 3u);
        EXPECT_EQ(rows[0][1], "Dock, \"north\"");
        EXPECT_EQ(rows[1][1], "Temp;A");
        EXPECT_EQ(rows[2][1], "deg\r\nC");
        EXPECT_EQ(rows[4][1], "bad, \"really\"");
        EXPECT_EQ(rows[4][2], "bad, \"really\"");
    }
}

TEST_F(ReportFileExportTest, ContinuingFromTheLastReportKeepsLaterValuesInTheirColumns)
{
    // Column 0 was exported up to its second sample, column 1 only up to its
    // first: the second row still writes column 1's new value.
    FakeColumn& first = MinuteColumn(3, "Logger 1");
    FakeColumn& second = MinuteColumn(3, "Logger 2");
    first.rows[1] = Sample(kDay, 9.0);
    second.rows[1] = Sample(kDay + 90, 7.0);
    report.flagOutput.SetFlagColumnMode(CReptFlagOutput::kOutputText);
    report.property.SetContinueFromLast(TRUE);
    report.property.SetLastReportTime(static_cast<int>(kDay + 60));
    ASSERT_EQ(Write(), 1) << error;
    const Rows rows = ReadCsvInPython(CsvPath(), ",");
    ASSERT_EQ(rows.size(), 5u);
    // Row 1: column 0 is old and stays empty; column 1's value under its heading.
    EXPECT_EQ(rows[3], (std::vector<std::string>{"04/14/2026 00:01", "", "", "7.0", ""}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{"04/14/2026 00:02", "3.0", "", "3.0", ""}));
    EXPECT_EQ(lastReportTime, kDay + 120);
    // The writer leaves the report's time to its caller.
    EXPECT_EQ(report.property.GetLastReportTime(), kDay + 60);

    // A second export from where the first ended writes the headings only.
    report.property.SetLastReportTime(lastReportTime);
    ASSERT_EQ(Write(), 1) << error;
    EXPECT_EQ(ReadCsvInPython(CsvPath(), ",").size(), 3u);
    EXPECT_TRUE(shell.DiagHas("Previous rept last data timestamp: ")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Current rept last data timestamp: ")) << shell.diag;
}

// A hand-made export must not hide rows from the next scheduled one: only
// automatic output moves the report's last report time on, for both files.
TEST_F(ReportFileExportTest, OnlyAutomaticOutputMovesTheLastReportTimeOn)
{
    struct Case {
        const char* name = "";
        BOOL waveRecords = FALSE;
        BOOL automatic = FALSE;
        long expected = 0;
    };
    const Case cases[] = {
        {"CSV by hand", FALSE, FALSE, kDay + 60},
        {"CSV automatic", FALSE, TRUE, kDay + 180},
        {"wave records by hand", TRUE, FALSE, kDay + 60},
        {"wave records automatic", TRUE, TRUE, kDay + 180},
    };
    for (int c = 0; c < 7; ++c)
        MinuteColumn(4);
    report.property.SetContinueFromLast(TRUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report.property.SetLastReportTime(static_cast<int>(kDay + 60));
        CString failure;
        ASSERT_EQ(CReportFileExport::WriteReportFile(report, report.property, CsvPath().c_str(), c.waveRecords,
                                                     c.automatic, failure),
                  1)
            << failure;
        EXPECT_EQ(report.property.GetLastReportTime(), c.expected);
    }
    CString failure;
    EXPECT_EQ(CReportFileExport::WriteReportFile(report, report.property, (Work() / "no" / "x.csv").c_str(), FALSE,
                                                 TRUE, failure),
              0);
    EXPECT_EQ(report.property.GetLastReportTime(), kDay + 180) << "a failed export keeps the time";
}

TEST_F(ReportFileExportTest, RowsAreDatedDroppedOrMarkedAsTheSettingsSay)
{
    struct Case {
        BOOL showInvalid = TRUE;
        BOOL header = TRUE;
        BOOL preEmpty = FALSE;
        const char* firstDate = "";
        size_t lines = 0;
    };
    const Case cases[] = {
        {TRUE, TRUE, FALSE, "01/01/1970 00:00", 5},
        {FALSE, TRUE, FALSE, "????? ?????", 5},
        {TRUE, FALSE, FALSE, "01/01/1970 00:00", 2},
        {TRUE, TRUE, TRUE, "04/14/2026 00:00", 6},
    };
    FakeColumn& column = MinuteColumn(4);
    report.leadingEmpty = 1;
    column.rows[1] = CTimeStampData(0, CTime(static_cast<__time64_t>(0)), 4.5);
    // A row of no value and no flag text is dropped.
    column.rows[2] = CTimeStampData(CTimeStampData::kNotValid, CTime(static_cast<__time64_t>(kDay + 120)), 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstDate);
        CReportExportSettings settings;
        settings.bShowInvalidData = c.showInvalid;
        settings.bIncludeHeader = c.header;
        settings.bShowPreEmptyRecord = c.preEmpty;
        ASSERT_EQ(Write(settings), 1) << error;
        const Rows rows = ReadCsvInPython(CsvPath(), ",");
        ASSERT_EQ(rows.size(), c.lines);
        EXPECT_EQ(rows[c.header ? 3 : 0][0], c.firstDate);
        EXPECT_EQ(rows.back()[1], "4.0");
    }
}

TEST_F(ReportFileExportTest, AnEmptyDelimiterWritesCommasAndAnUnwritablePathFails)
{
    MinuteColumn(2);
    CReportExportSettings settings;
    settings.strDelimiter = "";
    ASSERT_EQ(Write(settings), 1) << error;
    EXPECT_EQ(ReadCsvInPython(CsvPath(), ",")[3].size(), 2u);

    CReportFileExport exporter(report, settings);
    const std::string bad = (Work() / "missing" / "default.csv").string();
    EXPECT_EQ(exporter.WriteCsvReport(bad.c_str()), 0);
    EXPECT_EQ(exporter.Error().GetString(), "Unable to create file '" + bad + "'.");
    EXPECT_FALSE(std::filesystem::exists(bad));
}

TEST_F(ReportFileExportTest, WaveRecordsCarryTheXorOfEachLineAsPythonComputesIt)
{
    for (int c = 0; c < 7; ++c)
        MinuteColumn(2);
    report.columns[2]->rows[0] = Sample(kDay, 1234.9);
    report.columns[3]->rows[0] = Sample(kDay, -7.5);
    report.columns[6]->rows[1] = Sample(kDay + 60, 12.25);
    CReportFileExport exporter(report, {});
    const std::filesystem::path path = Work() / "wave.csv";
    ASSERT_EQ(exporter.WriteLumetraSudCsv(path.c_str()), 1) << exporter.Error();
    const std::string text = ReadText(path);
    EXPECT_EQ(CountOf(text, "\r\n"), 10);
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
              std::string("I,3,WAV6870,3,36,0,0.5,0,") +
                  std::string(1, "0123456789ABCDEF"[CReportFileExport::XorChecksum("I,3,WAV6870,3,36,0,0.5,0,") >> 4]) +
                  "0123456789ABCDEF"[CReportFileExport::XorChecksum("I,3,WAV6870,3,36,0,0.5,0,") & 15] + "\r\n");
    EXPECT_NE(text.find("S,001234,-00007,,,1.0,,,,,,,1.0,,"), std::string::npos) << text;
    EXPECT_NE(text.find("C,000002,000002,3,,,,,12.2,,,,,,,,"), std::string::npos) << text;

    const std::string script = "import sys\n"
                               "bad = 0\n"
                               "for line in open(sys.argv[1], 'rb').read().split(b'\\r\\n')[:-1]:\n"
                               "    body, digits = line[:-2], line[-2:]\n"
                               "    x = 0\n"
                               "    for b in body: x ^= b\n"
                               "    bad += ('%02X' % x).encode() != digits\n"
                               "print(bad)\n";
    const CommandResult result = RunCommand({testpython::Command(), "-c", script, path.string()}, 60000);
    ASSERT_TRUE(result.Succeeded()) << result.Describe();
    EXPECT_EQ(result.m_output, "0\n");
    EXPECT_EQ(exporter.LastReportTime(), kDay + 60);

    report.columns.pop_back();
    CReportFileExport six(report, {});
    EXPECT_EQ(six.WriteLumetraSudCsv(path.c_str()), 0);
    EXPECT_EQ(six.Error(), "Less than 7 parameters detected.  Abort!");
}

TEST_F(ReportFileExportTest, TheSigmaThetaReaderReadsEverySampleOfAStandardReport)
{
    FakeColumn& column = MinuteColumn(0);
    column.unit = "deg";
    // Two hours, one sample every 5 minutes.
    for (int i = 0; i < 24; ++i)
        column.rows.push_back(Sample(kDay + 300L * i, 90.0 + (i % 3)));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        report.reportMode = mode;
        CReportFileExport exporter(report, {});
        const std::filesystem::path path = Work() / "wind.csv";
        ASSERT_EQ(exporter.WriteWindDirectionCsv(path.c_str(), 0), 1) << exporter.Error();
        SigmaTheta reader;
        ASSERT_TRUE(reader.LoadFile(path.c_str()));
        EXPECT_EQ(reader.GetSampleCount(), 24);
        EXPECT_EQ(reader.GetSkippedLineCount(), 0);
        EXPECT_EQ(reader.GetHourCount(), 2);
    }

    // An hour without a value gets no sigma cell on its first line.
    const double hourly[] = {-1.0, 3.25};
    CReportFileExport exporter(report, {});
    const std::filesystem::path path = Work() / "sigma.csv";
    ASSERT_EQ(exporter.WriteSigmaThetaCsv(path.c_str(), 0, hourly, 2), 1) << exporter.Error();
    const Rows rows = ReadCsvInPython(path, ",");
    ASSERT_EQ(rows.size(), 28u);
    EXPECT_EQ(rows[2].back(), "Wind Dir");
    EXPECT_EQ(rows[3].back(), "Degree");
    EXPECT_EQ(rows[4].size(), 2u);
    EXPECT_EQ(rows[16], (std::vector<std::string>{"04/14/2026 01:00", "90.0", "3.25"}));
    EXPECT_EQ(rows[17].size(), 2u);
}

} // namespace
} // namespace pagetest
