// A report document over real data files as its page reads it: each
// column's statistics and graph value range follow the column's own values
// in both report modes, whichever statistics a condensed report shows; and
// the graph image of a condensed report draws the values on an axis that
// holds them instead of clipping them to a flat line.

#include "tests/datasrc/StorageTestSupport.h"
#include "tests/graphics/charts/GraphTestSupport.h"
#include "tests/reports/document/ReportDocTestSupport.h"

#include "reports/document/CReportShellLink.h"
#include "reports/model/CReptParmSetting.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/output/CMirelHtmlPage.h"
#include "reports/output/ui/CReportDocPageSource.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using namespace reportdoctest;

constexpr DWORD kRangeTestUnplottable = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20;

// One reading: the hour of the report's day and its value.
struct HourValue {
    int hour;
    double value;
};

class ReportDocGraphRangeTest : public ReportDocTest {
protected:
    ReportDocGraphRangeTest()
    {
        doc = NewReport();
        source = new CStorageTestDataSrc(1);
        doc->m_DataSrcArray.Add(source);
        EXPECT_TRUE(doc->BuildSettingGroups(doc->GetSettingGroups()));
        // Two decimals.
        Setting().SetPrecision(3);
    }

    CReptParmSetting& Setting() { return *doc->GetSettingGroups()[0]->GetAt(0); }

    // The readings go into the data file of the month; each case has a month
    // of its own.
    void WriteDay(int month, const std::vector<HourValue>& readings)
    {
        std::vector<CTimeStampData> records;
        for (const HourValue& r : readings)
            records.emplace_back(0, CTime(2009, month, 5, r.hour, 0, 0), r.value);
        WriteParmMonthFile(ProjectPath(), *source, 0, records);
    }

    // A daily report of the month's day, hourly in condensed mode, showing
    // the given statistic kinds.
    void Report(int month, int nStatMode, const std::vector<int>& kinds)
    {
        CReptStatOpt& shown = Setting().GetStatOpt();
        for (int k = 0; k < CReptStatOpt::kNumStat; ++k)
            shown.SetFlag(k, std::find(kinds.begin(), kinds.end(), k) != kinds.end() ? 1 : 0);
        CReportMainPageValues page;
        page.nTimeLimitType = CReptProperty::kTimeLimitDay;
        page.from = CTime(2009, month, 5, 0, 0, 0);
        page.to = CTime(2009, month, 5, 23, 59, 0);
        page.nStatMode = nStatMode;
        page.nResolution = CMirelReportDoc::kResHour;
        page.bIncludeGraph = TRUE;
        page.checked = {0};
        ASSERT_TRUE(doc->SetVars(page));
    }

    std::unique_ptr<CTestReportDoc> doc;
    CStorageTestDataSrc* source = nullptr;
};

// The smallest and largest value the column plots.
void PlottedRange(const CReportPageColumn& column, double& low, double& high)
{
    low = HUGE_VAL;
    high = -HUGE_VAL;
    for (int r = 0; r < column.GetRowCount(); ++r) {
        const CTimeStampData sample = column.GetSample(r);
        if ((sample.GetStatus() & kRangeTestUnplottable) != 0)
            continue;
        low = std::min(low, sample.GetValue());
        high = std::max(high, sample.GetValue());
    }
}

} // namespace

// One reading an hour: every statistic of an hour is that reading (the
// sample count aside), so each shown column must span the readings.
TEST_F(ReportDocGraphRangeTest, EachColumnsRangeSpansItsOwnValues)
{
    const struct {
        const char* name;
        std::vector<HourValue> readings;
        double low;
        double high;
    } cases[] = {
        {"rising 0.00 to 2.75", {{0, 0.0}, {1, 0.25}, {2, 0.5}, {3, 1.0}, {4, 1.5}, {5, 2.0}, {6, 2.75}}, 0.0, 2.75},
        {"negative", {{0, -3.5}, {1, -1.25}, {2, -7.0}, {3, -0.5}}, -7.0, -0.5},
        {"constant", {{0, 5.0}, {1, 5.0}, {2, 5.0}, {3, 5.0}}, 5.0, 5.0},
        {"single reading", {{9, 7.25}}, 7.25, 7.25},
        {"hours missing", {{0, 12.5}, {1, 14.0}, {6, 9.75}, {7, 11.0}}, 9.75, 14.0},
    };
    const std::vector<std::vector<int>> shownKinds = {
        {CReptStatOpt::kStatAvg},
        {CReptStatOpt::kStatMax, CReptStatOpt::kStatMin},
    };
    int month = 1;
    for (const auto& c : cases) {
        WriteDay(month, c.readings);
        for (int mode : {0, 1}) {
            for (const std::vector<int>& kinds : shownKinds) {
                SCOPED_TRACE(std::string(c.name) + (mode == 0 ? ", standard" : ", condensed showing kind ") +
                             (mode == 0 ? "" : std::to_string(kinds.front())));
                Report(month, mode, kinds);
                CReportDocPageSource page(*doc);
                ASSERT_EQ(page.GetColumnCount(), mode == 0 ? 1 : static_cast<int>(kinds.size()));
                CMirelHtmlPage html(page);
                for (int col = 0; col < page.GetColumnCount(); ++col) {
                    const CReportPageColumn& column = page.GetColumn(col);
                    ASSERT_EQ(column.GetDecimals(), 2);
                    double low = 0.0;
                    double high = 0.0;
                    PlottedRange(column, low, high);
                    EXPECT_DOUBLE_EQ(low, c.low) << "column " << col;
                    EXPECT_DOUBLE_EQ(high, c.high) << "column " << col;
                    EXPECT_DOUBLE_EQ(column.GetStatistics().GetMin().GetValue(), c.low) << "column " << col;
                    EXPECT_DOUBLE_EQ(column.GetStatistics().GetMax().GetValue(), c.high) << "column " << col;
                    // The graph's range: a tenth of the span beyond each end,
                    // or twice the last digit's unit for a flat series.
                    const double margin = c.high - c.low > 0.01 ? (c.high - c.low) / 10.0 : 0.02;
                    double axisLow = 0.0;
                    double axisHigh = 0.0;
                    html.GetAutoscaleRange(col, axisLow, axisHigh);
                    EXPECT_NEAR(axisLow, c.low - margin, 1e-9) << "column " << col;
                    EXPECT_NEAR(axisHigh, c.high + margin, 1e-9) << "column " << col;
                }
            }
        }
        ++month;
    }
}

// A condensed report of hourly averages rising from 0.00 to 2.75: its graph
// image shows a line that rises across the plot and never runs along the
// plot's top or bottom edge, where clipped values would lie.
TEST_F(ReportDocGraphRangeTest, TheGraphImageDrawsTheValuesInsideItsAxis)
{
    std::vector<HourValue> readings;
    for (int h = 0; h < 12; ++h)
        readings.push_back({h, h * 0.25});
    WriteDay(3, readings);
    Report(3, 1, {CReptStatOpt::kStatAvg});
    ASSERT_TRUE(doc->PrepareReportFolders());
    CReportDocPageSource page(*doc);
    ASSERT_EQ(page.GetColumnCount(), 1);
    CString section;
    CMirelHtmlPage(page).WriteGraphImages(section);

    const std::string text = section.GetString();
    const std::string::size_type at = text.find("src=\"IMG/");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string name = text.substr(at + 9, text.find('"', at + 9) - (at + 9));
    ASSERT_NE(name, "temp.png") << "a placeholder instead of the graph";
    const std::string image = std::string(doc->GetWorkFolder().GetString()) + "IMG/" + name;

    // The trace's colour as the page draws it: the parameter's own, or blue.
    const CReportGraphLook look = page.GetColumn(0).GetGraphLook();
    const COLORREF trace = look.bUserColor ? look.crTrace : 0xFF0000;
    const unsigned rgb = ((trace & 0xFF) << 16) | (trace & 0xFF00) | ((trace >> 16) & 0xFF);

    // The single-axis layout: the plot runs from x 70 to 660, y 50 to 230.
    const int x0 = 70;
    const int x1 = 660;
    const int top = 50;
    const int bottom = 230;
    std::vector<std::string> queries;
    for (int quarter = 1; quarter <= 3; ++quarter)
        queries.push_back(graphtest::ColumnSpanQuery(x0 + (x1 - x0) * quarter / 4, rgb));
    // Right of the value axis's tick marks, which are in the trace's colour.
    queries.push_back(graphtest::CountQuery(x0 + 10, top - 2, x1 - 3, top + 2, rgb));
    queries.push_back(graphtest::CountQuery(x0 + 10, bottom - 2, x1 - 3, bottom + 2, rgb));
    const graphtest::ImageProbe probe = graphtest::ProbeImage(image, queries);
    ASSERT_TRUE(probe.ok) << probe.error;
    int rows[3] = {};
    for (int q = 0; q < 3; ++q) {
        int topRow = -1;
        std::istringstream(probe.answers[static_cast<std::size_t>(q)]) >> topRow;
        // A clipped value lies on an edge, at the bottom under the time axis.
        EXPECT_GT(topRow, top) << "quarter " << q + 1 << ": no trace inside the plot";
        EXPECT_LT(topRow, bottom - 1) << "quarter " << q + 1 << ": no trace inside the plot";
        rows[q] = topRow;
    }
    // Each quarter of the time the averages rise by 0.69, which any axis
    // holding 0.00 to 2.75 in the plot's 180 pixels shows as a rise.
    EXPECT_GT(rows[0] - rows[1], 10) << rows[0] << " " << rows[1];
    EXPECT_GT(rows[1] - rows[2], 10) << rows[1] << " " << rows[2];
    EXPECT_EQ(probe.Count(3), 0) << "trace along the plot's top";
    EXPECT_EQ(probe.Count(4), 0) << "trace along the plot's bottom";
}
