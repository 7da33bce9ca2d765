#include "reports/output/PdfTracePoints.h"

#include <cstddef>

namespace {

// Each full bucket gives two points: buckets of records / 2000 samples.
constexpr int kPdfTraceBucketDivisor = 2000;

bool HasTime(const CPdfTracePoint& point)
{
    return point.time >= kPdfTraceEarliestTime;
}

}  // namespace

std::vector<CPdfTracePoint> PdfTracePoints(const std::vector<CPdfTracePoint>& samples, int nRecords)
{
    std::vector<CPdfTracePoint> points;
    if (nRecords <= kPdfTraceFullDetailRecords) {
        for (const CPdfTracePoint& sample : samples) {
            if (HasTime(sample))
                points.push_back(sample);
        }
        return points;
    }
    const std::size_t bucket = static_cast<std::size_t>(nRecords / kPdfTraceBucketDivisor);
    points.reserve(2 * (samples.size() / bucket));
    for (std::size_t first = 0; first + bucket <= samples.size(); first += bucket) {
        std::size_t low = first;
        std::size_t high = first;
        for (std::size_t k = first + 1; k < first + bucket; ++k) {
            // A later equal value replaces the earlier one.
            if (samples[k].value <= samples[low].value)
                low = k;
            if (samples[k].value >= samples[high].value)
                high = k;
        }
        if (!HasTime(samples[low]) || !HasTime(samples[high]))
            continue;
        points.push_back(samples[low < high ? low : high]);
        points.push_back(samples[low < high ? high : low]);
    }
    return points;
}
