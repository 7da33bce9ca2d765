// The spreadsheet output read back by openpyxl: the sheet named after the
// file, "Time" as date-time cells in local time, values with the item's
// decimals, empty cells for values that are not good, rows without a
// usable time left out, and a report too large for a worksheet refused.
#include "reports/output/XlsReportWriter.h"

#include "ExportTestSupport.h"

#include <ctime>
#include <filesystem>

namespace {

using namespace exporttest;

// One line per row: the cells as Python shows them, joined by "|".
constexpr const char* kReadWorkbook = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(",".join(book.sheetnames))
sheet = book.worksheets[0]
for row in sheet.iter_rows(values_only=True):
    print("|".join("" if v is None else (v.isoformat() if hasattr(v, "isoformat") else v if isinstance(v, str) else repr(v)) for v in row))
)";

std::vector<std::string> ReadWorkbook(const std::string& path)
{
    const CommandResult result = Python(kReadWorkbook, {path});
    EXPECT_TRUE(result.Succeeded()) << result.m_errors;
    std::vector<std::string> lines;
    std::istringstream text(result.m_output);
    std::string line;
    while (std::getline(text, line))
        lines.push_back(line);
    return lines;
}

std::string LocalIso(LONG time)
{
    const std::time_t t = time;
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

class XlsReportTest : public ExportTest {};

TEST_F(XlsReportTest, TheWorkbookHoldsTheReportTable)
{
    const LONG t0 = kNoon2010;
    const LONG t1 = kNoon2010 + 900;
    const LONG t2 = kNoon2010 + 1800;
    const LONG t3 = kNoon2010 + 2700;
    CReportExportTable table;
    table.nFirstRow = 1;
    table.items = {
        ExportItem("Temp", 0, 2, {ExportSample(t0 - 900, 9.0), ExportSample(t0, 12.346), ExportSample(t1, 0, CTimeStampData::kNoData),
                            ExportSample(t2, 13.0), ExportSample(t3, 1.0, CTimeStampData::kSuspect)}),
        ExportItem("Temp", 0, 0, {ExportSample(t0 - 900, 1.0), ExportSample(t0, 7.6), ExportSample(t1, 8.2), ExportSample(t2, 0, CTimeStampData::kNotValid),
                            ExportSample(t3, 2.0, CTimeStampData::kBad)}),
    };
    // Whole numbers come back from the workbook as integers.
    const struct {
        const char* what;
        BOOL skipEmpty = TRUE;
        BOOL preEmpty = FALSE;
        std::vector<std::string> rows;
    } cases[] = {
        {"good times only",
         TRUE,
         FALSE,
         {"Time|Temp|Temp", LocalIso(t0) + "|12.35|8", LocalIso(t1) + "||8", LocalIso(t2) + "|13|"}},
        {"any time",
         FALSE,
         FALSE,
         {"Time|Temp|Temp", LocalIso(t0) + "|12.35|8", LocalIso(t1) + "||8", LocalIso(t2) + "|13|",
          LocalIso(t3) + "||"}},
        {"from row 0",
         TRUE,
         TRUE,
         {"Time|Temp|Temp", LocalIso(t0 - 900) + "|9|1", LocalIso(t0) + "|12.35|8", LocalIso(t1) + "||8",
          LocalIso(t2) + "|13|"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        options.bSkipEmptyExcelRecord = c.skipEmpty;
        options.bShowPreEmptyRecord = c.preEmpty;
        const std::string path = home / "Daily [North]: 01.xlsx";
        ASSERT_EQ(WriteXlsReport(path.c_str(), table, options, FALSE), 1) << shell.diag;
        std::vector<std::string> lines = ReadWorkbook(path);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), "Daily _North__ 01");
        lines.erase(lines.begin());
        EXPECT_EQ(lines, c.rows);
    }
}

TEST_F(XlsReportTest, SheetNamesAreMadeValid)
{
    const struct {
        const char* title;
        const char* sheet;
    } cases[] = {
        {"Report", "Report"},
        {"a/b\\c?d*e[f]g:h", "a_b_c_d_e_f_g_h"},
        {"'quoted'", "_quoted_"},
        {"", "Report"},
        {"0123456789012345678901234567890123456789", "0123456789012345678901234567890"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MakeXlsSheetName(c.title).GetString(), c.sheet) << c.title;
}

TEST_F(XlsReportTest, FailuresAreSaidAndWriteNothing)
{
    // More rows than a worksheet holds.
    std::vector<CTimeStampData> samples(1048576, ExportSample(kNoon2010, 1.0));
    CReportExportTable big;
    big.items = {ExportItem("V", 0, 1, std::move(samples))};
    const std::string bigPath = home / "big.xlsx";
    EXPECT_EQ(WriteXlsReport(bigPath.c_str(), big, options, TRUE), 0);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_NE(shell.boxes[0].find("a worksheet holds at most 1048576 rows"), std::string::npos) << shell.boxes[0];
    EXPECT_FALSE(std::filesystem::exists(bigPath));

    CReportExportTable table;
    table.items = {ExportItem("V", 0, 1, {ExportSample(kNoon2010, 1.0)})};
    const std::string path = home / "no/folder/x.xlsx";
    shell.diag.clear();
    EXPECT_EQ(WriteXlsReport(path.c_str(), table, options, FALSE), 0);
    EXPECT_TRUE(shell.DiagHas("Fail creating XLS file '" + path + "'.")) << shell.diag;
    EXPECT_EQ(shell.boxes.size(), 1u);
}

} // namespace
