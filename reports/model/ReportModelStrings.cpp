#include "reports/model/ReportModelStrings.h"

#include "platform/afx/StringTable.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<UINT, const char*>, 23> kReportModelStrings{{
    {IDS_STAT_SAMPLES, "Samples"},
    {IDS_STAT_SUM, "Sum"},
    {IDS_STAT_AVG, "Avg"},
    {IDS_STAT_MAX, "Max"},
    {IDS_STAT_MIN, "Min"},
    {IDS_STAT_STD, "Std"},
    {IDS_TITLE_COMPLETE_STANDARD, "Complete Standard Report"},
    {IDS_TITLE_DAILY_STANDARD, "Daily Standard Report"},
    {IDS_TITLE_MONTHLY_STANDARD, "Monthly Standard Report"},
    {IDS_TITLE_ANNUAL_STANDARD, "Annual Standard Report"},
    {IDS_TITLE_CUSTOM_STANDARD, "Custom Standard Report"},
    {IDS_TITLE_UNKNOWN_STANDARD, "Unknown Standard Report"},
    {IDS_TITLE_COMPLETE_CONDENSED, "Complete Condensed Report"},
    {IDS_TITLE_DAILY_CONDENSED, "Daily Condensed Report"},
    {IDS_TITLE_MONTHLY_CONDENSED, "Monthly Condensed Report"},
    {IDS_TITLE_ANNUAL_CONDENSED, "Annual Condensed Report"},
    {IDS_TITLE_CUSTOM_CONDENSED, "Custom Condensed Report"},
    {IDS_TITLE_UNKNOWN_CONDENSED, "Unknown Condensed Report"},
    {IDS_TIME_LIMIT_MODE_FIXED, "Always report in the specified time limit."},
    {IDS_TIME_LIMIT_MODE_CURRENT, "Update report time limit to current time."},
    {IDS_TIME_LIMIT_MODE_PREVIOUS, "Update report time limit to previous time interval."},
    {IDS_TIME_LIMIT_MODE_INTERVAL, "Use time interval from current time to set time limit."},
    {IDS_TIME_LIMIT_MODE_DATA_INTERVAL, "Use timestamp of the most recent data to set time limit."},
}};

} // namespace

CString LoadReportModelString(UINT nID)
{
    if (std::optional<std::string> text = AfxResolveString(nID))
        return CString(*text);
    for (const auto& [id, text] : kReportModelStrings) {
        if (id == nID)
            return CString(text);
    }
    return CString();
}
