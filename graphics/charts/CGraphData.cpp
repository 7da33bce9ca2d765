#include "graphics/charts/CGraphData.h"

#include "graphics/charts/AxisScale.h"
#include "model/ParmFunctions.h"

#include <algorithm>

CGraphData::CGraphData(int nSeries, int nCapacity)
{
    if (nSeries <= 0 || nCapacity <= 0)
        return;
    m_nSeries = nSeries;
    const auto n = static_cast<std::size_t>(nSeries);
    m_times.resize(n);
    m_values.resize(n);
    m_flags.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_times[i].reserve(static_cast<std::size_t>(nCapacity));
        m_values[i].reserve(static_cast<std::size_t>(nCapacity));
        m_flags[i].reserve(static_cast<std::size_t>(nCapacity));
    }
    m_colors.resize(n);
    m_names.resize(n);
    m_legends.resize(n);
    m_pointCounts.resize(n);
    m_maxima.resize(n);
    m_minima.resize(n);
    m_decimals.resize(n);
    m_thickness.resize(n);
    m_ownAxis.resize(n);
    m_rounded.resize(n, 0);
    m_callerFlags.resize(n);
    m_parmIds.reserve(n);
    Reset();
}

void CGraphData::ResetSeries(int i)
{
    m_times[i].clear();
    m_values[i].clear();
    m_flags[i].clear();
    m_names[i].Empty();
    m_legends[i].Empty();
    m_colors[i] = 0;
    m_pointCounts[i] = 0;
    m_maxima[i] = 0.0;
    m_minima[i] = -1.0;
    m_decimals[i] = -1;
    m_thickness[i] = 1.0;
    m_ownAxis[i] = 1;
    m_callerFlags[i] = 0;
}

void CGraphData::Reset()
{
    for (int i = 0; i < m_nSeries; ++i)
        ResetSeries(i);
    m_dEndTime = 0.0;
    m_dStartTime = 0.0;
    m_crGrid = 0;
    m_nCallerField = 0;
    m_crBackground = 0;
    m_bShareCompatible = 0;
    m_parmIds.clear();
}

int CGraphData::ComputeAxisTicks(BOOL bRounded, int nDecimals)
{
    const AxisScale scale = bRounded ? RoundedAxisScale(m_dWorkMax, m_dWorkMin, nDecimals)
                                     : FourDivisionScale(m_dWorkMax, m_dWorkMin);
    m_dWorkMax = scale.high;
    m_dWorkMin = scale.low;
    return scale.intervals;
}

void CGraphData::ScaleSeries(int i)
{
    m_dWorkMax = m_maxima[i];
    m_dWorkMin = m_minima[i];
    const int nPoints = m_pointCounts[i];
    if (nPoints >= 3) {
        ComputeAxisTicks(m_rounded[i], m_decimals[i]);
    } else if (nPoints >= 1) {
        if (m_dWorkMax == m_dWorkMin) {
            m_dWorkMax += 1.0;
            m_dWorkMin -= 1.0;
        }
    } else {
        m_dWorkMax = EmptySeriesMax;
        m_dWorkMin = EmptySeriesMin;
    }
    // NaN or infinite values leave no range to draw against.
    if (!IsFiniteRange(m_dWorkMax, m_dWorkMin)) {
        m_dWorkMax = EmptySeriesMax;
        m_dWorkMin = EmptySeriesMin;
    }
    if (m_dWorkMax == m_dWorkMin) {
        m_dWorkMax += 1.0;
        m_dWorkMin -= 1.0;
    }
    m_maxima[i] = m_dWorkMax;
    m_minima[i] = m_dWorkMin;
}

void CGraphData::ShareCompatibleRanges()
{
    // A series without a parameter id has nothing to be compatible with.
    const int nIds = std::min(m_nSeries, static_cast<int>(m_parmIds.size()));
    for (int i = 0; i < nIds; ++i) {
        for (int j = i + 1; j < nIds; ++j) {
            if (m_pointCounts[i] < 1 || m_pointCounts[j] < 1)
                continue;
            if (!IsCompatibleParmNID(m_parmIds[i], m_parmIds[j]))
                continue;
            const double dMax = std::max(m_maxima[i], m_maxima[j]);
            const double dMin = std::min(m_minima[i], m_minima[j]);
            m_maxima[i] = m_maxima[j] = dMax;
            m_minima[i] = m_minima[j] = dMin;
        }
    }
}

void CGraphData::ComputeAxisRanges()
{
    for (int i = 0; i < m_nSeries; ++i)
        ScaleSeries(i);
    if (m_bShareCompatible != 0)
        ShareCompatibleRanges();
}

void CGraphData::MakeColorsDistinct()
{
    for (int i = 0; i < m_nSeries; ++i) {
        for (int j = i + 1; j < m_nSeries; ++j) {
            if (m_colors[j] == m_crBackground)
                m_colors[j] = VaryColor(m_crBackground, j);
            if (m_colors[i] == m_colors[j]) {
                m_colors[j] = VaryColor(m_colors[j], j);
                if (j / 7 > 0)
                    m_colors[j] += static_cast<COLORREF>(50 * j);
            }
            if (m_colors[i] == m_colors[j])
                m_colors[j] += static_cast<COLORREF>(50 * j);
        }
    }
}

namespace {

// A channel product truncated toward zero and folded back below 256.
int FoldChannel(double value)
{
    int channel = static_cast<int>(value);
    while (channel >= 256)
        channel -= 255;
    return channel;
}

}  // namespace

COLORREF CGraphData::VaryColor(COLORREF color, int index)
{
    if (index < 0)
        return color;
    const double r = color & 0xFF;
    const double g = (color >> 8) & 0xFF;
    const double b = (color >> 16) & 0xFF;
    const double k = index / 7 + 1;
    double newR = 0.0;
    double newG = 0.0;
    double newB = 0.0;
    switch (index % 7) {
    case 0: newR = g * k; newG = b * k; newB = r * k; break;
    case 1: newR = b * k; newG = r * k; newB = g * k; break;
    case 2: newR = b + 128 * k; newG = r + 128 * k; newB = g * k; break;
    case 3: newR = b + 64 * k; newG = r * k; newB = g + 64 * k; break;
    case 4: newR = b * k; newG = r * k; newB = g + 192 * k; break;
    case 5: newR = b + 128 * k; newG = r + 128 * k; newB = g + 128 * k; break;
    default: newR = g + 32 * k; newG = b + 64 * k; newB = r * k + 128; break;
    }
    return static_cast<COLORREF>(FoldChannel(newB) << 16 | FoldChannel(newG) << 8 | FoldChannel(newR));
}
