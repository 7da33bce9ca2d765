#pragma once
// The points of one report item's graph in the report grid's PDF. Up to
// 4000 records every record with a value is a point; a longer report is
// taken in runs of records / 2000 records, and each run gives its largest
// and its smallest value in record order, so a graph never holds more than
// 4000 points. Values are held inside the graph's value range.

#include "core/CTimeStampData.h"

#include <vector>

struct CGridGraphPoint {
    double time = 0.0;   // seconds since 1970
    double value = 0.0;
};

// Reports of more records than this are reduced to runs.
constexpr int kGridGraphFullDetailRecords = 4000;
// The number of runs a reduced report is taken in.
constexpr int kGridGraphRuns = 2000;

// records: the item's records 0 to R - 1 of the report (R the report's
// record count); a record whose status has bit 0x1 has no value.
std::vector<CGridGraphPoint> GridPdfGraphPoints(const std::vector<CTimeStampData>& records, double dLow,
                                                double dHigh);
