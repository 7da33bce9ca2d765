// The PDF writer's time-series graph: the scale its axis shows, the height
// it takes, long traces thinned to about 4000 points, gaps, markers,
// legends and titles, the scale check, and data that has no shape to draw.

#include "PdfTestSupport.h"

#include "graphics/charts/CGraphData.h"
#include "reports/output/PdfTracePoints.h"
#include "settings/CAppProfile.h"

#include <cmath>
#include <limits>

namespace {

using namespace pdftest;

constexpr double kT0 = 1700000000.0;   // 2023-11-14, well after 1970 everywhere
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

struct Trace {
    std::vector<double> times;
    std::vector<double> values;
    int nDecimals = 1;
    BYTE rounded = 1;
    CString legend = "Temperature";
    COLORREF color = kRed;
};

Trace EvenTrace(int n, double interval = 60.0, double start = kT0)
{
    Trace trace;
    for (int k = 0; k < n; ++k) {
        trace.times.push_back(start + k * interval);
        trace.values.push_back(10.0 + 5.0 * std::sin(k * 0.05));
    }
    return trace;
}

// The trace as the layout fills it: points, count, range and options.
void Fill(CGraphData& data, int i, const Trace& trace)
{
    data.m_times[i] = trace.times;
    data.m_values[i] = trace.values;
    data.m_pointCounts[i] = static_cast<int>(trace.times.size());
    double hi = -1e300;
    double lo = 1e300;
    for (double v : trace.values) {
        if (std::isnan(v))
            continue;
        hi = std::max(hi, v);
        lo = std::min(lo, v);
    }
    data.m_maxima[i] = trace.values.empty() ? 0.0 : hi;
    data.m_minima[i] = trace.values.empty() ? -1.0 : lo;
    data.m_decimals[i] = trace.nDecimals;
    data.m_rounded[i] = trace.rounded;
    data.m_legends[i] = trace.legend;
    data.m_colors[i] = trace.color;
    data.m_thickness[i] = 1.0;
}

void SetSpan(CGraphData& data, double start, double end)
{
    data.m_dStartTime = start;
    data.m_dEndTime = end;
    data.m_crBackground = 0xFFFFFF;
    data.m_crGrid = 0xCDCDCD;
}

class PdfGraphTest : public PdfTest {
protected:
    // Draws one graph at y = 0.5 in on a fresh page; returns the file.
    std::string DrawOne(const std::string& name, CGraphData& data, float* pBelow = nullptr,
                        const std::vector<CTime>& markerTimes = {}, const std::vector<CString>& markerLabels = {})
    {
        CPDFObj pdf;
        pdf.SetInteractive(m_bInteractive);
        const std::string path = Start(pdf, name);
        const float below = pdf.DrawGraph(data, "Date / Time", "North Basin", "Lake Orra  Logger 7", markerTimes,
                                          markerLabels, 0.5f);
        if (pBelow != nullptr)
            *pBelow = below;
        FinishChecked(pdf, path);
        return path;
    }

    BOOL m_bInteractive = TRUE;
};

// The nice scale of a trace whose samples are all 10.123 at two decimals:
// bottom 10.12, ticks every 0.01, top 10.143.
TEST_F(PdfGraphTest, AxisShowsTheNiceScaleOfAFlatTrace)
{
    settings.appProfile.m_nNumYAxisMajorTick = 0;
    CGraphData data(1, 16);
    data.m_nAxisCount = 1;
    SetSpan(data, kT0, kT0 + 3600);
    Trace trace = EvenTrace(5, 900);
    trace.values.assign(5, 10.123);
    trace.nDecimals = 2;
    Fill(data, 0, trace);
    const std::string path = DrawOne("flat", data);

    const std::vector<Word> words = PdfWords(path);
    for (const char* tick : {"10.12", "10.13", "10.14"}) {
        EXPECT_NE(FindWord(words, tick), nullptr) << tick;
    }
    EXPECT_EQ(FindWord(words, "10.15"), nullptr);
    EXPECT_EQ(FindWord(words, "10.11"), nullptr);
    // Ticks upward: 10.14 above 10.12.
    ASSERT_NE(FindWord(words, "10.14"), nullptr);
    EXPECT_LT(FindWord(words, "10.14")->yMin, FindWord(words, "10.12")->yMin);
    // Titles, the legend as the axis label, the time-axis label.
    const std::string text = PdfText(path);
    for (const char* expected : {"North Basin", "Lake Orra", "Logger 7", "Date / Time", "Nov"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST_F(PdfGraphTest, GraphTakesAThirdOfThePageLessTheFixedParts)
{
    struct Case {
        const char* name;
        int nTraces;
        BOOL bAlwaysMulti;
        double extra;   // below the plot's bottom edge
    };
    const Case cases[] = {
        {"single", 1, FALSE, 0.7},
        {"single_forced_multi", 1, TRUE, 0.9 + 0.25},
        {"three_traces", 3, FALSE, 0.9 + 0.75},
    };
    // Letter with 0.5 / 0.75 in margins: content height 9.75 in.
    const double plot = (9.75 - 3.4) / 3;
    for (const Case& c : cases) {
        settings.appProfile.m_bAlwaysUseMultiscaleGraph = c.bAlwaysMulti;
        CGraphData data(c.nTraces, 64);
        data.m_nAxisCount = c.nTraces;
        SetSpan(data, kT0, kT0 + 3600);
        for (int i = 0; i < c.nTraces; ++i) {
            Trace trace = EvenTrace(61);
            trace.legend.Format("Legend%d", i);
            trace.color = i % 2 ? kBlue : kRed;
            Fill(data, i, trace);
        }
        float below = 0;
        const std::string path = DrawOne(c.name, data, &below);
        EXPECT_NEAR(below, 0.5 + 0.4 + plot + c.extra, 1e-4) << c.name;
        const bool multi = c.bAlwaysMulti || c.nTraces > 1;
        const std::vector<Word> words = PdfWords(path);
        for (int i = 0; i < c.nTraces; ++i) {
            const Word* legend = FindWord(words, "Legend" + std::to_string(i));
            ASSERT_NE(legend, nullptr) << c.name << " legend " << i;
            if (multi) {
                // The legend rows lie below the plot, a quarter inch apart.
                const double row = (0.5 + 0.5 + 0.4 + plot + 0.9 + 0.25 * i) * 72;
                EXPECT_NEAR(legend->YMid(), row, 4.0) << c.name << " legend " << i;
            }
        }
    }
}

// The last graph of a report may hold fewer traces than planned: the empty
// places get no axis (an empty trace's axis would run from -3 to 0).
TEST_F(PdfGraphTest, OnlyTheTracesAGraphHoldsAreDrawn)
{
    CGraphData data(3, 64);
    data.m_nAxisCount = 3;
    SetSpan(data, kT0, kT0 + 3600);
    Trace first = EvenTrace(61);
    first.legend = "HeldOne";
    Fill(data, 0, first);
    Trace second = EvenTrace(61);
    second.legend = "HeldTwo";
    Fill(data, 1, second);
    float below = 0;
    const std::string path = DrawOne("fewer-traces", data, &below);
    const std::vector<Word> words = PdfWords(path);
    EXPECT_NE(FindWord(words, "HeldOne"), nullptr);
    EXPECT_NE(FindWord(words, "HeldTwo"), nullptr);
    EXPECT_EQ(FindWord(words, "-3"), nullptr);
    // The legend frame keeps the planned rows.
    EXPECT_NEAR(below, 0.5 + 0.4 + (9.75 - 3.4) / 3 + 0.9 + 0.75, 1e-4);

    // A held trace without samples keeps its place, on the -3 ... 0 scale.
    CGraphData empty(1, 8);
    empty.m_nAxisCount = 1;
    SetSpan(empty, kT0, kT0 + 3600);
    Trace none;
    none.legend = "NoSamples";
    Fill(empty, 0, none);
    const std::vector<Word> emptyWords = PdfWords(DrawOne("empty-trace", empty));
    EXPECT_NE(FindWord(emptyWords, "-3"), nullptr);
    EXPECT_NE(FindWord(emptyWords, "0"), nullptr);
}

// 10,000 records: buckets of 5 give 4000 points, 3999 lines of the trace.
TEST_F(PdfGraphTest, LongTraceDrawsItsThinnedPoints)
{
    std::vector<CPdfTracePoint> samples;
    for (int k = 0; k < 10000; ++k)
        samples.push_back({kT0 + 60.0 * k, 10.0 + 5.0 * std::sin(k * 0.01)});
    const std::vector<CPdfTracePoint> points = PdfTracePoints(samples, 10000);
    ASSERT_EQ(points.size(), 4000u);

    auto lines = [&](const std::vector<CPdfTracePoint>& pts, const std::string& name) {
        CGraphData data(1, 10000);
        data.m_nAxisCount = 1;
        SetSpan(data, kT0, kT0 + 60.0 * 9999);
        Trace trace;
        for (const CPdfTracePoint& p : pts) {
            trace.times.push_back(p.time);
            trace.values.push_back(p.value);
        }
        Fill(data, 0, trace);
        data.m_maxima[0] = 15.0;   // the same scale for both drawings
        data.m_minima[0] = 5.0;
        return CountOperator(QdfText(DrawOne(name, data)), "l");
    };
    const int thinned = lines(points, "thinned");
    const int two = lines({points.front(), points.back()}, "two-points");
    EXPECT_EQ(thinned - two, 3999 - 1);
}

TEST_F(PdfGraphTest, GapsBreakTheLineOnlyWhenAsked)
{
    // Every minute, then a 10-minute hole: the threshold is 2 minutes.
    Trace trace;
    trace.times = {kT0, kT0 + 60, kT0 + 120, kT0 + 720, kT0 + 780, kT0 + 840};
    trace.values = {1, 2, 3, 4, 5, 6};
    auto count = [&](int bBroken, const std::string& name, const std::string& op) {
        CGraphData data(1, 8);
        data.m_nAxisCount = 1;
        data.m_bBrokenLines = bBroken;
        SetSpan(data, kT0, kT0 + 840);
        Fill(data, 0, trace);
        return CountOperator(QdfText(DrawOne(name, data)), op);
    };
    EXPECT_EQ(count(1, "broken", "l"), count(0, "joined", "l") - 1);
    EXPECT_EQ(count(1, "broken-m", "m"), count(0, "joined-m", "m") + 1);
}

// Data with no shape to draw: the graph is drawn around it, and nothing
// but finite numbers reaches the file.
TEST_F(PdfGraphTest, DataWithoutShapeStillGivesAValidPage)
{
    struct Case {
        const char* name;
        std::vector<double> times;
        std::vector<double> values;
        double start;
        double end;
        int nCount = -1;   // the count the layout set, -1 for the points held
    };
    const std::vector<Case> cases = {
        {"no_points", {}, {}, kT0, kT0 + 3600},
        {"one_point", {kT0}, {4.5}, kT0, kT0},
        {"equal_times", {kT0, kT0, kT0}, {1, 2, 3}, kT0, kT0},
        {"nan_values", {kT0, kT0 + 60, kT0 + 120, kT0 + 180}, {1, kNaN, 3, kNaN}, kT0, kT0 + 180},
        {"infinite_values", {kT0, kT0 + 60, kT0 + 120}, {1, kInf, -kInf}, kT0, kT0 + 120},
        {"nan_times", {kT0, kNaN, kT0 + 120}, {1, 2, 3}, kT0, kT0 + 120},
        {"reversed_span", {kT0, kT0 + 60}, {1, 2}, kT0 + 60, kT0},
        {"nan_span", {kT0, kT0 + 60}, {1, 2}, kNaN, kNaN},
        {"count_beyond_points", {kT0, kT0 + 60}, {1, 2}, kT0, kT0 + 60, 500},
    };
    for (const Case& c : cases) {
        CGraphData data(2, 8);
        data.m_nAxisCount = 2;
        SetSpan(data, c.start, c.end);
        Trace trace;
        trace.times = c.times;
        trace.values = c.values;
        Fill(data, 0, trace);
        if (c.nCount >= 0)
            data.m_pointCounts[0] = c.nCount;
        // The range the layout computed from such data.
        double hi = c.values.empty() ? 0 : c.values[0];
        double lo = hi;
        for (double v : c.values) {
            hi = std::isnan(v) ? kNaN : std::max(hi, v);
            lo = std::isnan(v) ? kNaN : std::min(lo, v);
        }
        data.m_maxima[0] = hi;
        data.m_minima[0] = lo;
        Fill(data, 1, EvenTrace(3));
        const std::string path = DrawOne(c.name, data);
        const std::string qdf = QdfText(path);
        EXPECT_EQ(qdf.find("nan"), std::string::npos) << c.name;
        EXPECT_EQ(qdf.find("inf"), std::string::npos) << c.name;
        EXPECT_TRUE(shell.boxes.empty()) << c.name << ": " << shell.boxes.front();
    }
}

TEST_F(PdfGraphTest, ScaleCheckFailureIsShownOrLoggedAndEndsTheGraph)
{
    CGraphData data(2, 8);
    data.m_nAxisCount = 2;
    SetSpan(data, kT0, kT0 + 3600);
    Trace fine = EvenTrace(10);
    fine.legend = "FineTrace";
    Fill(data, 0, fine);
    Trace far;
    far.times = {kT0, kT0 + 60, kT0 + 120};
    far.values = {-1.05e6, -1.08e6, -1.1e6};
    far.nDecimals = -3;
    far.legend = "FarTrace";
    Fill(data, 1, far);

    m_bInteractive = TRUE;
    float below = 0;
    std::string path = DrawOne("illegal-shown", data, &below);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Illegal Max or Min Values in graph"}));
    const double plot = (9.75 - 3.4) / 3;
    EXPECT_NEAR(below, 0.5 + 0.4 + plot + 0.9 + 0.5, 1e-4);
    // The trace before the failing one is drawn, the failing one is not.
    std::string text = PdfText(path);
    EXPECT_NE(text.find("FineTrace"), std::string::npos);
    EXPECT_EQ(text.find("FarTrace"), std::string::npos);

    // Unattended: no box, the diagnostic output says it.
    shell.boxes.clear();
    shell.diag.clear();
    m_bInteractive = FALSE;
    path = DrawOne("illegal-logged", data);
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(shell.DiagHas("Illegal Max or Min Values in graph")) << shell.diag;
}

TEST_F(PdfGraphTest, MarkerLabelsStandOnTheInnerSideOfTheirLine)
{
    CGraphData data(1, 64);
    data.m_nAxisCount = 1;
    SetSpan(data, kT0, kT0 + 3600);
    Fill(data, 0, EvenTrace(61));
    const std::vector<CTime> times = {CTime(static_cast<time_t>(kT0 + 600)), CTime(static_cast<time_t>(kT0 + 3000)),
                                      CTime(static_cast<time_t>(kT0 + 1800)), CTime(static_cast<time_t>(kT0 + 9e5))};
    const std::vector<CString> labels = {"EarlyMark", "LateMark", "", "OutsideMark"};
    const std::string path = DrawOne("markers", data, nullptr, times, labels);

    // Plot from 1.5 in to 1.5 + 6.15 in (single scale) across the hour.
    auto lineX = [](double seconds) { return (1.5 + 6.15 * seconds / 3600) * 72; };
    const std::vector<Word> words = PdfWords(path);
    const Word* early = FindWord(words, "EarlyMark");
    const Word* late = FindWord(words, "LateMark");
    ASSERT_NE(early, nullptr);
    ASSERT_NE(late, nullptr);
    EXPECT_GT(early->xMin, lineX(600));
    EXPECT_LT(late->xMax, lineX(3000));
    EXPECT_EQ(FindWord(words, "OutsideMark"), nullptr) << "a marker outside the span is not drawn";
    // Three-point marker lines: two drawn.
    EXPECT_EQ(CountOperator(QdfText(path), "3 w"), 2);
}

// Legends, axis labels, titles and marker labels come in UTF-8 and read
// back as typed, whether the legend labels the value axis (one trace) or
// stands in a legend row (several).
TEST_F(PdfGraphTest, LatinLabelsReadBackAsTyped)
{
    for (int nTraces : {1, 2}) {
        CGraphData data(nTraces, 64);
        data.m_nAxisCount = nTraces;
        SetSpan(data, kT0, kT0 + 3600);
        for (int i = 0; i < nTraces; ++i) {
            Trace trace = EvenTrace(61);
            trace.legend = i == 0 ? "Conductivity ( µS/cm )" : "Water ( °C )";
            Fill(data, i, trace);
        }
        CPDFObj pdf;
        const std::string path = Start(pdf, "latin-labels-" + std::to_string(nTraces));
        pdf.DrawGraph(data, "Zeit ( °C / µS/cm )", "Lake Öra", "Logger 7 – Süd",
                      {CTime(static_cast<time_t>(kT0 + 600))}, {"Probe at 20 °C"}, 0.5f);
        FinishChecked(pdf, path);

        const std::string text = PdfText(path);
        EXPECT_EQ(text.find("Â"), std::string::npos) << text;
        std::vector<std::string> expected = {"Conductivity ( µS/cm )", "Zeit ( °C / µS/cm )", "Lake Öra",
                                             "Logger 7 – Süd", "Probe at 20 °C"};
        if (nTraces == 2)
            expected.push_back("Water ( °C )");
        for (const std::string& label : expected) {
            EXPECT_NE(text.find(label), std::string::npos) << nTraces << " traces: " << label << "\n" << text;
        }
    }
}

TEST_F(PdfGraphTest, AxisNumbersTurnWithTheirOrientation)
{
    auto rotated = [&](int nOrientation, const std::string& name) {
        prop.SetYScaleOrientation(nOrientation);
        CGraphData data(1, 64);
        data.m_nAxisCount = 1;
        SetSpan(data, kT0, kT0 + 3600);
        Fill(data, 0, EvenTrace(61));
        const std::string qdf = QdfText(DrawOne(name, data));
        // Text turned a quarter: the matrix 0 1 -1 0.
        int n = 0;
        for (std::size_t at = qdf.find("0 1 -1 0 "); at != std::string::npos; at = qdf.find("0 1 -1 0 ", at + 1))
            ++n;
        return n;
    };
    const int horizontal = rotated(CPDFReptProp::kYScaleHorizontal, "numbers-horizontal");
    const int vertical = rotated(CPDFReptProp::kYScaleVertical, "numbers-vertical");
    EXPECT_EQ(horizontal, 1) << "only the axis label runs along the axis";
    EXPECT_GT(vertical, 3);
}

}  // namespace
