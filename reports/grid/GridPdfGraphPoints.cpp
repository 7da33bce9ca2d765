#include "reports/grid/GridPdfGraphPoints.h"

#include <algorithm>
#include <cstddef>

namespace {

bool GridGraphHasValue(const CTimeStampData& record)
{
    return (record.GetStatus() & CTimeStampData::kNotValid) == 0;
}

CGridGraphPoint GridGraphPointOf(const CTimeStampData& record, double dLow, double dHigh)
{
    CGridGraphPoint point;
    point.time = static_cast<double>(record.GetTime().GetTime());
    // std::clamp needs low <= high; a fixed range given upside down holds
    // the values at its first bound.
    point.value = std::max(dLow, std::min(record.GetValue(), dHigh));
    return point;
}

}  // namespace

std::vector<CGridGraphPoint> GridPdfGraphPoints(const std::vector<CTimeStampData>& records, double dLow,
                                                double dHigh)
{
    std::vector<CGridGraphPoint> points;
    const std::size_t n = records.size();
    if (n <= static_cast<std::size_t>(kGridGraphFullDetailRecords)) {
        for (const CTimeStampData& record : records) {
            if (GridGraphHasValue(record))
                points.push_back(GridGraphPointOf(record, dLow, dHigh));
        }
        return points;
    }
    const std::size_t run = n / kGridGraphRuns;
    points.reserve(2 * kGridGraphRuns);
    // Records after the last full run are left out.
    for (std::size_t first = 0; first + run <= n; first += run) {
        bool found = false;
        std::size_t largest = first;
        std::size_t smallest = first;
        CGridGraphPoint high;
        CGridGraphPoint low;
        for (std::size_t k = first; k < first + run; ++k) {
            if (!GridGraphHasValue(records[k]))
                continue;
            const CGridGraphPoint point = GridGraphPointOf(records[k], dLow, dHigh);
            // On equal values the later record wins.
            if (!found || point.value >= high.value) {
                high = point;
                largest = k;
            }
            if (!found || point.value <= low.value) {
                low = point;
                smallest = k;
            }
            found = true;
        }
        if (!found)
            continue;
        // In record order; the largest first when one record is both.
        if (smallest < largest) {
            points.push_back(low);
            points.push_back(high);
        } else {
            points.push_back(high);
            points.push_back(low);
        }
    }
    return points;
}
