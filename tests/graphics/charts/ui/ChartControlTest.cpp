// The report's strip chart: its bands, ranges and time axis, a report
// without items, rebuilding and refreshing, and values that are no number.

#include "tests/graphics/charts/ui/ChartsUiTestSupport.h"

#include "graphics/charts/ui/CCtrlSRChart.h"
#include "reports/model/CReportDoc.h"
#include "tests/support/Screenshot.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

time_t At(int year, int month, int day, int hour, int minute = 0)
{
    return static_cast<time_t>(CTime(year, month, day, hour, minute, 0).GetTime());
}

QValueAxis* ValueAxisOf(QChart* chart)
{
    return qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
}

} // namespace

class ChartControlTest : public ChartsUiTest {
protected:
    void SetUp() override
    {
        ChartsUiTest::SetUp();
        ASSERT_TRUE(chart.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent, 0xFFFF));
        // As the settings fill it from the date and time formats on loading.
        Profile().m_strTimeAxisLabelFmt = "%m/%d/%Y %H:%M";
        // No margin unless a case sets one: the ranges are then the data's.
        doc.GetDisplayProp().m_ValueAxis.m_dStep = 0.0;
    }

    // A standard item of parameter 0 over the month's file, as the report
    // loads it.
    void AddItem(CReportDoc& report, const std::vector<CTimeStampData>& records, const char* statTitle = "")
    {
        WriteMonth(2026, 3, records);
        auto item = MakeItem(CReptProperty::kTimeLimitAll, CReptProperty::kModeFixed, CTime(kT0));
        LoadStandard(*item, ProjectPath());
        report.AddReportItem(0, std::move(item), statTitle);
    }
    void AddItem(const std::vector<CTimeStampData>& records) { AddItem(doc, records); }

    // A 600 x 300 chart of the report, built.
    void Build(CCtrlSRChart& strip, CReportDoc& report)
    {
        ASSERT_TRUE(strip.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent, 0xFFFF));
        strip.SetReportDoc(&report);
        ASSERT_TRUE(strip.BuildChart());
    }

    CScopedTimeZone zone{"UTC"};
    const time_t kT0 = At(2026, 3, 10, 8);
    CReportDoc doc;
    CCtrlSRChart chart;
};

TEST_F(ChartControlTest, ThreeItemsGiveBandsOfAThirdEachInEitherLayout)
{
    const struct {
        int layout;
        int groups;
        int seriesPerBand;
    } cases[] = {{0, 6, 2}, {1, 3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        CReportDoc report;
        report.SetReportChartLayout(c.layout);
        for (int i = 0; i < 3; ++i)
            AddItem(report, {Sample(kT0, 1.0 + i), Sample(kT0 + 600, 5.0 + i), Sample(kT0 + 1200, 2.0)}, "Mean");
        CCtrlSRChart strip;
        Build(strip, report);
        EXPECT_TRUE(strip.IsBuilt());
        EXPECT_EQ(strip.GetDataGroupCount(), c.groups);
        ASSERT_EQ(strip.GetBandCount(), 3);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(strip.GetBandRect(i).top, 33 * i);
            EXPECT_EQ(strip.GetBandRect(i).bottom, 33 * i + 33);
            // 33 % of the 300-pixel control, from the top down.
            const QRectF drawn = strip.GetBandChart(i)->geometry();
            EXPECT_DOUBLE_EQ(drawn.top(), 99.0 * i);
            EXPECT_DOUBLE_EQ(drawn.height(), 99.0);
            EXPECT_EQ(strip.GetBandChart(i)->series().size(), c.seriesPerBand);
            auto* data = qobject_cast<QLineSeries*>(strip.GetBandChart(i)->series().value(0));
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->count(), 3);
            EXPECT_EQ(data->at(1).y(), 5.0 + i);
        }
        // Layout 0 keeps the right margin for the axis frame; layout 1 runs
        // to the right edge, its titles being the statistics titles.
        if (c.layout == 0) {
            EXPECT_EQ(strip.GetBandRect(0).right, 92);
            EXPECT_DOUBLE_EQ(strip.GetBandChart(0)->geometry().width(), 552.0);
            EXPECT_EQ(strip.GetBandChart(0)->title(), QString("Turbidity (NTU)"));
        } else {
            EXPECT_EQ(strip.GetBandRect(0).right, -1);
            EXPECT_EQ(strip.GetBandChart(0)->title(), QString("Mean"));
            EXPECT_EQ(strip.GetBandScale(0).xHigh, 3.0);
        }
        // A larger control gives each band its share of the new height.
        parent.m_hWnd->resize(800, 660);
        strip.m_hWnd->resize(800, 660);
        EXPECT_DOUBLE_EQ(strip.GetBandChart(1)->geometry().top(), 660.0 * 33 / 100);
        strip.GetChartView()->viewport()->repaint();
        EXPECT_TRUE(quorix_test::SaveScreenshot(strip.m_hWnd, c.layout == 0 ? "strip-chart.png"
                                                                            : "strip-chart-statistics.png"));
    }
}

// A report without items has no band height to divide by: the chart shows
// its background alone.
TEST_F(ChartControlTest, AReportWithoutItemsShowsTheBackgroundAlone)
{
    chart.SetReportDoc(&doc);
    ASSERT_TRUE(chart.BuildChart());
    EXPECT_EQ(chart.GetBandCount(), 0);
    EXPECT_EQ(chart.GetDataGroupCount(), 0);
    ASSERT_NE(chart.GetBackground(), nullptr);
    EXPECT_EQ(chart.GetBackground()->rect(), QRectF(0, 0, 600, 300));
    chart.RefreshChart();
    EXPECT_EQ(chart.GetBandCount(), 0);
}

TEST_F(ChartControlTest, WithoutAReportDocumentNothingIsBuilt)
{
    EXPECT_FALSE(chart.BuildChart());
    EXPECT_FALSE(chart.IsBuilt());
    EXPECT_EQ(chart.GetBackground(), nullptr);
}

TEST_F(ChartControlTest, TheValueRangeIsTheDataWidenedByTheMarginOrTheParametersFixedRange)
{
    const struct {
        const char* name;
        std::vector<double> values;
        double margin;
        int autoscale;
        double low, high;
    } cases[] = {
        {"data range", {2.0, 6.0, 4.0}, 0.0, 1, 2.0, 6.0},
        {"one value", {7.0, 7.0}, 0.0, 1, 6.5, 7.5},
        {"10 % margin", {2.0, 6.0}, 10.0, 1, 1.6, 6.4},
        {"fixed scale", {2.0, 6.0}, 10.0, 0, -20.0, 40.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayProp& own = source.Parm(0).GetDisplayProp();
        own.m_ValueAxis.m_nScale = c.autoscale;
        own.m_ValueAxis.m_dScaleMin = -20.0;
        own.m_ValueAxis.m_dScaleMax = 40.0;
        CReportDoc report;
        report.GetDisplayProp().m_ValueAxis.m_dStep = c.margin;
        report.GetDisplayProp().m_ValueAxis.m_nSetting[0] = 4;
        std::vector<CTimeStampData> records;
        for (std::size_t k = 0; k < c.values.size(); ++k)
            records.push_back(Sample(kT0 + 60 * static_cast<time_t>(k), c.values[k]));
        AddItem(report, records);
        CCtrlSRChart strip;
        Build(strip, report);
        const CCtrlSRChart::CBandScale& scale = strip.GetBandScale(0);
        EXPECT_NEAR(scale.yLow, c.low, 1e-9);
        EXPECT_NEAR(scale.yHigh, c.high, 1e-9);
        EXPECT_NEAR(scale.yStep, (c.high - c.low) / 4, 1e-9);
        QValueAxis* axis = ValueAxisOf(strip.GetBandChart(0));
        ASSERT_NE(axis, nullptr);
        EXPECT_NEAR(axis->min(), c.low, 1e-9);
        EXPECT_NEAR(axis->max(), c.high, 1e-9);
        EXPECT_EQ(axis->tickCount(), 5);
    }
}

// The time axis runs from the item's first to its last sample as OLE dates
// (days since 30 December 1899), the reference computed by Python.
TEST_F(ChartControlTest, TheTimeAxisRunsInOleDatesFromTheFirstToTheLastSample)
{
    doc.GetDisplayProp().m_TimeAxis.m_nSetting[0] = 4;
    AddItem({Sample(kT0, 1.0), Sample(kT0 + 7200, 2.0), Sample(kT0 + 14400, 3.0)});
    chart.SetReportDoc(&doc);
    ASSERT_TRUE(chart.BuildChart());

    std::string error;
    const std::string out = RunPython("import datetime\n"
                                      "base = datetime.datetime(1899, 12, 30)\n"
                                      "for when in (datetime.datetime(1970, 1, 1), datetime.datetime(2026, 3, 10, 8),\n"
                                      "             datetime.datetime(2026, 3, 10, 12)):\n"
                                      "    print(repr((when - base).total_seconds() / 86400))\n",
                                      "", error);
    ASSERT_TRUE(error.empty()) << error;
    std::istringstream lines(out);
    double epoch = 0, first = 0, last = 0;
    lines >> epoch >> first >> last;
    EXPECT_EQ(epoch, 25569.0);
    CLocalClock clock;
    EXPECT_EQ(ToOleDate(CTime(0), clock), epoch);

    const CCtrlSRChart::CBandScale& scale = chart.GetBandScale(0);
    EXPECT_NEAR(scale.xLow, first, 1e-9);
    EXPECT_NEAR(scale.xHigh, last, 1e-9);
    EXPECT_EQ(scale.xStep, 3600.0);
    auto* axis = qobject_cast<QDateTimeAxis*>(chart.GetBandChart(0)->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->min().toMSecsSinceEpoch(), static_cast<qint64>(kT0) * 1000);
    EXPECT_EQ(axis->max().toMSecsSinceEpoch(), static_cast<qint64>(kT0 + 14400) * 1000);
    EXPECT_EQ(axis->tickCount(), 5);
}

// Refreshing takes the parameter's current settings; building again keeps
// the series the first build took over (the buffer no longer owns them).
TEST_F(ChartControlTest, RefreshAppliesChangedPropertiesAndRebuildingKeepsTheSeries)
{
    AddItem({Sample(kT0, 1.0), Sample(kT0 + 60, 3.0)});
    chart.SetReportDoc(&doc);
    ASSERT_TRUE(chart.BuildChart());

    CDisplayProp& own = source.Parm(0).GetDisplayProp();
    own.m_Graph.m_Color1.m_crText = 0x0000FF;
    own.m_ValueAxis.m_nScale = 0;
    own.m_ValueAxis.m_dScaleMin = 0.0;
    own.m_ValueAxis.m_dScaleMax = 10.0;
    chart.RefreshChart();
    auto* data = qobject_cast<QLineSeries*>(chart.GetBandChart(0)->series().value(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->pen().color(), QColor(255, 0, 0));
    EXPECT_EQ(ValueAxisOf(chart.GetBandChart(0))->max(), 10.0);

    ASSERT_TRUE(chart.BuildChart());
    EXPECT_EQ(chart.GetDataGroupCount(), 2);
    EXPECT_EQ(chart.GetValue(0, 1), 3.0);
    chart.SetValue(0, 1, 4.5);
    EXPECT_EQ(chart.GetValue(0, 1), 4.5);
    EXPECT_EQ(chart.GetValue(7, 0), 0.0);
    auto* rebuilt = qobject_cast<QLineSeries*>(chart.GetBandChart(0)->series().value(0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->count(), 2);
}

// Values that are no number stay off the lines; the chart still builds.
TEST_F(ChartControlTest, ValuesThatAreNoNumberStayOffTheLines)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    AddItem({Sample(kT0, 1.0), Sample(kT0 + 60, nan), Sample(kT0 + 120, inf), Sample(kT0 + 180, 2.0)});
    chart.SetReportDoc(&doc);
    ASSERT_TRUE(chart.BuildChart());
    auto* data = qobject_cast<QLineSeries*>(chart.GetBandChart(0)->series().value(0));
    ASSERT_NE(data, nullptr);
    for (const QPointF& p : data->points())
        EXPECT_TRUE(std::isfinite(p.y()));
    const CCtrlSRChart::CBandScale& scale = chart.GetBandScale(0);
    EXPECT_TRUE(std::isfinite(scale.yLow) && std::isfinite(scale.yHigh));
    EXPECT_LT(scale.yLow, scale.yHigh);
}

// One sample, samples at one time and an interval count of 0 in the
// report's axes: the chart builds with an empty time span and value +- 0.5,
// and a count below 1 counts as one interval instead of dividing by zero.
TEST_F(ChartControlTest, OneSampleIdenticalTimesAndNoIntervalsStillBuild)
{
    const struct {
        const char* name;
        std::vector<CTimeStampData> records;
        int intervals;
        double xStep;
        double yLow, yHigh, yStep;
    } cases[] = {
        {"one sample", {Sample(kT0, 3.0)}, 4, 0.0, 2.5, 3.5, 0.25},
        {"identical times", {Sample(kT0, 3.0), Sample(kT0, 3.0)}, 4, 0.0, 2.5, 3.5, 0.25},
        {"no intervals", {Sample(kT0, 1.0), Sample(kT0 + 600, 2.0)}, 0, 600.0, 1.0, 2.0, 1.0},
        {"negative intervals", {Sample(kT0, 1.0), Sample(kT0 + 600, 2.0)}, -3, 600.0, 1.0, 2.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CReportDoc report;
        report.GetDisplayProp().m_ValueAxis.m_dStep = 0.0;
        report.GetDisplayProp().m_TimeAxis.m_nSetting[0] = c.intervals;
        report.GetDisplayProp().m_ValueAxis.m_nSetting[0] = c.intervals;
        AddItem(report, c.records);
        CCtrlSRChart strip;
        Build(strip, report);
        const CCtrlSRChart::CBandScale& scale = strip.GetBandScale(0);
        EXPECT_EQ(scale.xStep, c.xStep);
        EXPECT_NEAR(scale.yLow, c.yLow, 1e-9);
        EXPECT_NEAR(scale.yHigh, c.yHigh, 1e-9);
        EXPECT_NEAR(scale.yStep, c.yStep, 1e-9);
        strip.GetChartView()->viewport()->repaint();
    }
}
