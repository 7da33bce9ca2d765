// The graph section of the report page: columns grouped into graphs, the
// images written and checked by pngcheck, placeholder cells, which samples
// are plotted, the image names, and the colours the drawing gives back to
// the parameters.

#include "tests/reports/output/PageTestSupport.h"

using namespace pagetest;

class GraphImagesTest : public PageTest {
protected:
    std::string Section()
    {
        CMirelHtmlPage page(report);
        CString text;
        page.WriteGraphImages(text);
        return text.GetString();
    }

    std::vector<std::filesystem::path> Images() const
    {
        std::vector<std::filesystem::path> images;
        for (const auto& entry : std::filesystem::directory_iterator(Work() / "IMG"))
            if (entry.path().extension() == ".png" && entry.path().filename() != "temp.png")
                images.push_back(entry.path());
        return images;
    }
};

TEST_F(GraphImagesTest, ColumnsAreGroupedByTracesPerGraphIntoCheckedImages)
{
    for (int i = 0; i < 7; ++i) {
        FakeColumn& column = MinuteColumn(30, ("Logger " + std::to_string(i)).c_str());
        column.parmNo = i;
    }
    report.graph.SetTracesPerGraph(3);
    const std::string section = Section();
    EXPECT_EQ(section.rfind("<p style=\"margin-top: 12; margin-bottom: 12\"><b>Data Graph</b></p><!-- Begin Graph "
                            "Table --><table border=0 cellpadding=0 cellspacing=0 width=690><tr>",
                            0),
              0u);
    EXPECT_TRUE(section.ends_with(" </table> <!-- End Graph Table -->"));
    EXPECT_EQ(CountOf(section, "<td class=INFO valign=top><img border=0 src=\"IMG/"), 3);
    const auto images = Images();
    ASSERT_EQ(images.size(), 3u) << section;
    for (const auto& image : images) {
        EXPECT_TRUE(RunCommand({"pngcheck", "-q", image.string()}, 30000).Succeeded()) << image;
        // Each cell refers to its image by a path relative to the page.
        EXPECT_NE(section.find("src=\"IMG/" + image.filename().string() + "\""), std::string::npos);
    }
}

TEST_F(GraphImagesTest, AReportWithoutRecordsShowsOnePlaceholderPerGraph)
{
    for (int i = 0; i < 5; ++i)
        report.AddColumn();
    report.graph.SetTracesPerGraph(2);
    const std::string section = Section();
    EXPECT_EQ(CountOf(section, "<img border=0 src=\"IMG/temp.png\"></td></tr>"), 3);
    EXPECT_TRUE(Images().empty());
    EXPECT_TRUE(RunCommand({"pngcheck", "-q", (Work() / "IMG" / "temp.png").string()}, 30000).Succeeded());
}

// A graph is drawn only when some series has three points to plot; flags
// that mean "no reading" and times before 1970-10-28 are not plotted.
TEST_F(GraphImagesTest, OnlyPlottableSamplesCountTowardsAGraph)
{
    const struct {
        const char* name;
        std::vector<DWORD> statuses;
        std::vector<long> times;
        bool drawn;
    } cases[] = {
        {"three clean", {0, 0, 0}, {0, 60, 120}, true},
        {"suspect and bad plot", {0x40, 0x80, 0}, {0, 60, 120}, true},
        {"two only", {0, 0}, {0, 60}, false},
        {"empty", {0, 0x01, 0}, {0, 60, 120}, false},
        {"invalid", {0, 0x02, 0}, {0, 60, 120}, false},
        {"error", {0x04, 0, 0}, {0, 60, 120}, false},
        {"deleted", {0, 0, 0x08}, {0, 60, 120}, false},
        {"no comm", {0x10, 0, 0}, {0, 60, 120}, false},
        {"disabled", {0x20, 0, 0}, {0, 60, 120}, false},
        {"before 1970-10-28", {0, 0, 0}, {0, 60, -kDay + 5000}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report.columns.clear();
        std::filesystem::remove_all(Work() / "IMG");
        std::filesystem::create_directories(Work() / "IMG");
        FakeColumn& column = report.AddColumn();
        for (size_t i = 0; i < c.statuses.size(); ++i)
            column.rows.push_back(Sample(kDay + c.times[i], 1.0 + i, c.statuses[i]));
        column.ComputeStats();
        const std::string section = Section();
        EXPECT_EQ(Images().size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(section.find("IMG/temp.png") == std::string::npos, c.drawn);
    }
}

TEST_F(GraphImagesTest, ImageNamesAreIdentifiersOfTheReportDeviceAndParameter)
{
    FakeColumn& column = MinuteColumn(5, "Buoy #2, north");
    column.deviceId = 12;
    column.parmNo = 3;
    column.longName = "DO (sat)";
    const std::string section = Section();
    EXPECT_NE(section.find("src=\"IMG/Lake_Daily_Lake_Project_Buoy__2__north_12_DO__sat__3.png\""),
              std::string::npos)
        << section;

    // A statistics report puts the statistic in front.
    report.reportMode = 1;
    column.statKind = 2;
    EXPECT_NE(Section().find("src=\"IMG/Avg_Lake_Daily_"), std::string::npos);
}

// The colours a graph is drawn with go back into the columns' parameters:
// blue where the user chose no colour, and, with automatic trace colours,
// the distinct colour of each later trace of a graph; a graph too short to
// draw makes nothing distinct.
TEST_F(GraphImagesTest, TheColoursTheGraphsAreDrawnWithGoBackToTheParameters)
{
    // A later trace that takes a colour of its own, unlike its graph's first.
    constexpr COLORREF kDistinct = 0xFFFFFFFF;
    struct Trace {
        COLORREF color;
        BOOL bUserChosen;
        COLORREF expected;
    };
    const struct {
        const char* name;
        int traces;
        BOOL bAutoColor;
        int records;
        std::vector<Trace> columns;
        int images;
    } cases[] = {
        {"no colour of the user's becomes blue", 2, TRUE, 10,
         {{0x123456, FALSE, 0xFF0000}, {0x123456, TRUE, 0x123456}}, 1},
        {"a later trace like the first is made distinct", 2, TRUE, 10,
         {{0x00FF00, TRUE, 0x00FF00}, {0x00FF00, TRUE, kDistinct}}, 1},
        {"two traces of no colour", 2, TRUE, 10, {{0x123456, FALSE, 0xFF0000}, {0x654321, FALSE, kDistinct}}, 1},
        {"without automatic colours the user's stay", 2, FALSE, 10,
         {{0x00FF00, TRUE, 0x00FF00}, {0x00FF00, TRUE, 0x00FF00}}, 1},
        {"each graph apart", 2, TRUE, 10,
         {{0x00FF00, TRUE, 0x00FF00}, {0x00FF00, TRUE, kDistinct}, {0x00FF00, TRUE, 0x00FF00},
          {0x00FF00, TRUE, kDistinct}},
         2},
        {"a graph too short to draw", 2, TRUE, 2, {{0x00FF00, TRUE, 0x00FF00}, {0x00FF00, FALSE, 0xFF0000}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        report.columns.clear();
        std::filesystem::remove_all(Work() / "IMG");
        std::filesystem::create_directories(Work() / "IMG");
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            FakeColumn& column = MinuteColumn(c.records, ("Logger " + std::to_string(i)).c_str());
            column.parmNo = static_cast<int>(i);
            column.look.crTrace = c.columns[i].color;
            column.look.bUserColor = c.columns[i].bUserChosen;
        }
        report.graph.SetTracesPerGraph(c.traces);
        GetAppProfile().m_bGraphAutoTraceColor = c.bAutoColor;
        Section();
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            const COLORREF color = report.columns[i]->look.crTrace;
            const COLORREF first = report.columns[i - i % static_cast<std::size_t>(c.traces)]->look.crTrace;
            if (c.columns[i].expected == kDistinct) {
                EXPECT_NE(color, first) << "column " << i;
                EXPECT_NE(color, c.columns[i].color) << "column " << i;
            } else {
                EXPECT_EQ(color, c.columns[i].expected) << "column " << i;
            }
        }
        EXPECT_EQ(Images().size(), static_cast<std::size_t>(c.images));
    }
}

TEST_F(GraphImagesTest, CollectingDataFilesNeedsADataFolderWhateverItsCase)
{
    const std::filesystem::path root = Work().parent_path();
    const std::filesystem::path lower = root / "Lake.Data" / "2026" / "04";
    const std::filesystem::path mixed = root / "Other.dAtA" / "2026" / "05";
    const std::filesystem::path empty = root / "Lake.Data" / "2026" / "06";
    for (const auto& folder : {lower, mixed, empty})
        std::filesystem::create_directories(folder);
    std::ofstream(lower / "a.qdt") << "x";
    std::ofstream(lower / "b.qdt") << "x";
    std::ofstream(mixed / "c.qdt") << "x";
    std::filesystem::create_directories(lower / "sub");

    const struct {
        const char* name;
        std::vector<std::filesystem::path> folders;
        BOOL result;
        std::vector<std::filesystem::path> files;
    } cases[] = {
        {"none", {}, TRUE, {}},
        {"one folder, real path kept", {lower}, TRUE, {lower / "a.qdt", lower / "b.qdt"}},
        {"any case of .Data", {mixed, empty}, TRUE, {mixed / "c.qdt"}},
        {"stops at a folder outside", {lower, root / "Lake.Note", mixed}, FALSE, {lower / "a.qdt", lower / "b.qdt"}},
        {".Data at the very start", {".Data/2026/04"}, FALSE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CString> folders;
        for (const auto& folder : c.folders)
            folders.push_back(folder.c_str());
        std::vector<CString> files{"kept"};
        EXPECT_EQ(CMirelHtmlPage::CollectDataFiles(files, folders), c.result);
        ASSERT_EQ(files.size(), c.files.size() + 1);
        EXPECT_STREQ(files[0], "kept");
        for (size_t i = 0; i < c.files.size(); ++i)
            EXPECT_STREQ(files[i + 1], c.files[i].c_str());
    }
}
