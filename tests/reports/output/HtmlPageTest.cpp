// The report page and its XML data file: the frame and the sections the
// switches choose, report texts kept as text, the rows of the data file and
// of the page, the note column, the statistics table, the header image, and
// what happens when a file cannot be written.

#include "tests/reports/output/PageTestSupport.h"

#include "core/ProgramPaths.h"
#include "tests/core/ScopedTimeZone.h"

#include <cstdio>

using namespace pagetest;

class HtmlPageTest : public PageTest {};

TEST_F(HtmlPageTest, WithEverySectionOffThePageHoldsItsFrameOnly)
{
    Sections(FALSE, FALSE, FALSE, FALSE);
    MinuteColumn(5);
    const std::string page = WritePage();
    EXPECT_EQ(page.rfind("<html>\n<head>\n<title>Korvane Quorix Report</title>\n<style>\n", 0), 0u);
    EXPECT_NE(page.find("td { font-family:Verdana;\n font-size:11px;\n }"), std::string::npos);
    EXPECT_NE(page.find("<!-- Begin Header Table -->"), std::string::npos);
    for (const char* section : {"Site Information", "Statistical Summary", "Data Graph", "Begin Data Table"})
        EXPECT_EQ(page.find(section), std::string::npos) << section;
    EXPECT_TRUE(page.ends_with("</table>\n<!-- End Main Body Table -->\n</center>\n</body>\n</html>"));
    EXPECT_FALSE(std::filesystem::exists(XmlPath()));
}

TEST_F(HtmlPageTest, SectionsComeInTheirOrderWithTheBreaksAskedFor)
{
    Sections(TRUE, TRUE, TRUE, TRUE);
    MinuteColumn(5);
    report.breakStats = TRUE;
    std::string page = WritePage();
    const size_t summary = page.find("Site Information");
    const size_t stats = page.find("Statistical Summary");
    const size_t graph = page.find("Data Graph");
    const size_t data = page.find("<!-- Begin Data Table -->");
    ASSERT_NE(data, std::string::npos);
    EXPECT_LT(summary, stats);
    EXPECT_LT(stats, graph);
    EXPECT_LT(graph, data);
    const std::string pageBreak = "<br style=\"page-break-after:always;\">";
    EXPECT_EQ(CountOf(page, pageBreak), 1);
    EXPECT_GT(page.find(pageBreak), stats);
    EXPECT_LT(page.find(pageBreak), graph);

    // EPATE puts a break after each of the first three sections.
    GetAppProfile().m_bEPATE = TRUE;
    page = WritePage();
    GetAppProfile().m_bEPATE = FALSE;
    EXPECT_EQ(CountOf(page, pageBreak), 3);
}

// Texts of the report stand in the page as text: markup in them is shown,
// never obeyed.
TEST_F(HtmlPageTest, ReportTextsAreEscapedWhereverThePageShowsThem)
{
    Sections(TRUE, TRUE, FALSE, TRUE);
    GetAppProfile().m_nGenerateReportMode = 1;
    FakeColumn& column = MinuteColumn(3, "<script>alert(1)</script>");
    column.longName = "Temp & \"Depth\"";
    column.shortName = "<b>T</b>";
    column.unit = "<i>C</i>";
    report.notes = {{kDay + 60, "<img src=x onerror=alert(2)>"}};
    const struct {
        int text;
        const char* value;
    } texts[] = {
        {CSummaryProperty::kProject, "<p>Lake</p>"},
        {CSummaryProperty::kSite, "Site <1>"},
        {CSummaryProperty::kAuthor, "A & B"},
        {CSummaryProperty::kReportNotes, "<script>x()</script>"},
        {CSummaryProperty::kDeviceProfile, "<u>profile</u>"},
        {CSummaryProperty::kSiteDescription, "<hr>"},
    };
    for (const auto& t : texts)
        report.summary.SetText(t.text, t.value);
    report.periodText = "<marquee>";
    const std::string page = WritePage();
    GetAppProfile().m_nGenerateReportMode = 0;

    for (const char* raw : {"<script>alert", "<p>Lake", "Site <1>", "A & B", "<script>x", "<u>profile", "<hr>",
                            "<marquee>", "<b>T</b>", "<i>C</i>", "<img src=x"}) {
        EXPECT_EQ(page.find(raw), std::string::npos) << raw;
    }
    for (const char* shown : {"&lt;script&gt;alert(1)&lt;/script&gt;", "&lt;p&gt;Lake&lt;/p&gt;", "A &amp; B",
                              "Temp &amp; &quot;Depth&quot;", "&lt;b&gt;T&lt;/b&gt;", "&lt;img src=x"}) {
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    }
    // The page's own script is the one in its head.
    EXPECT_EQ(CountOf(page, "<script>"), 1);
}

TEST_F(HtmlPageTest, MultiLineSummaryTextsBreakTheirLines)
{
    Sections(TRUE, FALSE, FALSE, FALSE);
    report.summary.SetText(CSummaryProperty::kDeviceProfile, "Logger 1\nProbe  A");
    report.summary.SetText(CSummaryProperty::kReportNotes, "first line\nsecond  line");
    const std::string page = WritePage();
    EXPECT_NE(page.find("Logger&nbsp;1<br>Probe&nbsp;&nbsp;A"), std::string::npos);
    // Notes keep their blanks.
    EXPECT_NE(page.find("first line<br>second  line"), std::string::npos);
}

TEST_F(HtmlPageTest, TheXmlDataFileHoldsOneWellFormedRecordPerWrittenRow)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    FakeColumn& a = MinuteColumn(4);
    FakeColumn& b = MinuteColumn(4, "Logger 2");
    a.rows[2] = Sample(0, 0.0, CTimeStampData::kNotValid);     // no time of its own: b gives it
    b.rows[3] = Sample(kDay + 180, 5.5, 0x80);                 // flagged bad, still shown
    a.rows[3] = Sample(kDay + 180, 4.0);
    report.notes = {{kDay + 60, "Probe cleaned ]]> & <checked>"}};
    const std::string page = WritePage();

    const std::string xml = ReadText(XmlPath());
    EXPECT_TRUE(XmlLint(XmlPath()).Succeeded()) << xml;
    EXPECT_EQ(CountOf(xml, "<D> "), 4);
    EXPECT_EQ(xml.rfind("<Report>\n  <D> <s>1    </s><t>04/14/2026  00:00</t>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<N> Probe cleaned ]]&gt; &amp; &lt;checked&gt; ; </N><P0>2.0</P0>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<s>3    </s><t>04/14/2026  00:02</t><P0></P0><N> </N><P1>3.0</P1>"), std::string::npos)
        << xml;
    EXPECT_TRUE(xml.ends_with("</Report>\n "));

    // The page binds to it by name and carries one template row.
    EXPECT_NE(page.find("<xml id=\"report\" src=\"Report.xml\"></xml>"), std::string::npos);
    EXPECT_EQ(CountOf(page, "<span datafld=\"P"), 2);
    EXPECT_NE(page.find("<span datafld=\"N\"></span></td></tr></table></td></tr></table>"), std::string::npos);
}

// A row that no column gives a time keeps an empty time element, which
// every XML reader takes, instead of a browser-only "&nbsp".
TEST_F(HtmlPageTest, ARowWithoutATimeHasAnEmptyTimeElement)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    GetAppProfile().m_bShowInvalidData = FALSE;
    FakeColumn& column = report.AddColumn();
    column.rows = {Sample(kDay, 1.0), Sample(5000, 2.0)};   // before 1970-10-28: invalid
    WritePage();
    GetAppProfile().m_bShowInvalidData = TRUE;
    const std::string xml = ReadText(XmlPath());
    EXPECT_TRUE(XmlLint(XmlPath()).Succeeded()) << xml;
    EXPECT_NE(xml.find("<s>2    </s><t></t><P0>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("&nbsp"), std::string::npos);
}

TEST_F(HtmlPageTest, InlineModeWritesTheRowsIntoThePageAndNoDataFile)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    GetAppProfile().m_nGenerateReportMode = 1;
    MinuteColumn(3);
    const std::string page = WritePage();
    GetAppProfile().m_nGenerateReportMode = 0;
    EXPECT_FALSE(std::filesystem::exists(XmlPath()));
    EXPECT_EQ(page.find("<xml id=\"report\""), std::string::npos);
    EXPECT_EQ(CountOf(page, "<td class=DATA_CELL valign=top>1    </td>"), 1);
    EXPECT_NE(page.find("<td class=DATA_CELL valign=top>3    </td><td class=DATA_CELL valign=top>04/14/2026 00:02</td>"
                        "<td class=DATA_CELL valign=top>3.0</td><td class=DATA_CELL valign=top>&nbsp;</td></tr>"),
              std::string::npos);
    EXPECT_NE(shell.diag.find("Report generation time (seconds): "), std::string::npos);
}

TEST_F(HtmlPageTest, RowsStartAfterTheLeadingEmptyRowsAndRunEitherWay)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    MinuteColumn(5);
    report.leadingEmpty = 2;
    const struct {
        BOOL showPre;
        BOOL descending;
        const char* firstRecord;
        int records;
    } cases[] = {
        {FALSE, FALSE, "<D> <s>1    </s><t>04/14/2026  00:02</t>", 3},
        {TRUE, FALSE, "<D> <s>1    </s><t>04/14/2026  00:00</t>", 5},
        {FALSE, TRUE, "<D> <s>3    </s><t>04/14/2026  00:04</t>", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstRecord);
        GetAppProfile().m_bShowPreEmptyRecord = c.showPre;
        report.property.SetDescending(c.descending);
        WritePage();
        const std::string xml = ReadText(XmlPath());
        EXPECT_EQ(xml.find("<D>"), xml.find(c.firstRecord)) << xml;
        EXPECT_EQ(CountOf(xml, "<D>"), c.records);
    }
    GetAppProfile().m_bShowPreEmptyRecord = FALSE;
}

TEST_F(HtmlPageTest, NotesAndMarkersJoinTheRowTheyFallIn)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    MinuteColumn(4);
    report.graph.SetMarkerTime(0, CTime(static_cast<__time64_t>(kDay + 120 + 30)));   // cut to 00:02
    report.graph.SetMarkerText(0, "Storm <1>");
    report.notes = {{kDay + 90, "calibrated"}, {kDay + 100, "wiped"}};
    WritePage();
    const std::string xml = ReadText(XmlPath());
    EXPECT_NE(xml.find("<s>3    </s><t>04/14/2026  00:02</t><N>Storm &lt;1&gt; ;calibrated ; wiped ; </N>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(CountOf(xml, "calibrated"), 1);
}

TEST_F(HtmlPageTest, LongNotesAreCutToTheLongestNoteShown)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    MinuteColumn(2);
    report.notes = {{kDay + 30, std::string(30, 'a').c_str()}, {kDay + 40, std::string(30, 'b').c_str()},
                    {kDay + 50, "never shown"}};
    WritePage();
    const std::string xml = ReadText(XmlPath());
    const std::string cut = " " + std::string(30, 'a') + " ; " + std::string(8, 'b') + "...";
    ASSERT_EQ(cut.size(), 45u);
    EXPECT_NE(xml.find("<N>" + cut + "</N>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("never shown"), std::string::npos);
}

TEST_F(HtmlPageTest, TheFieldLogBindsToTheCopiedNoteFileOrShowsOneEmptyRow)
{
    Sections(TRUE, FALSE, FALSE, FALSE);
    report.property.SetShowFieldNote(TRUE);
    std::string page = WritePage();
    EXPECT_EQ(report.fieldNoteReads, 0);
    EXPECT_NE(page.find("<tr><td class=SUMMARY_CELL width=115 valign=top>&nbsp;</td><td class=SUMMARY_CELL "
                        "width=575 valign=top>&nbsp; </td></tr>"),
              std::string::npos);

    std::ofstream(NoteFile()) << "<Note><Time>x</Time><Desc>y</Desc></Note>\n";
    page = WritePage();
    EXPECT_EQ(report.fieldNoteReads, 1);
    EXPECT_NE(page.find("<xml id=\"korvane\" src=\"fieldnote.xml\"></xml><table border=0 cellpadding=0 "
                        "cellspacing=0 width=691 datasrc=\"#korvane\">"),
              std::string::npos);
    EXPECT_NE(page.find("<span datafld=\"Desc\"></span>"), std::string::npos);
}

TEST_F(HtmlPageTest, TheStatisticsTableHasADeviceRowPerDeviceAndAParameterRowPerParameter)
{
    Sections(FALSE, TRUE, FALSE, FALSE);
    // Three columns of one parameter (a condensed report), then two
    // parameters of one device, the second without a unit.
    FakeColumn& first = MinuteColumn(3, "Buoy");
    for (int kind : {1, 2}) {
        FakeColumn& same = MinuteColumn(3, "Buoy");
        same.key = &first;
        same.statKind = kind;
    }
    first.key = &first;
    FakeColumn& other = MinuteColumn(3, "Buoy");
    other.longName = "Salinity";
    other.unit = "";
    FakeColumn& elsewhere = MinuteColumn(3, "Shore");
    elsewhere.stats.Reset();   // no samples: max and min at time 0
    for (int i = 0; i < 6; ++i)
        report.statOpt.SetFlag(i, i == 0 || i == 3);
    CMirelHtmlPage writer(report);
    CString text;
    writer.WriteDataSummary(text);
    const std::string page = text.GetString();
    EXPECT_EQ(CountOf(page, "class=SUMMARY_CELL_INS"), 2);
    EXPECT_EQ(CountOf(page, "class=SUMMARY_CELL_PARA"), 3);
    EXPECT_NE(page.find(">Water Temperature (deg C ) </td>"), std::string::npos);
    EXPECT_NE(page.find(">Salinity </td>"), std::string::npos);
    EXPECT_NE(page.find("valign=top>Samples</td><td class=SUMMARY_CELL_TOP width=115 valign=top>Max</td></tr>"),
              std::string::npos);
    EXPECT_NE(page.find("valign=top>3.0 <p style=\"margin-top: 2; margin-bottom: 2\">04/14/2026</p><p "
                        "style=\"margin-top: 2; margin-bottom: 2\">00:02</p></td>"),
              std::string::npos);
    EXPECT_NE(page.find("<p style=\"margin-top: 2; margin-bottom: 2\">n/a</p><p style=\"margin-top: 2; "
                        "margin-bottom: 2\"></p>"),
              std::string::npos);
    EXPECT_EQ(writer.GetStatColumns()[3], 1);
    EXPECT_EQ(writer.GetStatColumns()[1], 0);
}

TEST_F(HtmlPageTest, FlaggedValuesFollowTheirShowSettings)
{
    CAppProfile& profile = GetAppProfile();
    const struct {
        DWORD status;
        BOOL* setting;
        const char* hidden;
    } cases[] = {
        {0x02, &profile.m_bShowInvalidData, "-Invalid-"},
        {0x04, &profile.m_bShowErrorData, "-Error-"},
        {0x08, &profile.m_bShowDeleteData, "-Delete-"},
        {0x10, &profile.m_bShowNoSensorCommData, "-NoComm-"},
        {0x20, &profile.m_bShowDisableData, "-Disable-"},
        {0x40, &profile.m_bShowSuspectData, "-Suspect-"},
        {0x80, &profile.m_bShowBadData, "-Bad-"},
        // The first flag decides: invalid before bad.
        {0x82, &profile.m_bShowInvalidData, "-Invalid-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hidden);
        const BOOL saved = *c.setting;
        *c.setting = FALSE;
        EXPECT_STREQ(CMirelHtmlPage::FormatFlaggedValue(Sample(kDay, 2.25, c.status), 1), c.hidden);
        *c.setting = TRUE;
        EXPECT_STREQ(CMirelHtmlPage::FormatFlaggedValue(Sample(kDay, 2.25, c.status), 1), "2.2");
        *c.setting = saved;
    }
    // Bit 31 and the empty flag alone give the number.
    EXPECT_STREQ(CMirelHtmlPage::FormatFlaggedValue(Sample(kDay, 3.0, 0x80000000u), 2), "3.00");
    EXPECT_STREQ(CMirelHtmlPage::FormatFlaggedValue(Sample(kDay, 3.0, 0x1), 0), "3");
}

TEST_F(HtmlPageTest, TheValueRangeWidensByATenthOrByTwiceTheResolution)
{
    const struct {
        double min;
        double max;
        int decimals;
        double low;
        double high;
    } cases[] = {
        {0.0, 10.0, 1, -1.0, 11.0},
        {5.0, 5.0, 1, 4.8, 5.2},
        {5.0, 5.05, 1, 4.8, 5.25},
        {2.0, 2.0, 9, 1.8, 2.2},      // decimals taken modulo 8
        {-3.0, -3.0, 0, -5.0, -1.0},
    };
    for (const auto& c : cases) {
        report.columns.clear();
        FakeColumn& column = report.AddColumn();
        column.decimals = c.decimals;
        column.stats.SetSummary(2, 0.0, 0.0, c.max, c.min, 0.0);
        double low = 0.0;
        double high = 0.0;
        CMirelHtmlPage(report).GetItemValueRange(0, low, high);
        EXPECT_NEAR(low, c.low, 1e-9) << c.min << " " << c.max;
        EXPECT_NEAR(high, c.high, 1e-9) << c.min << " " << c.max;
    }
}

TEST_F(HtmlPageTest, TheHeaderImageIsCopiedIntoTheWorkFolder)
{
    Sections(FALSE, FALSE, FALSE, FALSE);
    std::string page = WritePage();
    EXPECT_NE(page.find("<img border=0 src='IMG/DEFIMAGEFILE' width=692 height=50>"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Work() / "IMG" / "DEFIMAGEFILE"));
    EXPECT_STREQ(GetAppProfile().m_strLogoImage, "IMG/DEFIMAGEFILE");

    // The report's own logo is copied afresh on every page.
    const std::filesystem::path logo = Work().parent_path() / "logo.jpg";
    std::ofstream(logo) << "first";
    report.summary.SetText(CSummaryProperty::kLogoFile, logo.c_str());
    page = WritePage();
    EXPECT_NE(page.find("src='IMG/logo.jpg'"), std::string::npos);
    std::ofstream(logo) << "second";
    WritePage();
    EXPECT_EQ(ReadText(Work() / "IMG" / "logo.jpg"), "second");

    // A logo that cannot be copied is referred to where it is.
    report.summary.SetText(CSummaryProperty::kLogoFile, "/nonexistent/quorix-logo.jpg");
    page = WritePage();
    EXPECT_NE(page.find("src='/nonexistent/quorix-logo.jpg'"), std::string::npos);
}

TEST_F(HtmlPageTest, APageThatCannotBeOpenedLeavesThePreviousOneAndSaysSo)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    MinuteColumn(2);
    report.htmlPath = (Work() / "missing-folder" / "Report.htm").c_str();
    EXPECT_EQ(CMirelHtmlPage(report).OutputToHTMLFile(), 0);
    EXPECT_NE(shell.diag.find("OutputToHTMLFile(): Fail to open HTML file '"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Work() / "missing-folder"));
}

TEST_F(HtmlPageTest, ADataFileThatCannotBeWrittenEndsTheDataSectionWithAMessage)
{
    // A folder where the file would go stands in its way (modes do not stop
    // root, who runs the tests here).
    Sections(FALSE, FALSE, FALSE, TRUE);
    MinuteColumn(2);
    std::filesystem::create_directories(XmlPath());
    const std::string page = WritePage();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Unable to initialize XML file object.");
    EXPECT_EQ(page.find("<span datafld"), std::string::npos);
    EXPECT_EQ(page.find("<!-- End Data Table -->"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</html>"));
}

// The rows' date and time texts are the report formats' texts of each row's
// time, also where the local clock jumps, and whatever codes a format mixes.
TEST_F(HtmlPageTest, RowTimesReadAsTheirFormatsAcrossAClockChange)
{
    CScopedTimeZone zone("America/Chicago");
    Sections(FALSE, FALSE, FALSE, TRUE);
    FakeColumn& column = report.AddColumn();
    // Every 20 minutes from 2026-03-07 22:00 CST over the change to CDT on
    // the 8th, and every 20 minutes over the change back on 2026-11-01.
    std::vector<long> times;
    for (long t = 1772942400L; t < 1772942400L + 16 * 3600; t += 1200)
        times.push_back(t);
    for (long t = 1793505600L; t < 1793505600L + 6 * 3600; t += 1200)
        times.push_back(t);
    for (long t : times)
        column.rows.push_back(Sample(t, 1.0));
    const struct {
        const char* date;
        const char* time;
    } formats[] = {
        {"%m/%d/%Y", "%H:%M"},
        {"%#m/%#d/%y", "%#I:%M %p"},
        {"%Y-%m-%d %H", "%M:%S"},   // a date format with an hour in it
        {"%A %B %d", "%H:%M %Z"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.date);
        report.dateFmt = f.date;
        report.timeFmt = f.time;
        WritePage();
        const std::string xml = ReadText(XmlPath());
        size_t at = 0;
        for (size_t i = 0; i < times.size(); ++i) {
            const CTime t(static_cast<__time64_t>(times[i]));
            const std::string expected = std::string("<t>") + t.Format(f.date).GetString() + "  " +
                                         t.Format(f.time).GetString() + "</t>";
            at = xml.find("<t>", at);
            ASSERT_NE(at, std::string::npos);
            EXPECT_EQ(xml.substr(at, expected.size()), expected) << i;
            ++at;
        }
    }
}

// Numbers are written as "%1.*f" writes them, rounding included.
TEST_F(HtmlPageTest, CellNumbersAreWrittenAsPrintfWritesThem)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    const struct {
        double value;
        int decimals;
    } cases[] = {{2.25, 1}, {2.35, 1}, {0.125, 2}, {-0.5, 0}, {1.5, 0}, {2.5, 0}, {-3.14159, 4},
                 {1e15, 2},  {123456.789, 7}, {-0.0001, 2}, {7.0, 9}, {0.1, 12}};
    for (const auto& c : cases) {
        report.columns.clear();
        FakeColumn& column = report.AddColumn();
        column.decimals = c.decimals;
        column.rows = {Sample(kDay, c.value)};
        WritePage();
        char expected[400];
        std::snprintf(expected, sizeof expected, "<P0>%1.*f</P0>", c.decimals, c.value);
        EXPECT_NE(ReadText(XmlPath()).find(expected), std::string::npos) << expected;
    }
}
