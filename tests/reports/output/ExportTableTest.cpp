// The export table taken from a report's page source: its columns, rows,
// first data row and last-report settings, ready for the writers.
#include "reports/model/CReptProperty.h"
#include "reports/output/ReportExportTable.h"

#include "FakeReport.h"
#include "tests/shell/ShellSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportTableFromPageTest, ColumnsBecomeItemsWithTheirRows)
{
    CShellTestSettings settings;
    pagetest::FakeReport report;
    report.leadingEmpty = 1;
    report.property.SetContinueFromLast(TRUE);
    report.property.SetLastReportTime(1262347200);
    pagetest::FakeColumn& water = report.AddColumn();
    water.dispUnit = 0x00030000;
    water.deviceId = 0x12;
    water.rows = {pagetest::Sample(pagetest::kDay, 1.0, CTimeStampData::kNotValid),
                  pagetest::Sample(pagetest::kDay + 900, 4.5)};
    pagetest::FakeColumn& air = report.AddColumn();
    air.shortName = "ATemp";
    air.decimals = 2;
    air.rows = {pagetest::Sample(pagetest::kDay, 2.0)};

    const CReportExportTable table = MakeReportExportTable(report);
    ASSERT_EQ(table.items.size(), 2u);
    EXPECT_EQ(table.nFirstRow, 1);
    EXPECT_TRUE(table.bContinueFromLast);
    EXPECT_EQ(table.lastDataTime, 1262347200);
    EXPECT_EQ(table.GetRecordCount(), 2);
    const CReportExportItem& first = table.items[0];
    EXPECT_STREQ(first.strShortName.GetString(), "WTemp");
    EXPECT_EQ(first.dwNid, 0x00030000u);
    EXPECT_EQ(first.wDeviceId, 0x12);
    EXPECT_STREQ(first.strDeviceName.GetString(), "Logger 1");
    EXPECT_STREQ(first.strLongName.GetString(), "Water Temperature");
    EXPECT_STREQ(first.strLongUnit.GetString(), "deg C");
    EXPECT_EQ(first.GetSample(1).GetValue(), 4.5);
    EXPECT_EQ(table.items[1].nDecimals, 2);
    // Rows past a column's end are empty.
    EXPECT_TRUE(table.items[1].GetSample(1).IsInvalid());
}

} // namespace
