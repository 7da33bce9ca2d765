// The report grid's PDF: its pages read back by qpdf and poppler's tools
// (sections, page breaks, footers and their tokens, the page limit, the
// logo, the graphs' points), the reduction of long graphs, and how a run
// without anyone at the screen reports.

#include "tests/core/ScopedTimeZone.h"
#include "tests/reports/CRecordingOpener.h"
#include "tests/reports/output/FakeReport.h"
#include "tests/reports/output/PdfTestSupport.h"

#include "reports/grid/CReportGridPdf.h"
#include "reports/grid/CReptPdfLayout.h"
#include "reports/grid/GridPdfGraphPoints.h"
#include "reports/model/CReptHeadFoot.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QImage>

#include <algorithm>
#include <regex>

namespace {

using namespace pdftest;

constexpr long kGridT0 = pagetest::kDay;

CTimeStampData GridRecord(long t, double value, DWORD status = 0)
{
    return CTimeStampData(status, CTime(static_cast<__time64_t>(t)), value);
}

// The longest run of line-to operators in a row: a trace of n points is a
// move-to and n - 1 line-tos; the frames and grids draw single lines.
int GridPdfLongestTrace(const std::string& content)
{
    std::istringstream lines(content);
    std::string line;
    int run = 0;
    int best = 0;
    while (std::getline(lines, line)) {
        const bool lineTo = line.size() > 2 && line.compare(line.size() - 2, 2, " l") == 0;
        run = lineTo ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best == 0 ? 0 : best + 1;
}

// The banded lines of the data table: their fills of grey 0.8 and 0.9.
int GridPdfBandCount(const std::string& content)
{
    std::istringstream lines(content);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += line == "0.8 g" || line == "0.9 g" ? 1 : 0;
    return count;
}


class GridPdfTest : public PdfTest {
protected:
    GridPdfTest()
    {
        report.workFolder = (PathOf("work") + "/").c_str();
        std::filesystem::create_directories(PathOf("work"));
        report.property.SetIncludeGraph(FALSE);
        // Each test sets the page breaks it needs.
        for (int b : {CPDFReptProp::kBreakBeforeStat, CPDFReptProp::kBreakBeforeGraph, CPDFReptProp::kBreakBeforeData})
            prop.SetPdfBreak(b, FALSE);
    }

    // An item of n records, one a minute, valued by f.
    template <class F>
    pagetest::FakeColumn& AddItem(const char* name, int n, F f, DWORD status = 0)
    {
        pagetest::FakeColumn& column = report.AddColumn();
        column.longName = name;
        column.source = "Buoy 4";
        column.unit = "m";
        for (int k = 0; k < n; ++k)
            column.rows.push_back(GridRecord(kGridT0 + 60L * k, f(k), status));
        column.ComputeStats();
        return column;
    }

    pagetest::FakeColumn& AddSteadyItem(const char* name, int n)
    {
        return AddItem(name, n, [](int k) { return 10.0 + (k % 7); });
    }

    // Writes the PDF; the result of the writer in *pResult.
    std::string Write(const std::string& name, BOOL bInteractive = FALSE, int* pResult = nullptr)
    {
        const std::string path = PathOf(name + ".pdf");
        CReportGridPdf writer(report, footer);
        writer.m_strReportTitle = "Daily Standard Report";
        writer.m_strAreaName = "Lake Area";
        writer.m_bInteractive = bInteractive;
        const int result = writer.OutputToPDFFile(path.c_str(), prop);
        if (pResult != nullptr)
            *pResult = result;
        else
            EXPECT_EQ(result, 1) << shell.diag;
        return path;
    }

    std::string WriteChecked(const std::string& name)
    {
        const std::string path = Write(name);
        std::string report;
        EXPECT_TRUE(QpdfChecks(path, &report)) << report;
        const std::filesystem::path folder(QUORIX_SCREENSHOT_DIR);
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        std::filesystem::copy_file(path, folder / ("grid-pdf-" + name + ".pdf"),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        return path;
    }

    int Pages(const std::string& path) { return std::stoi(PdfInfo(path)["Pages"]); }

    CScopedTimeZone zone{"UTC"};
    pagetest::FakeReport report;
    CReptHeadFoot footer;
    reporttest::CRecordingOpener opener;
};

// ---------------------------------------------------------------------------
// Long graphs reduced to runs

struct PointsCase {
    const char* what = "";
    int records = 0;
    // Records without a value (status bit 0x1).
    std::vector<int> empty;
    std::size_t points = 0;
    double firstTime = 0.0;
    double lastTime = 0.0;
};

TEST(GridPdfGraphPointsTest, FullDetailUpTo4000AndRunsOfRecordsBeyond)
{
    const PointsCase cases[] = {
        {"4000 records", 4000, {}, 4000, 0.0, 3999.0},
        {"4001 records: runs of 2, the last record left out", 4001, {}, 4000, 0.0, 3999.0},
        {"a first record without a value starts at the next", 10, {0}, 9, 1.0, 9.0},
        {"a run without a value gives nothing", 4002, {0, 1}, 4000, 2.0, 4001.0},
    };
    for (const PointsCase& c : cases) {
        std::vector<CTimeStampData> records;
        for (int k = 0; k < c.records; ++k) {
            const bool empty = std::find(c.empty.begin(), c.empty.end(), k) != c.empty.end();
            // Rising and falling within every run, so both ends of a run count.
            records.push_back(GridRecord(k, (k % 2 == 0) ? 1.0 + k % 5 : -1.0 - k % 3, empty ? 1u : 0u));
        }
        const std::vector<CGridGraphPoint> points = GridPdfGraphPoints(records, -1e9, 1e9);
        ASSERT_EQ(points.size(), c.points) << c.what;
        double first = 1e18;
        double last = -1e18;
        for (const CGridGraphPoint& p : points) {
            first = std::min(first, p.time);
            last = std::max(last, p.time);
        }
        EXPECT_EQ(first, c.firstTime) << c.what;
        EXPECT_EQ(last, c.lastTime) << c.what;
    }
}

TEST(GridPdfGraphPointsTest, EachRunGivesItsExtremesInRecordOrderClamped)
{
    // 6000 records: runs of 3.
    std::vector<CTimeStampData> records(6000, GridRecord(0, 5.0));
    for (int k = 0; k < 6000; ++k)
        records[static_cast<std::size_t>(k)] = GridRecord(k, 5.0);
    // Run 0: the largest before the smallest.
    records[0] = GridRecord(0, 9.0);
    records[2] = GridRecord(2, 1.0);
    // Run 1: the smallest first; equal largest values: the later wins.
    records[3] = GridRecord(3, 0.5);
    records[4] = GridRecord(4, 7.0);
    records[5] = GridRecord(5, 7.0);
    // Run 2: one record with a value is both its points.
    records[6] = GridRecord(6, 1.0, 1);
    records[7] = GridRecord(7, 6.0);
    records[8] = GridRecord(8, 1.0, 1);
    // Run 3: held inside the range.
    records[9] = GridRecord(9, 500.0);
    records[10] = GridRecord(10, -500.0);
    const std::vector<CGridGraphPoint> points = GridPdfGraphPoints(records, 0.0, 10.0);
    ASSERT_GE(points.size(), 8u);
    const double expected[][2] = {{0, 9.0}, {2, 1.0}, {3, 0.5}, {5, 7.0}, {7, 6.0}, {7, 6.0}, {9, 10.0}, {10, 0.0}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(points[i].time, expected[i][0]) << "point " << i;
        EXPECT_EQ(points[i].value, expected[i][1]) << "point " << i;
    }
}

// ---------------------------------------------------------------------------
// Zoom

TEST(GridPdfLayoutTest, RescaleFollowsTheZoomExceptZeroAndHundred)
{
    const struct {
        int zoom;
        float factor;
    } cases[] = {{0, 1.0f}, {100, 1.0f}, {50, 0.5f}, {200, 2.0f}};
    for (const auto& c : cases) {
        CPDFReptProp prop;
        prop.SetScale(c.zoom);
        CReptPdfLayout layout(&prop);
        layout.m_fCursor = 2.81f;
        layout.Rescale();
        EXPECT_FLOAT_EQ(layout.m_fFontSize, 7.0f * c.factor) << c.zoom;
        EXPECT_FLOAT_EQ(layout.m_fFooterFontSize, 7.0f * c.factor) << c.zoom;
        EXPECT_FLOAT_EQ(layout.m_fColumnWidth, 0.75f * c.factor) << c.zoom;
        EXPECT_FLOAT_EQ(layout.m_fRowHeight, 0.3f * c.factor) << c.zoom;
        EXPECT_FLOAT_EQ(layout.m_fLineSpacing, 2.0f) << c.zoom;
        EXPECT_FLOAT_EQ(layout.m_fCursor, 2.81f) << c.zoom;
    }
}

// ---------------------------------------------------------------------------
// Footer tokens

TEST(GridPdfFooterTokensTest, PageCountAndDateTokensLeaveTheTextAround)
{
    const CTime when(2026, 4, 14, 9, 5, 7);
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Page $p of $n", "Page 2 of 5"},
        {"Page $P of $N", "Page 2 of 5"},
        {"Printed $d", "Printed Tuesday, April 14, 2026 09:05:07"},
        {"$D!", "Tuesday, April 14, 2026 09:05:07!"},
        {"$x and $", "$x and $"},
        {"$$p", "$2"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CReportGridPdf::ExpandPdfFooterTokens(c.text, 2, 5, when).GetString()), c.expected)
            << c.text;
}

// ---------------------------------------------------------------------------
// The file

TEST_F(GridPdfTest, SectionsAsTheReportShowsThemAndThePagesTheyBegin)
{
    report.property.SetIncludeStat(TRUE);
    report.property.SetIncludeGraph(TRUE);
    report.property.SetIncludeData(TRUE);
    AddSteadyItem("Depth", 30);
    // The report's own breaks are off; the statistics switch the later ones
    // on, in the report's properties, where they stay.
    const std::string path = WriteChecked("sections");
    EXPECT_EQ(Pages(path), 3);
    const std::string page1 = PdfText(path, 1);
    EXPECT_NE(page1.find("Site Information"), std::string::npos);
    EXPECT_NE(page1.find("Monitoring Area:"), std::string::npos);
    EXPECT_NE(page1.find("Lake Area"), std::string::npos);
    EXPECT_NE(page1.find("Statistical Summary"), std::string::npos);
    EXPECT_NE(page1.find("Samples"), std::string::npos);
    EXPECT_NE(PdfText(path, 2).find("Data Graph"), std::string::npos);
    const std::string page3 = PdfText(path, 3);
    EXPECT_TRUE(std::regex_search(page3, std::regex(R"(Sample\s+Date\s+Time)"))) << page3;
    EXPECT_NE(page3.find("Depth"), std::string::npos);
    EXPECT_TRUE(prop.GetPdfBreak(CPDFReptProp::kBreakBeforeGraph));
    EXPECT_TRUE(prop.GetPdfBreak(CPDFReptProp::kBreakBeforeData));
    EXPECT_FALSE(prop.GetPdfBreak(CPDFReptProp::kBreakBeforeStat));
    EXPECT_EQ(PdfInfo(path)["Subject"], "Daily Standard Report");

    // So the next report without statistics breaks there too. One that
    // never showed its statistics keeps the break before its graphs off;
    // graphs drawn put the data on a page of its own.
    report.property.SetIncludeStat(FALSE);
    EXPECT_EQ(Pages(WriteChecked("sections-after-statistics")), 3);
    prop.SetPdfBreak(CPDFReptProp::kBreakBeforeGraph, FALSE);
    prop.SetPdfBreak(CPDFReptProp::kBreakBeforeData, FALSE);
    const std::string graphsAfterHead = WriteChecked("sections-without-statistics");
    EXPECT_NE(PdfText(graphsAfterHead, 1).find("Data Graph"), std::string::npos);
    EXPECT_FALSE(prop.GetPdfBreak(CPDFReptProp::kBreakBeforeGraph));
    EXPECT_TRUE(prop.GetPdfBreak(CPDFReptProp::kBreakBeforeData));
}

TEST_F(GridPdfTest, StatisticsRowShowsTheItemsFiguresAndExtremeTimes)
{
    report.property.SetIncludeStat(TRUE);
    pagetest::FakeColumn& depth = AddItem("Depth", 5, [](int k) { return 2.0 + k; });
    depth.decimals = 2;
    // No sample at all: no time for its extremes.
    AddItem("Silt", 5, [](int) { return 0.0; }, CTimeStampData::kNotValid).source = "Buoy 5";
    CReportGridPdf writer(report, footer);
    writer.m_statColumns = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    const std::string path = PathOf("stats.pdf");
    ASSERT_EQ(writer.OutputToPDFFile(path.c_str(), prop), 1);
    const std::string text = PdfText(path, 1);
    for (const char* expected : {"Parameter", "Total", "Avg", "Max", "Min", "Std", "Buoy 4", "Depth (m )", "5 ",
                                 "20.00", "4.00", "6.00", "2.00", "1.41", "Buoy 5", "Silt (m )", "n/a"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(GridPdfTest, DataRowsShowValuesFlagsAndTheTimeOfTheFirstItemWithAValue)
{
    report.property.SetIncludeData(TRUE);
    pagetest::FakeColumn& a = AddSteadyItem("Depth", 3);
    pagetest::FakeColumn& b = AddSteadyItem("Flow", 3);
    a.rows[0] = GridRecord(kGridT0, 0.0, CTimeStampData::kNotValid);
    b.rows[0] = GridRecord(kGridT0, 0.0, CTimeStampData::kNotValid);
    a.rows[1] = GridRecord(kGridT0 + 60, 0.0, 0x04);
    b.rows[1] = GridRecord(kGridT0 + 60, 0.0, 0x10);
    a.rows[2] = GridRecord(kGridT0 + 120, 0.0, 0x02);
    b.rows[2] = GridRecord(kGridT0 + 120, 12.34, 0);
    const std::string path = WriteChecked("data-rows");
    const std::string text = PdfText(path, 1);
    // Record 1: nothing has a value; record 2: flagged without bit 0x1.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(1\s+-----\s+-----\s+-----\s+-----)"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(2\s+\?\?\?\?\?\s+\?\?\?\?\?\s+-Error-\s+-NoComm-)"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(3\s+04/14/26\s+00:02:00\s+-Invalid-\s+12\.3)"))) << text;
}

TEST_F(GridPdfTest, CondensedReportHeadsAGroupOnceAndNamesEachStatistic)
{
    report.property.SetIncludeData(TRUE);
    report.reportMode = 1;
    pagetest::FakeColumn& avg = AddItem("Depth", 2, [](int k) { return 4.0 + k; });
    pagetest::FakeColumn& max = AddItem("Depth", 2, [](int k) { return 9.0 + k; });
    avg.statKind = 2;
    max.statKind = 3;
    max.key = &avg;
    avg.key = &avg;
    const std::string path = WriteChecked("condensed");
    const std::string text = PdfText(path, 1);
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(Sample\s+Date\s+Depth\s+Note)"))) << text;
    EXPECT_EQ(text.find("Time"), std::string::npos) << "a condensed report has no time column";
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\n\s+Avg\s+Max\s*\n)"))) << "the statistics' own line";
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(2\s+04/14/26 00:01\s+5\.0\s+10\.0)"))) << text;
    // The group's name once, over both columns.
    const std::vector<Word> words = PdfWords(path, 1);
    EXPECT_EQ(std::count_if(words.begin(), words.end(), [](const Word& w) { return w.text == "Depth"; }), 1);
    // The heading has the three bands of a standard report's (device, name
    // and unit), then a band a record.
    const int condensedBands = GridPdfBandCount(QdfText(path));
    report.reportMode = 0;
    const int standardBands = GridPdfBandCount(QdfText(WriteChecked("standard")));
    EXPECT_GE(standardBands, 3 + 2);
    EXPECT_EQ(condensedBands, standardBands);
}

TEST_F(GridPdfTest, FootersExpandTheirTokensOnEveryPage)
{
    report.property.SetIncludeData(TRUE);
    AddSteadyItem("Depth", 200);
    footer.SetText(0, 0, "Lake $p");
    footer.SetText(0, 2, "Page $p of $n");
    footer.SetText(1, 1, "Printed $d");
    // Row 3 empty: the rows after it are not shown.
    footer.SetText(3, 0, "hidden row");
    const std::string path = WriteChecked("footers");
    ASSERT_EQ(Pages(path), 5);
    for (int page = 1; page <= 5; ++page) {
        const std::string text = PdfText(path, page);
        EXPECT_NE(text.find("Page " + std::to_string(page) + " of 5"), std::string::npos) << text;
        EXPECT_NE(text.find("Lake " + std::to_string(page)), std::string::npos);
        EXPECT_TRUE(std::regex_search(text, std::regex(R"(Printed \w+day, \w+ \d\d, \d{4} \d\d:\d\d:\d\d)")));
        EXPECT_EQ(text.find("hidden row"), std::string::npos);
    }
}

TEST_F(GridPdfTest, AnEmptyFirstFooterRowDrawsNoFooterAndNoFrame)
{
    footer.SetText(1, 0, "second row only");
    const std::string framed = [&] {
        CReptHeadFoot one;
        one.SetText(0, 0, "x");
        CReportGridPdf writer(report, one);
        const std::string path = PathOf("framed.pdf");
        EXPECT_EQ(writer.OutputToPDFFile(path.c_str(), prop), 1);
        return path;
    }();
    const std::string bare = WriteChecked("no-footer");
    EXPECT_EQ(PdfText(bare).find("second row only"), std::string::npos);
    // The frame is one rectangle more.
    EXPECT_EQ(CountOperator(QdfText(framed), "re"), CountOperator(QdfText(bare), "re") + 1);
}

TEST_F(GridPdfTest, GraphPointsOfLongReportsCountedInTheFile)
{
    report.property.SetIncludeGraph(TRUE);
    const struct {
        int records;
        int points;
    } cases[] = {{4000, 4000}, {4001, 4000}, {12, 12}};
    for (const auto& c : cases) {
        report.columns.clear();
        AddItem("Depth", c.records, [](int k) { return (k % 2 == 0) ? 3.0 + k % 9 : 1.0 - k % 4; });
        const std::string path = WriteChecked("points-" + std::to_string(c.records));
        EXPECT_EQ(GridPdfLongestTrace(QdfText(path)), c.points) << c.records << " records";
    }
}

TEST_F(GridPdfTest, AnItemWithoutPointsIsSkippedAndTheGraphsGoOn)
{
    report.property.SetIncludeGraph(TRUE);
    report.property.SetIncludeData(TRUE);
    prop.SetPdfBreak(CPDFReptProp::kBreakBeforeGraph, TRUE);
    prop.SetPdfBreak(CPDFReptProp::kBreakBeforeData, FALSE);
    AddSteadyItem("Alpha", 20);
    AddItem("Beta", 20, [](int) { return 0.0; }, CTimeStampData::kNotValid);
    AddSteadyItem("Gamma", 20);
    AddSteadyItem("Delta", 20);
    AddSteadyItem("Epsilon", 20);
    const std::string path = WriteChecked("skip-empty");
    // Page 2: Alpha, Gamma and Delta in the three slots; page 3: Epsilon;
    // the data begins a page of its own after the graphs.
    ASSERT_EQ(Pages(path), 4);
    const std::string page2 = PdfText(path, 2);
    for (const char* name : {"Alpha", "Gamma", "Delta"})
        EXPECT_NE(page2.find(name), std::string::npos) << name;
    EXPECT_EQ(page2.find("Beta"), std::string::npos);
    EXPECT_NE(PdfText(path, 3).find("Epsilon"), std::string::npos);
    EXPECT_TRUE(std::regex_search(PdfText(path, 4), std::regex(R"(Sample\s+Date\s+Time)")));
    EXPECT_EQ(GridPdfLongestTrace(QdfText(path)), 20);
}

TEST_F(GridPdfTest, TheFirstGraphTakesTheBottomSlotOfAPageAlreadyBegun)
{
    report.property.SetIncludeGraph(TRUE);
    prop.SetPdfBreak(CPDFReptProp::kBreakBeforeGraph, FALSE);
    AddSteadyItem("Alpha", 20);
    AddSteadyItem("Gamma", 20);
    const std::string path = WriteChecked("bottom-slot");
    ASSERT_EQ(Pages(path), 2);
    const std::vector<Word> words = PdfWords(path, 1);
    const Word* alpha = FindWord(words, "Alpha");
    ASSERT_NE(alpha, nullptr);
    // Letter: the bottom third begins 0.5 + 9.75 x 2 / 3 inches down.
    EXPECT_GT(alpha->yMin, (0.5 + 6.5) * 72 - 1);
    EXPECT_NE(PdfText(path, 2).find("Gamma"), std::string::npos);
}

TEST_F(GridPdfTest, TheDataTableStopsAtThePageLimit)
{
    report.property.SetIncludeData(TRUE);
    // Ten times the size: one record a page.
    prop.SetScale(1000);
    AddSteadyItem("Depth", 400);
    for (BOOL interactive : {FALSE, TRUE}) {
        shell.boxes.clear();
        shell.diag.clear();
        int result = 0;
        const std::string path = Write(interactive ? "limit-shown" : "limit-logged", interactive, &result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(Pages(path), CReportGridPdf::kMaxPages);
        if (interactive) {
            EXPECT_EQ(shell.boxes, std::vector<std::string>{CReportGridPdf::kMaxPagesText});
        } else {
            EXPECT_TRUE(shell.DiagHas(CReportGridPdf::kMaxPagesText));
            EXPECT_TRUE(shell.boxes.empty());
        }
    }
}

TEST_F(GridPdfTest, TheReportsLogoHeadsThePage)
{
    const std::string own = PathOf("own-logo.jpg");
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(QColor(20, 90, 200));
    ASSERT_TRUE(image.save(QString::fromStdString(own), "JPEG"));
    const std::string setting = PathOf("setting-logo.jpg");
    QImage wide(96, 12, QImage::Format_RGB32);
    wide.fill(QColor(200, 90, 20));
    ASSERT_TRUE(wide.save(QString::fromStdString(setting), "JPEG"));
    GetAppProfile().m_strLogoImage = setting.c_str();

    std::vector<ImageRow> images = PdfImages(WriteChecked("setting-logo"));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 96);

    report.summary.SetText(CSummaryProperty::kLogoFile, own.c_str());
    images = PdfImages(WriteChecked("own-logo"));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width, 64);
}

// ---------------------------------------------------------------------------
// Who hears of it

// Every file written opens in the viewer, scheduled output too; only a
// user's run shows its failures in a box.
TEST_F(GridPdfTest, EveryWrittenFileOpensTheViewerAndOnlyAUsersRunShowsBoxes)
{
    report.property.SetIncludeData(TRUE);
    AddSteadyItem("Depth", 4);
    const std::string path = Write("viewer", TRUE);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], path);
    const std::string unattended = Write("unattended", FALSE);
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[1], unattended);

    // A file that cannot be written: a box for the user, the log otherwise,
    // and no file either way.
    const std::string unwritable = PathOf("no-such-folder/out");
    for (BOOL interactive : {TRUE, FALSE}) {
        shell.boxes.clear();
        shell.diag.clear();
        int result = -1;
        Write("no-such-folder/out", interactive, &result);
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(std::filesystem::exists(unwritable + ".pdf"));
        const std::string message = "OutputToPDFFile(): Fail to write PDF file '" + unwritable + ".pdf'.";
        if (interactive) {
            EXPECT_TRUE(shell.Showed(message)) << shell.diag;
        } else {
            EXPECT_TRUE(shell.boxes.empty());
            EXPECT_TRUE(shell.DiagHas(message)) << shell.diag;
        }
    }
    EXPECT_EQ(opener.opened.size(), 2u) << "a file not written was opened";
}

}  // namespace
