#pragma once
// The points a PDF graph trace gets from a report column's samples. Up to
// 4000 records every sample becomes a point; above that the samples are
// taken in buckets of records / 2000 and each full bucket gives its lowest
// and its highest value, in record order, so a trace holds about 4000
// points however long the report.

#include <vector>

struct CPdfTracePoint {
    double time = 0.0;   // seconds since 1970
    double value = 0.0;
};

// Record counts above this are thinned.
constexpr int kPdfTraceFullDetailRecords = 4000;
// Times before this (300 days after 1970) stand for no time.
constexpr double kPdfTraceEarliestTime = 25920000.0;

// samples: the column's samples that are shown, in record order;
// nRecords: the largest record count among the report's columns.
std::vector<CPdfTracePoint> PdfTracePoints(const std::vector<CPdfTracePoint>& samples, int nRecords);
