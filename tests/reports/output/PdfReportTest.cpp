// The PDF report layout read back by qpdf and poppler's tools: the sections
// and their texts, the information entries, the logo, the footer rows with
// their page tokens and link, page breaks and the page limit (asked and
// unattended), the scale, thinned graph traces, long notes, and reports
// with nothing or bad things in them.

#include "PageTestSupport.h"
#include "PdfTestSupport.h"

#include "core/FieldNoteFile.h"
#include "core/FieldNoteRec.h"
#include "reports/output/CPdfReportWriter.h"

#include <cmath>
#include <limits>
#include <regex>

namespace {

using namespace pagetest;
using pdftest::CountOperator;
using pdftest::FindWord;
using pdftest::PdfImages;
using pdftest::PdfInfo;
using pdftest::PdfText;
using pdftest::PdfWords;
using pdftest::QdfText;
using pdftest::QpdfChecks;
using pdftest::RunTool;
using pdftest::Word;

constexpr double kPoints = 72.0;

class PdfReportTest : public PageTest {
protected:
    PdfReportTest()
    {
        report.pdfProp = pdftest::LetterProp();
        report.pdfProp.SetHtmlBreak(CPDFReptProp::kBreakAfterSummary, FALSE);
        report.pdfProp.SetHtmlBreak(CPDFReptProp::kBreakAfterStat, FALSE);
        report.pdfProp.SetHtmlBreak(CPDFReptProp::kBreakAfterGraph, FALSE);
        report.footer.SetText(0, 0, "$D");
        report.footer.SetText(0, 1, "Powered by Korvane Quorix Software");
        report.footer.SetText(0, 2, "Page $P of $N");
        report.summary.SetText(CSummaryProperty::kSite, "North Basin");
        report.summary.SetText(CSummaryProperty::kAuthor, "R. Tester");
        report.property.SetShowFieldNote(FALSE);
        GetAppProfile().m_nMaxReportNoteDisplayLength = 45;
        GetAppProfile().m_bShowPreEmptyRecord = FALSE;
    }

    std::string PdfPath(const std::string& name) const { return (Work() / (name + ".pdf")).string(); }

    // Writes the report; checks the file with qpdf and keeps a copy beside
    // the screenshots for a person to look at.
    std::string WritePdf(const std::string& name, BOOL bAsk = FALSE, int* pPages = nullptr)
    {
        const std::string path = PdfPath(name);
        CPdfReportWriter writer(report);
        EXPECT_TRUE(writer.Write(path.c_str(), bAsk)) << shell.diag;
        if (pPages != nullptr)
            *pPages = writer.GetPageCount();
        std::string check;
        EXPECT_TRUE(QpdfChecks(path, &check)) << check;
        const std::filesystem::path shots(QUORIX_SCREENSHOT_DIR);
        std::error_code ignored;
        std::filesystem::create_directories(shots, ignored);
        std::filesystem::copy_file(path, shots / ("pdf-report-" + name + ".pdf"),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        return path;
    }

    // The project's note file with count notes a minute apart from kDay.
    void WriteNotes(int count, const CString& text)
    {
        std::ofstream out(NoteFile(), std::ios::binary);
        for (const CString& line : FieldNoteHeaderLines(report.projectPath, CTime(static_cast<__time64_t>(kDay))))
            out << line.GetString() << "\r\n";
        for (int i = 0; i < count; ++i) {
            FieldNoteRec note;
            note.m_time = CTime(static_cast<__time64_t>(kDay + 60L * i));
            note.m_strNote = text;
            for (const CString& line : FieldNoteElementLines(note))
                out << line.GetString() << "\r\n";
        }
    }

    std::string LogText() const { return ReadText(m_logPath); }

    void LogToFile()
    {
        shell.logFile.SetFileName(m_logPath.string().c_str());
        shell.logFile.SetEnabled(TRUE);
    }

    std::filesystem::path m_logPath = Work() / "quorix.log";
};

int PageCountOf(const std::string& path)
{
    return std::stoi(PdfInfo(path)["Pages"]);
}

// ---------------------------------------------------------------------------
// The whole report

TEST_F(PdfReportTest, WholeReportCarriesItsSectionsInformationLogoAndFooters)
{
    Sections(TRUE, TRUE, TRUE, TRUE);
    report.property.SetShowFieldNote(TRUE);
    report.summary.SetText(CSummaryProperty::kDeviceProfile, "Sonde at 2 m\nCleaned 100% weekly");
    report.summary.SetText(CSummaryProperty::kReportNotes, "Ice cover from noon");
    report.statOpt.SetFlag(CReptStatOpt::kStatAvg, 1);
    report.statOpt.SetFlag(CReptStatOpt::kStatMax, 1);
    MinuteColumn(120, "Logger 1");
    FakeColumn& second = MinuteColumn(120, "Logger 2");
    second.longName = "Dissolved Oxygen";
    second.shortName = "DO";
    second.unit = "mg/L";
    WriteNotes(3, "Sonde cleaned");
    int pages = 0;
    const std::string path = WritePdf("whole", FALSE, &pages);

    std::map<std::string, std::string> info = PdfInfo(path);
    EXPECT_EQ(info["Creator"], "Quorix");
    EXPECT_EQ(info["Keywords"], "Korvane Quorix");
    EXPECT_EQ(info["Subject"], "Daily Data Report");
    EXPECT_EQ(info["Page size"].rfind("612 x 792 pts", 0), 0u) << info["Page size"];
    EXPECT_EQ(PageCountOf(path), pages);
    EXPECT_GE(pages, 2);

    const std::string text = PdfText(path);
    for (const char* expected :
         {"Site Information", "Report Summary", "Lake Project", "North Basin", "R. Tester", "Device Profile:",
          "Cleaned 100% weekly", "Ice cover from noon", "Field Log", "00:02:00", "Sonde cleaned",
          "Statistical Summary", "Water Temperature (deg C )", "Dissolved Oxygen (mg/L )", "Data Graph", "Sample",
          "WTemp", "Note", "Powered by Korvane Quorix Software"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    }
    for (int p = 1; p <= pages; ++p) {
        const std::string footer = "Page " + std::to_string(p) + " of " + std::to_string(pages);
        EXPECT_NE(PdfText(path, p).find(footer), std::string::npos) << footer;
    }
    // The shipped header image, passed through as JPEG.
    const std::vector<pdftest::ImageRow> images = PdfImages(path);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].page, 1);
    EXPECT_EQ(images[0].encoding, "jpeg");
    // The centre footer text links to the maker, once a page.
    const std::string json = RunTool({"qpdf", "--json", path});
    EXPECT_EQ(CountOf(json, std::string(CPdfReportWriter::kMakerWebAddress) + "\""), pages) << json.size();
}

// Each section stands alone; a report without columns still has its table
// heading and ends its graph section after the title.
TEST_F(PdfReportTest, SectionsAppearOnlyWhenSwitchedOn)
{
    const struct {
        const char* name;
        BOOL summary, stats, graph, data;
        int columns;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
        int mode = 0;
    } cases[] = {
        {"summary-only", TRUE, FALSE, FALSE, FALSE, 1, {"Site Information"},
         {"Statistical Summary", "Data Graph", "Sample"}},
        {"graph-only", FALSE, FALSE, TRUE, FALSE, 1, {"Data Graph", "Lake Project"}, {"Site Information", "Sample"}},
        {"data-only", FALSE, FALSE, FALSE, TRUE, 1, {"Sample", "WTemp", "deg C"},
         {"Data Graph", "Statistical Summary"}},
        {"no-columns", FALSE, FALSE, TRUE, TRUE, 0, {"Data Graph", "Date", "Time", "Sample"}, {"WTemp"}},
        // A condensed report heads each column with its statistic and titles
        // its graph with it.
        {"condensed", FALSE, FALSE, TRUE, TRUE, 1, {"Avg", "Lake Project Logger 1 Avg -- Water Temperature"}, {},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report.columns.clear();
        Sections(c.summary, c.stats, c.graph, c.data);
        report.reportMode = c.mode;
        for (int i = 0; i < c.columns; ++i)
            MinuteColumn(30).statKind = CReptStatOpt::kStatAvg;
        const std::string text = PdfText(WritePdf(c.name));
        for (const char* shown : c.shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown;
        for (const char* absent : c.absent)
            EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
}

// ---------------------------------------------------------------------------
// Footers

TEST_F(PdfReportTest, FooterTokensBecomePageNumbersCountAndDate)
{
    const CTime when(2026, 4, 14, 9, 5, 0);
    const struct {
        const char* text;
        int page, pages;
        std::string expected;
    } cases[] = {
        {"Page $P of $N", 3, 7, "Page 3 of 7"},
        {"page $p/$n", 12, 40, "page 12/40"},
        {"Printed $D", 1, 1, "Printed Tuesday, April 14, 2026 09:05"},
        {"$d", 1, 1, "Tuesday, April 14, 2026 09:05"},
        {"100% $X and $", 2, 2, "100% $X and $"},
        {"", 1, 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(std::string(CPdfReportWriter::ExpandFooterText(c.text, c.page, c.pages, when).GetString()),
                  c.expected)
            << c.text;
    }
}

// Page 3 of 7 says so in its footer, and an empty footer row ends the
// rows below it.
TEST_F(PdfReportTest, MultiPageReportNumbersEveryPage)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    report.footer.SetText(2, 0, "After an empty row");
    // 48 rows on the first page, 54 on the others.
    MinuteColumn(345);
    int pages = 0;
    const std::string path = WritePdf("seven-pages", FALSE, &pages);
    ASSERT_EQ(pages, 7);
    EXPECT_EQ(PageCountOf(path), 7);
    EXPECT_NE(PdfText(path, 3).find("Page 3 of 7"), std::string::npos);
    EXPECT_EQ(PdfText(path).find("After an empty row"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Breaks and the page limit

TEST_F(PdfReportTest, BreakAfterSummaryStartsTheStatisticsOnPageTwo)
{
    Sections(TRUE, TRUE, FALSE, FALSE);
    MinuteColumn(10);
    for (BOOL bBreak : {FALSE, TRUE}) {
        SCOPED_TRACE(bBreak);
        report.pdfProp.SetHtmlBreak(CPDFReptProp::kBreakAfterSummary, bBreak);
        const std::string path = WritePdf(bBreak ? "break" : "no-break");
        const int page = bBreak ? 2 : 1;
        EXPECT_NE(PdfText(path, page).find("Statistical Summary"), std::string::npos);
        EXPECT_EQ(PageCountOf(path), page);
    }
}

// A report that needs more pages stops at the limit with one message: a
// box when asked, the log (and no box) when unattended. The pages it has
// all carry their footers. A field log that reaches the limit ends the
// report there: the page break and the sections after it add no page and
// no second message.
TEST_F(PdfReportTest, ReportsAreHeldToThePageLimitWithOneMessage)
{
    LogToFile();
    const char* const kLimit = "Maximum number of pages exceeded for pdf document";
    const struct {
        const char* name;
        BOOL bAsk;
        bool bFieldLog;   // the field log fills the pages, a break follows
    } cases[] = {
        {"data-asked", TRUE, false},
        {"data-unattended", FALSE, false},
        {"field-log-then-break", FALSE, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report.columns.clear();
        shell.boxes.clear();
        std::filesystem::remove(m_logPath);
        if (c.bFieldLog) {
            Sections(TRUE, TRUE, FALSE, TRUE);
            report.property.SetShowFieldNote(TRUE);
            report.pdfProp.SetHtmlBreak(CPDFReptProp::kBreakAfterSummary, TRUE);
            WriteNotes(48 * 291, "Routine check");
            MinuteColumn(10);
        } else {
            Sections(FALSE, FALSE, FALSE, TRUE);
            std::filesystem::remove(NoteFile());
            MinuteColumn(300 * 56);
        }
        shell.answers = {IDNO};
        int pages = 0;
        const std::string path = WritePdf(c.name, c.bAsk, &pages);
        EXPECT_EQ(pages, CPdfReportWriter::MaxReportPages);
        EXPECT_EQ(PageCountOf(path), CPdfReportWriter::MaxReportPages);
        EXPECT_NE(PdfText(path, 290).find("Page 290 of 290"), std::string::npos);
        const std::string log = LogText();
        if (c.bAsk) {
            EXPECT_EQ(CountOf(std::string(shell.boxes.empty() ? "" : shell.boxes.front()), kLimit), 1);
            EXPECT_EQ(shell.boxes.size(), 2u);   // the limit, then the offer to view
            EXPECT_EQ(log.find(kLimit), std::string::npos);
        } else {
            EXPECT_TRUE(shell.boxes.empty());
            EXPECT_EQ(CountOf(log, kLimit), 1) << log;
        }
    }
}

// ---------------------------------------------------------------------------
// Scale, notes, graphs

// Scale (%) shrinks the fonts and the data table's columns from the graphs
// on; the summary keeps its size.
TEST_F(PdfReportTest, ScaleShrinksTheDataTableAndLeavesTheSummary)
{
    Sections(TRUE, FALSE, FALSE, TRUE);
    report.pdfProp.SetHtmlBreak(CPDFReptProp::kBreakAfterSummary, TRUE);
    MinuteColumn(5);
    const struct {
        int scale;
        double column;   // inches
    } cases[] = {{100, 0.75}, {50, 0.375}, {0, 0.75}};
    double summaryHeight = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        report.pdfProp.SetScale(c.scale);
        const std::string path = WritePdf("scale-" + std::to_string(c.scale));
        const std::vector<Word> table = PdfWords(path, 2);
        const Word* date = FindWord(table, "Date");
        const Word* time = FindWord(table, "Time");
        ASSERT_NE(date, nullptr);
        ASSERT_NE(time, nullptr);
        EXPECT_NEAR((time->xMin - date->xMin) / kPoints, c.column, 0.02);
        const std::vector<Word> summary = PdfWords(path, 1);
        const Word* site = FindWord(summary, "Site");
        ASSERT_NE(site, nullptr);
        if (summaryHeight == 0)
            summaryHeight = site->yMax - site->yMin;
        EXPECT_NEAR(site->yMax - site->yMin, summaryHeight, 0.2);
        const Word* sample = FindWord(table, "Sample");
        ASSERT_NE(sample, nullptr);
        EXPECT_NEAR((sample->yMax - sample->yMin) / summaryHeight, c.scale == 50 ? 0.5 : 1.0, 0.1);
    }
}

// A row's note holds the marker at its time and the field notes since the
// previous row, cut to the configured length with "...".
TEST_F(PdfReportTest, DataTableNotesAreCutToTheirLength)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    MinuteColumn(5);
    report.graph.SetMarkerTime(0, CTime(static_cast<__time64_t>(kDay + 60)));
    report.graph.SetMarkerText(0, "Storm");
    report.notes = {{kDay + 120, "Checked the sonde and replaced the wiper blade, then logged the visit"}};
    const std::string text = PdfText(WritePdf("notes"));
    EXPECT_NE(text.find("Storm ;"), std::string::npos) << text;
    EXPECT_NE(text.find("Checked the sonde and replaced the wiper ..."), std::string::npos) << text;
    EXPECT_EQ(text.find("visit"), std::string::npos);
}

// 10,000 records draw 4000 points a trace: 3999 lines, against one line
// for a trace of its two ends on the same axes.
TEST_F(PdfReportTest, LongReportsDrawThinnedTraces)
{
    Sections(FALSE, FALSE, TRUE, FALSE);
    auto lines = [&](int count, const std::string& name) {
        report.columns.clear();
        FakeColumn& column = report.AddColumn();
        column.look.bGraphAutoscale = FALSE;
        column.look.dLower = -10;
        column.look.dUpper = 30;
        for (int i = 0; i < 10000; ++i) {
            if (count == 10000 || i == 0 || i == 9999)
                column.rows.push_back(Sample(kDay + 60L * i, 10.0 + 5.0 * std::sin(i * 0.01)));
        }
        column.ComputeStats();
        return CountOperator(QdfText(WritePdf(name)), "l");
    };
    EXPECT_EQ(lines(10000, "ten-thousand") - lines(2, "two-ends"), 3999 - 1);
}

// Bad data and bad settings give a valid file with what can be drawn: no
// number that is not finite reaches it, a missing or mislabelled logo is
// logged and left out, and percent signs print as they are.
TEST_F(PdfReportTest, BadInputStillGivesAValidFile)
{
    LogToFile();
    Sections(TRUE, TRUE, TRUE, TRUE);
    report.statOpt.SetFlag(CReptStatOpt::kStatSum, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::filesystem::path notJpeg = Work() / "logo.jpg";
    std::ofstream(notJpeg) << "not a picture";
    const struct {
        const char* name;
        std::vector<CTimeStampData> rows;
        const char* logo;
        const char* logged;
    } cases[] = {
        {"nan-and-infinite", {Sample(kDay, nan), Sample(kDay + 60, inf), Sample(kDay + 120, -inf)}, "", ""},
        {"one-point", {Sample(kDay, 4.5)}, "", ""},
        {"equal-times", {Sample(kDay, 1.0), Sample(kDay, 2.0), Sample(kDay, 3.0)}, "", ""},
        {"missing-logo", {Sample(kDay, 1.0)}, "/nonexistent/logo.jpg", "was not found"},
        {"logo-not-what-its-name-says", {Sample(kDay, 1.0)}, notJpeg.c_str(), "not a readable JPEG"},
        {"logo-of-another-kind", {Sample(kDay, 1.0)}, "/tmp/logo.bmp", "neither a JPEG nor a GIF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(m_logPath);
        report.columns.clear();
        FakeColumn& column = report.AddColumn();
        column.longName = "Level 100% full";
        column.rows = c.rows;
        column.ComputeStats();
        report.summary.SetText(CSummaryProperty::kLogoFile, c.logo);
        const std::string path = WritePdf(c.name);
        // The operands of the drawing, without the texts written.
        const std::string content = std::regex_replace(QdfText(path), std::regex(R"(\([^)]*\))"), "()");
        EXPECT_EQ(content.find("nan"), std::string::npos);
        EXPECT_EQ(content.find("inf"), std::string::npos);
        EXPECT_NE(PdfText(path).find("Level 100% full"), std::string::npos);
        if (*c.logged != '\0') {
            EXPECT_NE(LogText().find(c.logged), std::string::npos) << LogText();
            EXPECT_TRUE(PdfImages(path).empty());
        }
    }
}

// A file that cannot be made: its message where the asker or the
// log sees it, FALSE, and nothing left behind.
TEST_F(PdfReportTest, UnwritableFileIsReportedAndNothingIsLeft)
{
    LogToFile();
    Sections(TRUE, FALSE, FALSE, FALSE);
    const std::string path = (Work() / "missing-folder" / "report.pdf").string();
    const std::string message = "Unable to initialize output PDF file '" + path + "'.";
    for (BOOL bAsk : {TRUE, FALSE}) {
        SCOPED_TRACE(bAsk);
        shell.boxes.clear();
        std::filesystem::remove(m_logPath);
        CPdfReportWriter writer(report);
        EXPECT_FALSE(writer.Write(path.c_str(), bAsk));
        EXPECT_FALSE(std::filesystem::exists(path));
        if (bAsk) {
            EXPECT_EQ(shell.boxes, std::vector<std::string>{message});
        } else {
            EXPECT_TRUE(shell.boxes.empty());
            EXPECT_NE(LogText().find(message), std::string::npos);
        }
    }
}

// Asked, the user is offered the file and Yes opens it; unattended nobody
// is asked.
TEST_F(PdfReportTest, AskedRunsOfferToViewTheFile)
{
    Sections(TRUE, FALSE, FALSE, FALSE);
    const std::string path = PdfPath("offer");
    const std::string offer = "Report PDF output has been successfully saved in file '" + path +
                              "'.\n\nWould you like to view the PDF file?";
    shell.answers = {IDNO};
    CPdfReportWriter asked(report);
    EXPECT_TRUE(asked.Write(path.c_str(), TRUE));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{offer});
    EXPECT_EQ(shell.boxTypes, std::vector<UINT>{MB_YESNO | MB_ICONQUESTION});
    shell.boxes.clear();
    CPdfReportWriter unattended(report);
    EXPECT_TRUE(unattended.Write(path.c_str(), FALSE));
    EXPECT_TRUE(shell.boxes.empty());
}

} // namespace
