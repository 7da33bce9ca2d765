#pragma once
// String-table texts of the report model. Each id keeps its text here too,
// so that the model speaks the same words when no string table is
// installed (tools, tests).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

enum ReportModelStringId : UINT {
    // Statistic kinds, in kind order.
    IDS_STAT_SAMPLES = 64100,
    IDS_STAT_SUM = 64101,
    IDS_STAT_AVG = 64102,
    IDS_STAT_MAX = 64103,
    IDS_STAT_MIN = 64104,
    IDS_STAT_STD = 64105,
    // Report titles by time-limit type (0 to 4, then any other type),
    // standard and condensed.
    IDS_TITLE_COMPLETE_STANDARD = 64110,
    IDS_TITLE_DAILY_STANDARD = 64111,
    IDS_TITLE_MONTHLY_STANDARD = 64112,
    IDS_TITLE_ANNUAL_STANDARD = 64113,
    IDS_TITLE_CUSTOM_STANDARD = 64114,
    IDS_TITLE_UNKNOWN_STANDARD = 64115,
    IDS_TITLE_COMPLETE_CONDENSED = 64120,
    IDS_TITLE_DAILY_CONDENSED = 64121,
    IDS_TITLE_MONTHLY_CONDENSED = 64122,
    IDS_TITLE_ANNUAL_CONDENSED = 64123,
    IDS_TITLE_CUSTOM_CONDENSED = 64124,
    IDS_TITLE_UNKNOWN_CONDENSED = 64125,
    // Time-limit modes 0 to 4, as the setup page describes them.
    IDS_TIME_LIMIT_MODE_FIXED = 64130,
    IDS_TIME_LIMIT_MODE_CURRENT = 64131,
    IDS_TIME_LIMIT_MODE_PREVIOUS = 64132,
    IDS_TIME_LIMIT_MODE_INTERVAL = 64133,
    IDS_TIME_LIMIT_MODE_DATA_INTERVAL = 64134,
};

// The text of a string id: from the installed string table when it knows
// the id, else the model's own copy; empty for an id the model does not
// know.
CString LoadReportModelString(UINT nID);
