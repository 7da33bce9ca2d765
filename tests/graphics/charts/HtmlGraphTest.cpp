// The raster report graph: files written in each format and read back by
// PIL, `file` and pngcheck; the layout sizes; probed pixels of axes, series,
// flagged segments, broken lines and markers; graphs that are skipped with a
// diagnostic line; and bad input that must neither crash nor draw outside.

#include "GraphTestSupport.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillDuringSave.h"

#include "settings/CAppProfile.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace graphtest;

// Default layout: plot from x0 = 70 to x1 = 660, bottom 230, top 50.
constexpr int PlotX0 = 70;
constexpr int PlotBottom = 230;

// Plot x of a time over the hour from T0.
int HourX(double seconds)
{
    return static_cast<int>(70 + seconds * 590.0 / 3600.0);
}

struct FormatCase {
    int nFormat;
    const char* fileType;
    const char* pilFormat;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.pilFormat; }

class GraphFormats : public GraphTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(GraphFormats, WritesAFileThatReadersDecodeAtTheDefaultSize)
{
    const FormatCase& c = GetParam();
    CGraphData data(1, 16);
    SetHour(data);
    FillSeries(data, 0, HourSeries(Red, 5.0));
    const std::string path = Draw(data, std::string("single-") + c.pilFormat, c.nFormat);

    ASSERT_TRUE(std::filesystem::exists(path)) << shell.diag;
    EXPECT_NE(FileType(path).find(c.fileType), std::string::npos) << FileType(path);
    const ImageProbe probe = ProbeImage(path);
    ASSERT_TRUE(probe.ok) << probe.error;
    EXPECT_EQ(probe.format, c.pilFormat);
    EXPECT_EQ(probe.width, 690);
    EXPECT_EQ(probe.height, 285);
    if (c.nFormat == CHtmlGraph::FormatPng) {
        EXPECT_TRUE(PngCheckPasses(path));
    }
    KeepForPerson(path);
}

INSTANTIATE_TEST_SUITE_P(CHtmlGraph, GraphFormats,
                         ::testing::Values(FormatCase{CHtmlGraph::FormatPng, "PNG image data", "PNG"},
                                           FormatCase{CHtmlGraph::FormatJpeg, "JPEG image data", "JPEG"},
                                           FormatCase{CHtmlGraph::FormatGif, "GIF image data", "GIF"}),
                         [](const auto& info) { return std::string(info.param.pilFormat); });

using HtmlGraph = GraphTest;

TEST_F(HtmlGraph, AFormatOutsideTheRowWritesNothing)
{
    CGraphData data(1, 16);
    SetHour(data);
    FillSeries(data, 0, HourSeries(Red, 5.0));
    Draw(data, "unknown-format", 3);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}

TEST_F(HtmlGraph, TenSeriesWithTenAxesUseTheWideMultiScaleLayout)
{
    CGraphData data(10, 16);
    SetHour(data);
    data.m_nAxisCount = 10;
    static const COLORREF colors[] = {0x0000FF, 0x00A000, 0xFF0000, 0x008080, 0x800080,
                                      0x808000, 0x000080, 0x404040, 0x0080FF, 0xFF8000};
    for (int i = 0; i < 10; ++i) {
        SeriesPoints points = HourSeries(colors[i], 0);
        for (std::size_t k = 0; k < points.values.size(); ++k)
            points.values[k] = 10.0 * i + std::sin(0.5 * static_cast<double>(k) + i) * 4.0;
        points.dMin = 10.0 * i - 4;
        points.dMax = 10.0 * i + 4;
        points.legend.Format("Parameter %d", i + 1);
        FillSeries(data, i, points);
    }
    CHtmlGraph graph;
    graph.DrawGraph(GraphPath("ten-series"), "Time", "Site 1", "Ten parameters", &data, {}, {},
                    CHtmlGraph::FormatPng, "%H:%M", "%m/%d/%y");
    const std::string path = (m_folder / "ten-series.png").string();
    ASSERT_TRUE(std::filesystem::exists(path)) << shell.diag;
    EXPECT_DOUBLE_EQ(graph.GetRightMargin(), 240);
    EXPECT_DOUBLE_EQ(graph.GetLeftMargin(), 265);
    // Plot bottom 560 - 340 = 220: legend rows at 297 + 25 i from x0 + 10 to
    // width / 3 = 460, the grey box from 285 down.
    const ImageProbe probe = ProbeImage(path, {PixelQuery(350, 297), PixelQuery(350, 372), PixelQuery(700, 285)});
    ASSERT_TRUE(probe.ok) << probe.error;
    EXPECT_EQ(probe.width, 1380);
    EXPECT_EQ(probe.height, 560);
    EXPECT_EQ(probe.Pixel(0), (Rgb{255, 0, 0}));
    EXPECT_EQ(probe.Pixel(1), (Rgb{128, 128, 0}));
    EXPECT_EQ(probe.Pixel(2), (Rgb{180, 180, 180}));
    EXPECT_TRUE(PngCheckPasses(path));
    KeepForPerson(path);
}

TEST_F(HtmlGraph, LayoutFollowsTheSeriesAndAxisCounts)
{
    struct Case {
        int nSeries;
        int nAxisCount;
        BOOL bAlwaysMultiScale;
        int width;
        int height;
        double left;
        double right;
    };
    for (const Case c : {Case{1, 0, FALSE, 690, 285, 70, 30}, Case{9, 0, FALSE, 1242, 285, 70, 30},
                         // An axis count of 1 keeps the plain layout but widens the margins.
                         Case{1, 1, FALSE, 690, 285, 85, 60},
                         Case{3, 0, TRUE, 690, 385, 125, 100}, Case{3, 2, FALSE, 690, 385, 105, 80}}) {
        settings.appProfile.m_bAlwaysUseMultiscaleGraph = c.bAlwaysMultiScale;
        CGraphData data(c.nSeries, 16);
        SetHour(data);
        data.m_nAxisCount = c.nAxisCount;
        for (int i = 0; i < c.nSeries; ++i)
            FillSeries(data, i, HourSeries(Red, i));
        CHtmlGraph graph;
        graph.DrawGraph(GraphPath("layout"), "", "", "", &data, {}, {}, CHtmlGraph::FormatPng, "%H:%M", "%m/%d/%y");
        SCOPED_TRACE(testing::Message() << c.nSeries << " series, axis count " << c.nAxisCount);
        EXPECT_DOUBLE_EQ(graph.GetLeftMargin(), c.left);
        EXPECT_DOUBLE_EQ(graph.GetRightMargin(), c.right);
        const ImageProbe probe = ProbeImage((m_folder / "layout.png").string());
        ASSERT_TRUE(probe.ok) << probe.error << shell.diag;
        EXPECT_EQ(probe.width, c.width);
        EXPECT_EQ(probe.height, c.height);
    }
}

TEST_F(HtmlGraph, BackgroundAxesAndASeriesInTheirColours)
{
    CGraphData data(1, 16);
    SetHour(data);
    data.m_crBackground = 0xE0F0FF; // COLORREF: red FF, green F0, blue E0
    FillSeries(data, 0, HourSeries(Red, 5.0));
    const std::string path = Draw(data, "probes");
    // Value 5 on the axis 0..12: 230 - 5 * 180 / 12.
    const int seriesY = 155;
    const ImageProbe probe = ProbeImage(path, {PixelQuery(8, 8), PixelQuery(PlotX0, PlotBottom),
                                               PixelQuery(300, PlotBottom), PixelQuery(PlotX0, 140),
                                               PixelQuery(400, seriesY)});
    ASSERT_TRUE(probe.ok) << probe.error << shell.diag;
    EXPECT_EQ(probe.Pixel(0), (Rgb{255, 240, 224}));
    EXPECT_EQ(probe.Pixel(1), (Rgb{0, 0, 0}));
    EXPECT_EQ(probe.Pixel(2), (Rgb{0, 0, 0}));
    EXPECT_EQ(probe.Pixel(3), (Rgb{0, 0, 0}));
    EXPECT_EQ(probe.Pixel(4), (Rgb{255, 0, 0}));
    // The titles are drawn with the shipped font.
    const ImageProbe titles = ProbeImage(path, {CountQuery(200, 5, 500, 45, 0x000000)});
    ASSERT_TRUE(titles.ok) << titles.error;
    EXPECT_GT(titles.Count(0), 20);
    EXPECT_FALSE(shell.DiagHas("not drawn")) << shell.diag;
    KeepForPerson(path);
}

// The vertical title of a single series is its legend: a report legend
// (device, statistic, long name and unit) longer than the image is high is
// drawn smaller and whole, rather than running off the top of the image
// with its unit cut; a short one keeps its size.
TEST_F(HtmlGraph, ALongVerticalTitleShowsWholeInsideTheImage)
{
    struct TitleCase {
        const char* name;
        const char* legend;
    };
    const TitleCase cases[] = {
        {"long-title", "Lake inlet   Average -- Specific Conductance at the inlet (mS/cm)"},
        {"short-title", "Level (ft)"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGraphData data(1, 16);
        SetHour(data);
        SeriesPoints points = HourSeries(Red, 5.0);
        points.legend = c.legend;
        FillSeries(data, 0, points);
        const std::string path = Draw(data, c.name);
        // The title's column left of the value labels, on the white
        // background: no ink in its top and bottom rows, ink in between.
        constexpr int kColumn = 25;
        const ImageProbe probe =
            ProbeImage(path, {CountQuery(0, 0, kColumn - 1, 1, White), CountQuery(0, 283, kColumn - 1, 284, White),
                              CountQuery(0, 0, kColumn - 1, 284, White)});
        ASSERT_TRUE(probe.ok) << probe.error << shell.diag;
        EXPECT_EQ(probe.Count(0), 2 * kColumn) << "the title runs off the top";
        EXPECT_EQ(probe.Count(1), 2 * kColumn) << "the title runs off the bottom";
        EXPECT_LT(probe.Count(2), 285 * kColumn - 100) << "no title drawn";
        KeepForPerson(path);
    }
}

TEST_F(HtmlGraph, SegmentsEndingOnFlaggedPointsTakeTheTraceColours)
{
    CGraphData data(1, 16);
    SetHour(data);
    SeriesPoints points = HourSeries(Green, 5.0);
    points.flags.assign(13, 0);
    points.flags[4] = CGraphData::FlagBad;     // segment 3-4: 900 s to 1200 s
    points.flags[8] = CGraphData::FlagSuspect; // segment 7-8: 2100 s to 2400 s
    FillSeries(data, 0, points);
    const std::string path = Draw(data, "flagged");
    const ImageProbe probe =
        ProbeImage(path, {PixelQuery(HourX(1050), 155), PixelQuery(HourX(2250), 155), PixelQuery(HourX(1650), 155)});
    ASSERT_TRUE(probe.ok) << probe.error << shell.diag;
    EXPECT_EQ(probe.Pixel(0), (Rgb{255, 0, 0}));   // "BadTraceColor" 255
    EXPECT_EQ(probe.Pixel(1), (Rgb{255, 0, 255})); // "SuspectTraceColor" 0xFF00FF
    EXPECT_EQ(probe.Pixel(2), (Rgb{0, 192, 0}));   // the series colour
    KeepForPerson(path);
}

TEST_F(HtmlGraph, BrokenLinesLeaveATenMinuteHoleEmpty)
{
    for (int broken : {1, 0}) {
        CGraphData data(1, 16);
        data.m_dStartTime = T0;
        data.m_dEndTime = T0 + 900;
        data.m_crBackground = White;
        data.m_crGrid = LightGrid;
        data.m_bBrokenLines = broken;
        SeriesPoints points;
        points.color = Green;
        points.times = {T0, T0 + 60, T0 + 120, T0 + 720, T0 + 780};
        points.values = {2, 4, 6, 8, 6};
        FillSeries(data, 0, points);
        const std::string path = Draw(data, broken ? "broken-lines" : "joined-lines");
        // The hole runs from x(120 s) = 148 to x(720 s) = 542.
        const ImageProbe probe = ProbeImage(path, {CountQuery(155, 50, 535, 229, 0x00C000)});
        ASSERT_TRUE(probe.ok) << probe.error << shell.diag;
        SCOPED_TRACE(broken);
        if (broken) {
            EXPECT_EQ(probe.Count(0), 0);
        } else {
            EXPECT_GT(probe.Count(0), 100);
        }
        KeepForPerson(path);
    }
}

TEST_F(HtmlGraph, AMarkerIsAThreePixelBlackLineAtItsTime)
{
    CGraphData data(1, 16);
    SetHour(data);
    FillSeries(data, 0, HourSeries(Red, 5.0));
    // 1000 s lies between the minute grid lines at 960 s and 1020 s.
    const std::string path = Draw(data, "marker", CHtmlGraph::FormatPng, {CTime(static_cast<__time64_t>(T0 + 1000))},
                                  {CString("Calibration")});
    const int xm = HourX(1000);
    const ImageProbe probe = ProbeImage(path, {CountQuery(xm - 5, 100, xm + 5, 100, 0x000000), PixelQuery(xm, 100),
                                               PixelQuery(xm, 200)});
    ASSERT_TRUE(probe.ok) << probe.error << shell.diag;
    EXPECT_EQ(probe.Count(0), 3);
    EXPECT_EQ(probe.Pixel(1), (Rgb{0, 0, 0}));
    EXPECT_EQ(probe.Pixel(2), (Rgb{0, 0, 0}));
    KeepForPerson(path);
}

// Graphs that cannot be drawn or written: no file, a diagnostic line.
struct SkipCase {
    const char* name;
    std::function<void(CGraphData&)> spoil;
    std::function<std::string(const std::filesystem::path&)> target; // path without extension
    const char* reason;
    int nSeries = 1;
};

void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkippedGraphs : public GraphTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkippedGraphs, WriteNoFileAndSayWhy)
{
    const SkipCase& c = GetParam();
    CGraphData data(c.nSeries, 16);
    if (data.GetSeriesCount() > 0) {
        SetHour(data);
        FillSeries(data, 0, HourSeries(Red, 5.0));
    }
    c.spoil(data);
    const std::string target = c.target(m_folder);
    CHtmlGraph graph;
    graph.DrawGraph(CString(target.c_str()), "Time", "T1", "T2", &data, {}, {}, CHtmlGraph::FormatPng, "%H:%M",
                    "%m/%d/%y");
    EXPECT_FALSE(std::filesystem::exists(target + ".png"));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
    EXPECT_TRUE(shell.DiagHas(c.reason)) << shell.diag;
    EXPECT_TRUE(shell.DiagHas(target)) << shell.diag;
}

auto InFolder = [](const std::filesystem::path& folder) { return (folder / "graph").string(); };

INSTANTIATE_TEST_SUITE_P(
    CHtmlGraph, SkippedGraphs,
    ::testing::Values(
        SkipCase{"missing_folder", [](CGraphData&) {},
                 [](const std::filesystem::path& folder) { return (folder / "no-such-folder" / "graph").string(); },
                 "cannot be created"},
        SkipCase{"empty_time_range", [](CGraphData& d) { d.m_dEndTime = d.m_dStartTime; }, InFolder,
                 "time range is empty"},
        SkipCase{"reversed_time_range", [](CGraphData& d) { d.m_dEndTime = d.m_dStartTime - 60; }, InFolder,
                 "time range is empty"},
        SkipCase{"nan_time_range", [](CGraphData& d) { d.m_dEndTime = std::nan(""); }, InFolder,
                 "time range is empty"},
        SkipCase{"no_series", [](CGraphData&) {}, InFolder, "no series", 0},
        // The Part's own outcome: a time tick before 1970 ends the drawing.
        SkipCase{"before_1970",
                 [](CGraphData& d) {
                     d.m_dStartTime = -86400.0 * 30;
                     d.m_dEndTime = d.m_dStartTime + 3600;
                 },
                 InFolder, "before 1970"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that fails part way (the file size limit stands in for a full
// disk) keeps the previous image of every format byte for byte.
TEST_F(HtmlGraph, AFailedWriteKeepsThePreviousImage)
{
    for (const int nFormat : {CHtmlGraph::FormatPng, CHtmlGraph::FormatJpeg, CHtmlGraph::FormatGif}) {
        SCOPED_TRACE(nFormat);
        CGraphData data(1, 16);
        SetHour(data);
        FillSeries(data, 0, HourSeries(Red, 5.0));
        CHtmlGraph graph;
        graph.DrawGraph(GraphPath("kept"), "Time", "T1", "T2", &data, {}, {}, nFormat, "%H:%M", "%m/%d/%y");
        const char* extension = nFormat == CHtmlGraph::FormatPng ? "kept.png"
                                : nFormat == CHtmlGraph::FormatJpeg ? "kept.jpg"
                                                                    : "kept.gif";
        const std::filesystem::path path = m_folder / extension;
        const std::string old = ReadTextFile(path.string());
        ASSERT_GT(old.size(), 64u) << shell.diag;
        shell.diag.clear();
        FillSeries(data, 0, HourSeries(Red, 9.0));
        {
            CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            graph.DrawGraph(GraphPath("kept"), "Time", "T1", "T2", &data, {}, {}, nFormat, "%H:%M", "%m/%d/%y");
        }
        EXPECT_TRUE(shell.DiagHas("could not be written")) << shell.diag;
        EXPECT_EQ(ReadTextFile(path.string()), old);
        EXPECT_EQ(SaveTemporariesBeside(m_folder.string(), extension), std::vector<std::string>{});
    }
}

TEST_F(HtmlGraph, FixedValueTickCountsStayInsideTheTickTables)
{
    struct Case {
        int setting;
        int wantIntervals;
    };
    for (const Case c : {Case{5, 5}, Case{149, 149}, Case{500, 149}}) {
        settings.appProfile.m_nNumYAxisMajorTick = c.setting;
        CHtmlGraph graph;
        graph.SetValueAxis(10.0, 0.0, 0);
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(graph.ComputeAxisTicks(TRUE, FALSE), c.wantIntervals);
        EXPECT_DOUBLE_EQ(graph.GetMajorTicks()[0], graph.GetValueMin());
        EXPECT_DOUBLE_EQ(graph.GetMajorTicks()[c.wantIntervals], graph.GetValueMax());
    }
    // A whole graph with the setting far above the tables still draws.
    CGraphData data(1, 16);
    SetHour(data);
    FillSeries(data, 0, HourSeries(Red, 5.0));
    const std::string path = Draw(data, "many-value-ticks");
    ASSERT_TRUE(std::filesystem::exists(path)) << shell.diag;
    EXPECT_TRUE(PngCheckPasses(path));
}

TEST_F(HtmlGraph, SharedRangesAreScaledBeforeTheAxesAndKeptByThem)
{
    CGraphData data(2, 16);
    SetHour(data);
    SeriesPoints first = HourSeries(Red, 5.0);
    first.dMin = 0;
    first.dMax = 10;
    first.rounded = 0;
    SeriesPoints second = HourSeries(Green, 12.0);
    second.dMin = 5;
    second.dMax = 20;
    second.rounded = 0;
    FillSeries(data, 0, first);
    FillSeries(data, 1, second);
    data.m_parmIds = {0x00010002, 0x00010002};
    data.m_bShareCompatible = 1;
    data.m_nAxisCount = 2;
    ASSERT_TRUE(std::filesystem::exists(Draw(data, "shared-ranges"))) << shell.diag;
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(data.m_minima[i], 0.0) << i;
        EXPECT_DOUBLE_EQ(data.m_maxima[i], 20.0) << i;
    }
    KeepForPerson((m_folder / "shared-ranges.png").string());
}

TEST_F(HtmlGraph, ValueAxisOfTheFirstSeries)
{
    CHtmlGraph graph;
    graph.SetValueAxis(10.0, 0.0, 0);
    EXPECT_EQ(graph.ComputeAxisTicks(TRUE, FALSE), 4);
    EXPECT_DOUBLE_EQ(graph.GetValueMax(), 12.0);
    EXPECT_DOUBLE_EQ(graph.GetTickStep(), 3.0);
    EXPECT_EQ(graph.GetExtraDecimal(), 0);

    // Less than three units of the last digit: one-unit steps, one more decimal.
    graph.SetValueAxis(0.25, 0.0, 1);
    graph.ComputeAxisTicks(TRUE, FALSE);
    EXPECT_DOUBLE_EQ(graph.GetTickStep(), 0.1);
    EXPECT_EQ(graph.GetExtraDecimal(), 1);

    // Shared ranges are already scaled: four divisions of them.
    graph.SetValueAxis(20.0, 0.0, 0);
    EXPECT_EQ(graph.ComputeAxisTicks(TRUE, TRUE), 4);
    EXPECT_DOUBLE_EQ(graph.GetTickStep(), 5.0);
    EXPECT_EQ(graph.GetExtraDecimal(), 0);
}

TEST_F(HtmlGraph, TimeStepsAroundTheHourLimit)
{
    struct Case {
        double span;
        double step;
        double divisions;
    };
    CHtmlGraph graph;
    for (const Case c : {Case{3600, 900, 15}, Case{3601, 3600, 4}, Case{-3600, 900, 15}, Case{7e8, 622080000, 2}}) {
        double step = 0;
        double divisions = 0;
        graph.GetTimeStep(c.span, step, divisions);
        SCOPED_TRACE(c.span);
        EXPECT_DOUBLE_EQ(step, c.step);
        EXPECT_DOUBLE_EQ(divisions, c.divisions);
    }
    settings.appProfile.m_nNumXAxisMajorTick = 6;
    settings.appProfile.m_nNumXAxisMinorTick = 3;
    double step = 0;
    double divisions = 0;
    graph.GetTimeStep(3600, step, divisions);
    EXPECT_DOUBLE_EQ(step, 600);
    EXPECT_DOUBLE_EQ(divisions, 3);
}

TEST_F(HtmlGraph, NegativeTimeTickCountsFromTheSettingsLeaveTheAutomaticStep)
{
    settings.appProfile.m_nNumXAxisMajorTick = -4;
    settings.appProfile.m_nNumXAxisMinorTick = -2;
    CHtmlGraph graph;
    double step = 0;
    double divisions = 0;
    graph.GetTimeStep(3600, step, divisions);
    EXPECT_DOUBLE_EQ(step, 900);
    EXPECT_DOUBLE_EQ(divisions, 15);

    CGraphData data(1, 16);
    SetHour(data);
    FillSeries(data, 0, HourSeries(Red, 5.0));
    EXPECT_TRUE(std::filesystem::exists(Draw(data, "negative-time-ticks"))) << shell.diag;
}

// Bad data that still makes a graph: written, decodable, its size kept.
struct BadInputCase {
    const char* name;
    int nSeries;
    std::function<void(CGraphData&)> fill;
    int width = 690;
    int height = 285;
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class BadGraphInput : public GraphTest, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadGraphInput, StillWritesADecodableGraph)
{
    const BadInputCase& c = GetParam();
    CGraphData data(c.nSeries, 16);
    SetHour(data);
    c.fill(data);
    const std::string path = Draw(data, std::string("bad-") + c.name, CHtmlGraph::FormatPng,
                                  {CTime(static_cast<__time64_t>(T0 + 600))}, {CString("")});
    ASSERT_TRUE(std::filesystem::exists(path)) << shell.diag;
    EXPECT_TRUE(PngCheckPasses(path));
    const ImageProbe probe = ProbeImage(path);
    ASSERT_TRUE(probe.ok) << probe.error;
    EXPECT_EQ(probe.width, c.width);
    EXPECT_EQ(probe.height, c.height);
    KeepForPerson(path);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    CHtmlGraph, BadGraphInput,
    ::testing::Values(
        BadInputCase{"nan_values", 1,
                     [](CGraphData& d) {
                         SeriesPoints s = HourSeries(Red, 5.0);
                         s.values[3] = NaN;
                         s.dMax = NaN;
                         FillSeries(d, 0, s);
                     }},
        BadInputCase{"infinite_values", 2,
                     [](CGraphData& d) {
                         SeriesPoints s = HourSeries(Red, 5.0);
                         s.values[2] = Inf;
                         s.values[5] = -Inf;
                         FillSeries(d, 0, s);
                         s.dMin = -Inf;
                         s.dMax = Inf;
                         s.times[4] = NaN;
                         FillSeries(d, 1, s);
                         d.m_thickness[1] = Inf;
                     }},
        BadInputCase{"one_point", 2,
                     [](CGraphData& d) {
                         SeriesPoints s = HourSeries(Red, 5.0);
                         s.times.resize(1);
                         s.values.resize(1);
                         s.dMin = s.dMax = 5.0;
                         FillSeries(d, 0, s);
                         FillSeries(d, 1, s);
                     }},
        BadInputCase{"identical_times", 1,
                     [](CGraphData& d) {
                         SeriesPoints s = HourSeries(Red, 5.0);
                         s.times.assign(s.times.size(), T0 + 60);
                         FillSeries(d, 0, s);
                         d.m_bBrokenLines = 1;
                     }},
        BadInputCase{"count_beyond_points", 1,
                     [](CGraphData& d) {
                         FillSeries(d, 0, HourSeries(Red, 5.0));
                         d.m_pointCounts[0] = 1000;
                         d.m_flags[0].clear();
                     }},
        BadInputCase{"empty_legends", 3,
                     [](CGraphData& d) {
                         for (int i = 0; i < 3; ++i) {
                             SeriesPoints s = HourSeries(Red, 2.0 * i);
                             s.legend.Empty();
                             FillSeries(d, i, s);
                         }
                         d.m_nAxisCount = 3;
                     },
                     690, (3 + 1) * 25 + 285},
        BadInputCase{"forty_series", 40,
                     [](CGraphData& d) {
                         for (int i = 0; i < 40; ++i)
                             FillSeries(d, i, HourSeries(0x010101 * static_cast<COLORREF>(i * 6), i));
                         d.m_nAxisCount = 40;
                         d.MakeColorsDistinct();
                     },
                     690 * 40 / 5, (40 + 1) * 25 + 285}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
