#include "graphics/charts/CHtmlGraph.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "graphics/charts/AxisScale.h"
#include "graphics/charts/CGraphData.h"
#include "graphics/charts/GdOnDemand.h"
#include "platform/afx/AtomicReplace.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <gd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr double DefaultWidth = 690;
constexpr double DefaultHeight = 285;
constexpr double DefaultRightMargin = 30;
constexpr double DefaultLeftMargin = 70;
constexpr double DefaultBottomMargin = 55;
constexpr double DefaultTopMargin = 50;

constexpr double LabelPoints = 8;
constexpr double LegendPoints = 10;
constexpr double TitlePoints = 12;
// Not quite pi/2: the angle the vertical title has always been drawn at.
constexpr double VerticalTitleAngle = 1.56;
// Pixels kept free above and below a vertical title that had to shrink.
constexpr double VerticalTitleMargin = 5.0;

// Labels are left out when their width reaches these (first axis, others).
constexpr int FirstAxisLabelLimit = 70;
constexpr int FurtherAxisLabelLimit = 50;
constexpr int LegendSampleThickness = 3;
constexpr int MarkThickness = 3;
// The encoder caps this at its best quality.
constexpr int JpegQuality = 65536;

// Pixel coordinates are kept this far from the int range: the library clips
// what lies outside the image, and a NaN or an overflow never reaches it.
constexpr double PixelLimit = 1 << 20;
// Beyond any date the calendar breaks down (year 3000), kept inside 64 bits.
constexpr double MaxCalendarSeconds = 1e12;

int ToPixel(double value)
{
    if (std::isnan(value))
        return static_cast<int>(-PixelLimit);
    return static_cast<int>(std::clamp(value, -PixelLimit, PixelLimit));
}

// A line thickness from the graph data; a value that is no number draws 1.
int ToThickness(double value)
{
    if (!std::isfinite(value))
        return 1;
    return ToPixel(value);
}

// COLORREF 0x00BBGGRR to the library's opaque 0xRRGGBB.
int ToGdColor(COLORREF color)
{
    return static_cast<int>(((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF));
}

// "%1.*f" of the value; a negative count prints as printf does without one.
CString FormatValue(double value, int nDecimals)
{
    const int needed = std::snprintf(nullptr, 0, "%1.*f", nDecimals, value);
    if (needed <= 0)
        return CString();
    std::string text(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%1.*f", nDecimals, value);
    text.resize(static_cast<std::size_t>(needed));
    return CString(text.c_str());
}

void Line(gdImagePtr image, int x1, int y1, int x2, int y2, int color, int thickness)
{
    gdImageSetThickness(image, thickness);
    gdImageLine(image, x1, y1, x2, y2, color);
}

struct ImageDeleter {
    void operator()(gdImagePtr image) const { gdImageDestroy(image); }
};
using ImageHolder = std::unique_ptr<gdImageStruct, ImageDeleter>;

void GraphDiag(const CString& path, const char* reason)
{
    CString line;
    line.Format("Graph '%s' skipped: %s", path.GetString(), reason);
    GetDebugObj().DiagLine(line);
}

const char* FormatExtension(int nFormat)
{
    switch (nFormat) {
    case CHtmlGraph::FormatPng: return ".png";
    case CHtmlGraph::FormatJpeg: return ".jpg";
    case CHtmlGraph::FormatGif: return ".gif";
    default: return nullptr;
    }
}

}  // namespace

// Where the axes of the further series stand: the next offsets right of x1
// and left of x0, and the outermost axis on each side (for the legend box).
struct CHtmlGraph::AxisSides {
    int nRight = 0;
    int nLeft = 0;
    int nOutermostRight = 0;
    int nOutermostLeft = 0;
};

CHtmlGraph::CHtmlGraph() = default;

bool CHtmlGraph::IsMultiScale(const CGraphData& data)
{
    return GetAppProfile().m_bAlwaysUseMultiscaleGraph != 0 || data.m_nAxisCount > 1;
}

double CHtmlGraph::X(double t) const
{
    return (t - m_dTimeMin) * m_dXScale + m_dLeftMargin;
}

int CHtmlGraph::Y(double v) const
{
    return ToPixel(m_dHeight - m_dBottomMargin - (v - m_dValueMin) * m_dYScale);
}

void CHtmlGraph::SetValueAxis(double dMax, double dMin, int nDecimals)
{
    m_dValueMax = dMax;
    m_dValueMin = dMin;
    m_nDecimals = nDecimals;
}

void CHtmlGraph::GetTimeStep(double span, double& step, double& divisions) const
{
    struct TimeStepRow {
        double limit;
        double step;
        double divisions;
    };
    static constexpr TimeStepRow rows[] = {
        {60, 60, 4},
        {3600, 900, 15},
        {7200, 3600, 4},
        {43200, 7200, 2},
        {95040, 21600, 6},
        {604800, 86400, 4},
        {3628800, 604800, 7},
        {15552000, 2592000, 2},
        {31104000, 7776000, 3},
        {62208000, 15552000, 6},
        {186624000, 31104000, 2},
        {622080000, 155520000, 5},
    };
    const double s = std::fabs(span);
    step = 622080000;
    divisions = 2;
    for (const TimeStepRow& row : rows) {
        if (s <= row.limit) {
            step = row.step;
            divisions = row.divisions;
            break;
        }
    }
    // A negative count from the settings file would walk the time axis
    // backwards for ever; like 0 it leaves the automatic step.
    const CAppProfile& profile = GetAppProfile();
    if (profile.m_nNumXAxisMajorTick > 0)
        step = s / profile.m_nNumXAxisMajorTick;
    if (profile.m_nNumXAxisMinorTick > 0)
        divisions = profile.m_nNumXAxisMinorTick;
}

int CHtmlGraph::ComputeAxisTicks(BOOL bRounded, BOOL bShared)
{
    const bool rounded = bRounded && !bShared;
    const AxisScale scale = rounded ? RoundedAxisScale(m_dValueMax, m_dValueMin, m_nDecimals)
                                    : FourDivisionScale(m_dValueMax, m_dValueMin);
    m_dRangeThird = (m_dValueMax - m_dValueMin) / 3.0;
    m_nExtraDecimal = rounded && scale.unitStep ? 1 : 0;
    m_dValueMax = scale.high;
    m_dValueMin = scale.low;
    m_dTickStep = scale.step;
    m_dHalfStep = scale.halfStep;
    int count = scale.intervals;
    for (int k = 0; k <= count; ++k) {
        m_majorTicks[k] = scale.ticks[static_cast<std::size_t>(k)];
        m_minorTicks[k] = m_majorTicks[k] - m_dHalfStep;
    }

    int nFixed = GetAppProfile().m_nNumYAxisMajorTick;
    if (nFixed > 0) {
        // The tick tables end at 150 entries: ticks 0 ... M need M + 1.
        nFixed = std::min(nFixed, MajorTickSlots - 1);
        m_dTickStep = (m_dValueMax - m_dValueMin) / nFixed;
        m_dHalfStep = m_dTickStep / 2.0;
        for (int k = 0; k <= nFixed; ++k) {
            m_majorTicks[k] = std::min(m_dValueMin + k * m_dTickStep, m_dValueMax);
            m_minorTicks[k] = m_majorTicks[k] - m_dHalfStep;
        }
        count = nFixed;
    }
    m_nTickCount = count;
    return count;
}

void CHtmlGraph::SetLayout(const CGraphData& data)
{
    const int n = data.GetSeriesCount();
    const bool multiScale = IsMultiScale(data);
    m_dWidth = n > 8 ? DefaultWidth * n / 5 : DefaultWidth;
    m_dTopMargin = DefaultTopMargin;
    if (multiScale) {
        m_dRightMargin = (n / 2.0 + 1) * 40;
        m_dLeftMargin = m_dRightMargin + 25;
        m_dHeight = (n + 1) * 25 + DefaultHeight;
        m_dBottomMargin = (n + 1) * 25 + 65;
    } else {
        m_dRightMargin = DefaultRightMargin;
        m_dLeftMargin = DefaultLeftMargin;
        m_dHeight = DefaultHeight;
        m_dBottomMargin = DefaultBottomMargin;
    }
    const int a = data.m_nAxisCount;
    if (a >= 1 && n >= 1) {
        m_dRightMargin = (a / 2.0 + 1) * 40;
        m_dLeftMargin = m_dRightMargin + 25;
    }
}

BOOL CHtmlGraph::LoadAxis(CGraphData& data, int i, BOOL bAlwaysTicks, BOOL bShared)
{
    m_dValueMax = data.m_maxima[i];
    m_dValueMin = data.m_minima[i];
    m_nDecimals = data.m_decimals[i];
    m_nPointCount = data.m_pointCounts[i];
    m_nExtraDecimal = 0;
    m_nTickCount = 0;
    if (m_nPointCount <= 0 || !IsFiniteRange(m_dValueMax, m_dValueMin)) {
        m_dValueMax = EmptySeriesMax;
        m_dValueMin = EmptySeriesMin;
        m_nDecimals = 0;
    } else if (m_nPointCount <= 2 && m_dValueMax == m_dValueMin) {
        m_dValueMax += 1.0;
        m_dValueMin -= 1.0;
    }
    const BOOL bTicks = m_nPointCount > 2 || bAlwaysTicks;
    if (bTicks)
        ComputeAxisTicks(data.m_rounded[i], bShared);
    m_dValueSpan = m_dValueMax - m_dValueMin;
    m_dYScale = m_dValueSpan != 0.0 ? (m_dHeight - m_dBottomMargin - m_dTopMargin) / m_dValueSpan : 0.0;
    data.m_maxima[i] = m_dValueMax;
    data.m_minima[i] = m_dValueMin;
    return bTicks;
}

int CHtmlGraph::LabelWidth(int nExtra) const
{
    const int nDecimals = m_nDecimals + nExtra;
    const int nLongest = std::max(FormatValue(m_dValueMax, nDecimals).GetLength(),
                                  FormatValue(m_dValueMin, nDecimals).GetLength());
    return 6 * nLongest + 5;
}

void CHtmlGraph::DrawText(gdImagePtr image, int color, double points, int x, int y, const CString& text)
{
    if (text.IsEmpty())
        return;
    int brect[8] = {};
    std::string font = m_fontFile.GetStdString();
    std::string bytes = text.GetStdString();
    const char* error = gdImageStringFT(image, brect, color, font.data(), points, 0.0, x, y, bytes.data());
    if (error != nullptr && !m_bFontReported) {
        m_bFontReported = TRUE;
        CString line;
        line.Format("Graph text not drawn with the font '%s': %s", m_fontFile.GetString(), error);
        GetDebugObj().DiagLine(line);
    }
}

void CHtmlGraph::DrawAxisTicks(gdImagePtr image, int color, int axisX, int labelX, BOOL bLabels, BOOL bGrid)
{
    const int x1 = ToPixel(X(m_dTimeMax));
    const int nDecimals = m_nDecimals + m_nExtraDecimal;
    const int n = m_nTickCount;
    auto majorMark = [&](double v) { Line(image, axisX - 4, Y(v), axisX + 5, Y(v), color, MarkThickness); };
    auto minorMark = [&](double v) { Line(image, axisX - 2, Y(v), axisX + 3, Y(v), color, 1); };
    auto gridLine = [&](double v) {
        if (bGrid)
            Line(image, axisX + 5, Y(v), x1, Y(v), m_grid, 1);
    };
    auto label = [&](double v, double y) {
        if (bLabels)
            DrawText(image, color, LabelPoints, labelX, Y(y) + 4, FormatValue(v, nDecimals));
    };

    int i = 0;
    for (; i <= n && m_majorTicks[i] < m_dValueMax; ++i) {
        if (i < n)
            label(m_dValueMin + i * m_dTickStep, m_majorTicks[i]);
        if (i == 0)
            majorMark(m_majorTicks[0]);
        if (i + 1 < n) {
            majorMark(m_majorTicks[i + 1]);
            gridLine(m_majorTicks[i + 1]);
            minorMark(m_minorTicks[i + 1]);
            gridLine(m_minorTicks[i + 1]);
        }
    }
    if (i != n || n <= 0)
        return;
    const double last = m_majorTicks[n] - m_majorTicks[n - 1];
    if (last > 0.98 * m_dTickStep) {
        label(m_majorTicks[n], m_majorTicks[n]);
        majorMark(m_majorTicks[n]);
        gridLine(m_majorTicks[n]);
    }
    if (last > 0.99 * m_dHalfStep) {
        minorMark(m_majorTicks[n - 1] + m_dHalfStep);
        gridLine(m_majorTicks[n - 1] + m_dHalfStep);
    }
}

void CHtmlGraph::DrawTimeMarkers(gdImagePtr image, const std::vector<CTime>& times,
                                 const std::vector<CString>& labels, int w0)
{
    const std::size_t count = std::min(times.size(), labels.size());
    const int top = ToPixel(PlotTop());
    const int bottom = ToPixel(PlotBottom());
    for (std::size_t k = 0; k < count; ++k) {
        if (labels[k].IsEmpty())
            continue;
        const int xm = ToPixel(X(static_cast<double>(times[k].GetTime())));
        Line(image, xm, bottom, xm, top, m_black, MarkThickness);
        const int y = top + 12 + 10 * static_cast<int>(k);
        if (xm < m_dWidth / 2) {
            DrawText(image, m_black, LabelPoints, xm + w0, y, labels[k]);
            Line(image, xm, y, xm + w0, y, m_black, 1);
        } else {
            DrawText(image, m_black, LabelPoints, xm - 6 * labels[k].GetLength(), y, labels[k]);
            Line(image, xm, y, xm - w0, y, m_black, 1);
        }
    }
}

void CHtmlGraph::DrawLegendEntry(gdImagePtr image, const CGraphData& data, int i)
{
    const int y = ToPixel(PlotBottom() + 77 + 25 * i);
    const int xEnd = ToPixel(m_dWidth / 3);
    Line(image, ToPixel(X(m_dTimeMin)) + 10, y, xEnd, y, ToGdColor(data.m_colors[i]), ToThickness(data.m_thickness[i]));
    DrawText(image, m_black, LegendPoints, xEnd + 10, y + 4, data.m_legends[i]);
    gdImageSetThickness(image, LegendSampleThickness);
}

void CHtmlGraph::DrawFurtherAxes(gdImagePtr image, CGraphData& data, BOOL bShared, int w0, AxisSides& sides)
{
    const int x0 = ToPixel(X(m_dTimeMin));
    const int x1 = ToPixel(X(m_dTimeMax));
    sides.nLeft = w0 + 20;
    bool right = true;
    for (int i = 1; i < data.GetSeriesCount(); ++i) {
        const BOOL bTicks = LoadAxis(data, i, FALSE, bShared);
        if (data.m_ownAxis[i] != 0) {
            const int color = ToGdColor(data.m_colors[i]);
            const int wi = LabelWidth(m_nExtraDecimal);
            int axisX = 0;
            int labelX = 0;
            if (right) {
                axisX = x1 + sides.nRight;
                labelX = axisX + 10;
                sides.nOutermostRight = sides.nRight;
                sides.nRight += wi + 20;
            } else {
                axisX = x0 - sides.nLeft;
                labelX = x0 - (sides.nLeft + wi);
                sides.nOutermostLeft = sides.nLeft;
                sides.nLeft += wi + 20;
            }
            right = !right;
            const BOOL bLabels = wi < FurtherAxisLabelLimit;
            if (bTicks && m_nPointCount > 2) {
                DrawAxisTicks(image, color, axisX, labelX, bLabels, FALSE);
            } else if (m_nPointCount > 0) {
                for (double v : {m_dValueMin, m_dValueMax}) {
                    if (bLabels)
                        DrawText(image, color, LabelPoints, labelX, Y(v) + 4, FormatValue(v, m_nDecimals));
                    Line(image, axisX - 4, Y(v), axisX + 5, Y(v), color, MarkThickness);
                }
            }
            Line(image, axisX, Y(m_dValueMin), axisX, Y(m_dValueMax), color, 1);
        }
        gdImageSetThickness(image, LegendSampleThickness);
        DrawLegendEntry(image, data, i);
    }
}

void CHtmlGraph::DrawTimeMinorTicks(gdImagePtr image, double from, double to, double limit)
{
    const int bottom = ToPixel(PlotBottom());
    const int top = ToPixel(PlotTop());
    const int nDivisions = ToPixel(m_dTimeDivisions);
    for (int m = 1; m < nDivisions; ++m) {
        const double x = from + (to - from) * m / m_dTimeDivisions;
        if (x > limit)
            break;
        Line(image, ToPixel(x), bottom + 3, ToPixel(x), bottom - 2, m_black, 1);
        Line(image, ToPixel(x), bottom - 2, ToPixel(x), top, m_grid, 1);
    }
}

BOOL CHtmlGraph::DrawTimeAxis(gdImagePtr image, const CString& lowerFmt, const CString& upperFmt)
{
    const double x1 = X(m_dTimeMax);
    const int bottom = ToPixel(PlotBottom());
    const int top = ToPixel(PlotTop());
    gdImageSetThickness(image, 1);
    double x = X(m_dTimeMin);
    double previous = x;
    for (int k = 1; x <= x1; ++k) {
        const int px = ToPixel(x);
        Line(image, px, bottom + 5, px, bottom - 4, m_black, MarkThickness);
        Line(image, px, bottom - 4, px, top, m_grid, 1);
        // Before 1970 (or past the calendar's end) a tick has no date to label.
        const double tickTime = m_dTimeMin + (k - 1) * m_dTimeStep;
        if (std::fabs(tickTime) > MaxCalendarSeconds)
            return FALSE;
        const CTime t(static_cast<__time64_t>(tickTime));
        if (t.GetYear() < 1970)
            return FALSE;
        DrawText(image, m_black, LabelPoints, px - 20, bottom + 15, t.Format(upperFmt));
        DrawText(image, m_black, LabelPoints, px - 20, bottom + 28, t.Format(lowerFmt));
        if (k > 1)
            DrawTimeMinorTicks(image, previous, x, x1);
        previous = x;
        x = X(m_dTimeMin + k * m_dTimeStep);
    }
    Line(image, ToPixel(x1), bottom, ToPixel(x1), top, m_grid, 1);
    DrawTimeMinorTicks(image, previous, previous + m_dTimeStep * m_dXScale, x1);
    return TRUE;
}

void CHtmlGraph::DrawCenteredText(gdImagePtr image, int color, const CString& fontFile, double points, int y,
                                  const CString& text)
{
    if (text.IsEmpty())
        return;
    int brect[8] = {};
    std::string font = fontFile.GetStdString();
    std::string bytes = text.GetStdString();
    if (gdImageStringFT(nullptr, brect, color, font.data(), points, 0.0, 0, 0, bytes.data()) != nullptr)
        return;
    const int x = static_cast<int>((m_dWidth - (brect[2] - brect[0])) / 2);
    gdImageStringFT(image, brect, color, font.data(), points, 0.0, x, y, bytes.data());
}

void CHtmlGraph::DrawVerticalTitle(gdImagePtr image, int color, const CString& fontFile, const CString& text)
{
    if (text.IsEmpty())
        return;
    int brect[8] = {};
    std::string font = fontFile.GetStdString();
    std::string bytes = text.GetStdString();
    double points = LegendPoints;
    if (gdImageStringFT(nullptr, brect, color, font.data(), points, VerticalTitleAngle, 0, 0, bytes.data()) != nullptr)
        return;
    int d = brect[3] - brect[1];
    // Centred on the plot, a title longer than the image can hold there
    // would run off its top and lose its end (a unit cut in half): such a
    // title is drawn smaller, just small enough to show whole.
    const double centre = (PlotTop() + PlotBottom()) / 2.0;
    const double room = 2.0 * std::min(centre, m_dHeight - centre) - 2.0 * VerticalTitleMargin;
    if (room > 0.0 && std::abs(d) > room) {
        points *= room / std::abs(d);
        if (gdImageStringFT(nullptr, brect, color, font.data(), points, VerticalTitleAngle, 0, 0, bytes.data()) !=
            nullptr)
            return;
        d = brect[3] - brect[1];
    }
    const int top = ToPixel(PlotTop());
    const int bottom = ToPixel(PlotBottom());
    const int y = (top - bottom - d) / 2 + bottom;
    gdImageStringFT(image, brect, color, font.data(), points, VerticalTitleAngle, 11, y, bytes.data());
}

void CHtmlGraph::DrawSeries(gdImagePtr image, CGraphData* pData)
{
    const CAppProfile& profile = GetAppProfile();
    const int suspectColor = ToGdColor(profile.m_crSuspectTraceColor);
    const int badColor = ToGdColor(profile.m_crBadTraceColor);
    for (int i = 0; i < pData->GetSeriesCount(); ++i) {
        const std::vector<double>& times = pData->m_times[i];
        const std::vector<double>& values = pData->m_values[i];
        const std::vector<int>& flags = pData->m_flags[i];
        // A point count beyond the stored points counts only what is there.
        const int n = std::min({pData->m_pointCounts[i], static_cast<int>(times.size()),
                                static_cast<int>(values.size())});
        if (n <= 2)
            continue;
        double dMax = pData->m_maxima[i];
        double dMin = pData->m_minima[i];
        if (!IsFiniteRange(dMax, dMin))
            continue;
        if (dMax == dMin) {
            dMax += 1.0;
            dMin -= 1.0;
        }
        m_dValueMax = dMax;
        m_dValueMin = dMin;
        m_dValueSpan = dMax - dMin;
        m_dYScale = (m_dHeight - m_dBottomMargin - m_dTopMargin) / m_dValueSpan;

        const double d1 = times[1] - times[0];
        const double d2 = times[2] - times[1];
        if (d1 == 0.0 && d2 == 0.0)
            continue;
        const double gapLimit = 2 * std::min(d1, d2);
        const int color = ToGdColor(pData->m_colors[i]);
        gdImageSetThickness(image, ToThickness(pData->m_thickness[i]));
        auto clampValue = [&](double v) { return std::max(std::min(v, dMax), dMin); };
        for (int j = 1; j < n; ++j) {
            if (pData->m_bBrokenLines != 0 && times[j] - times[j - 1] >= gapLimit)
                continue;
            if (!std::isfinite(values[j - 1]) || !std::isfinite(values[j]) || !std::isfinite(times[j - 1]) ||
                !std::isfinite(times[j]))
                continue;
            const int flag = j < static_cast<int>(flags.size()) ? flags[static_cast<std::size_t>(j)] : 0;
            int segmentColor = color;
            if ((flag & CGraphData::FlagSuspect) != 0)
                segmentColor = suspectColor;
            else if ((flag & CGraphData::FlagBad) != 0)
                segmentColor = badColor;
            gdImageLine(image, ToPixel(X(times[j - 1])), Y(clampValue(values[j - 1])), ToPixel(X(times[j])),
                        Y(clampValue(values[j])), segmentColor);
        }
    }
}

namespace {

// Writes an encoded image; the buffer is the library's and freed here.
BOOL WriteBuffer(const CString& fileName, void* buffer, int size)
{
    if (buffer == nullptr) {
        GraphDiag(fileName, "the image could not be encoded.");
        return FALSE;
    }
    std::unique_ptr<void, void (*)(void*)> owned(buffer, gdFree);
    // Written beside the previous image and renamed over it once whole: a
    // failed or killed write keeps the previous one.
    CAtomicReplace replace(fileName.GetString());
    if (!replace.Begin()) {
        GraphDiag(fileName, "the file cannot be created.");
        return FALSE;
    }
    if (replace.Write(buffer, static_cast<std::size_t>(size)) && replace.Commit())
        return TRUE;
    GraphDiag(fileName, "the file could not be written.");
    return FALSE;
}

}  // namespace

BOOL CHtmlGraph::WritePng(const CString& fileName, gdImagePtr image)
{
    int size = 0;
    void* buffer = gdImagePngPtr(image, &size);
    return WriteBuffer(fileName, buffer, size);
}

BOOL CHtmlGraph::WriteJpeg(const CString& fileName, gdImagePtr image)
{
    int size = 0;
    void* buffer = gdImageJpegPtr(image, &size, JpegQuality);
    return WriteBuffer(fileName, buffer, size);
}

BOOL CHtmlGraph::WriteGif(const CString& fileName, gdImagePtr image)
{
    int size = 0;
    void* buffer = gdImageGifPtr(image, &size);
    return WriteBuffer(fileName, buffer, size);
}

BOOL CHtmlGraph::WriteEncoded(const CString& path, gdImagePtr image, int nFormat)
{
    const CString fileName = path + FormatExtension(nFormat);
    switch (nFormat) {
    case FormatPng: return WritePng(fileName, image);
    case FormatJpeg: return WriteJpeg(fileName, image);
    default: return WriteGif(fileName, image);
    }
}

void CHtmlGraph::DrawGraph(const CString& path, const CString& timeTitle, const CString& title1,
                           const CString& title2, CGraphData* pData, const std::vector<CTime>& markerTimes,
                           const std::vector<CString>& markerLabels, int nFormat, const CString& lowerTimeFmt,
                           const CString& upperTimeFmt)
{
    if (FormatExtension(nFormat) == nullptr) {
        GraphDiag(path, "the image format is unknown.");
        return;
    }
    if (pData == nullptr || pData->GetSeriesCount() <= 0) {
        GraphDiag(path, "the graph data has no series.");
        return;
    }
    CGraphData& data = *pData;
    if (!IsFiniteRange(data.m_dEndTime, data.m_dStartTime) || !(data.m_dEndTime > data.m_dStartTime)) {
        GraphDiag(path, "the time range is empty.");
        return;
    }

    SetLayout(data);
    m_dTimeMin = data.m_dStartTime;
    m_dTimeMax = data.m_dEndTime;
    m_dTimeSpan = m_dTimeMax - m_dTimeMin;
    m_dXScale = (m_dWidth - m_dLeftMargin - m_dRightMargin) / m_dTimeSpan;
    GetTimeStep(m_dTimeSpan, m_dTimeStep, m_dTimeDivisions);

    ImageHolder holder(gdImageCreateTrueColor(ToPixel(m_dWidth), ToPixel(m_dHeight)));
    if (!holder) {
        // Where libgd itself is missing, the reason is the library's.
        const std::string missing = GdLibraryError();
        GraphDiag(path, missing.empty() ? "the image could not be created."
                                        : ("the image could not be created. " + missing).c_str());
        return;
    }
    gdImagePtr image = holder.get();
    m_black = gdImageColorAllocate(image, 0, 0, 0);
    m_grey = gdImageColorAllocate(image, 180, 180, 180);
    gdImageFill(image, 8, 8, ToGdColor(data.m_crBackground));
    m_grid = ToGdColor(data.m_crGrid);
    m_fontFile = MakeShippedProgramPath("arial.ttf", PATH_SYSTEM);
    m_bFontReported = FALSE;

    const BOOL bShared = data.m_bShareCompatible != 0;
    if (bShared)
        data.ComputeAxisRanges();

    const int x0 = ToPixel(X(m_dTimeMin));
    LoadAxis(data, 0, TRUE, bShared);
    const int w0 = LabelWidth(m_nExtraDecimal);
    DrawAxisTicks(image, ToGdColor(data.m_colors[0]), x0, x0 - w0, w0 < FirstAxisLabelLimit, TRUE);
    DrawTimeMarkers(image, markerTimes, markerLabels, w0);

    const bool multiScale = IsMultiScale(data);
    if (multiScale)
        DrawLegendEntry(image, data, 0);
    else if (data.GetSeriesCount() == 1)
        DrawVerticalTitle(image, m_black, m_fontFile, data.m_legends[0]);

    AxisSides sides;
    DrawFurtherAxes(image, data, bShared, w0, sides);
    if (multiScale) {
        const int left = x0 - sides.nOutermostLeft;
        const int right = ToPixel(X(m_dTimeMax)) + sides.nOutermostRight;
        const int boxTop = ToPixel(PlotBottom() + 65);
        const int boxBottom = ToPixel(PlotBottom() + m_dBottomMargin - 25);
        Line(image, left, boxTop, right, boxTop, m_grey, LegendSampleThickness);
        Line(image, right, boxTop, right, boxBottom, m_grey, LegendSampleThickness);
        Line(image, right, boxBottom, left, boxBottom, m_grey, LegendSampleThickness);
        Line(image, left, boxBottom, left, boxTop, m_grey, LegendSampleThickness);
    }

    if (!DrawTimeAxis(image, lowerTimeFmt, upperTimeFmt)) {
        GraphDiag(path, "a time-axis tick has no date (before 1970).");
        return;
    }
    const int bottom = ToPixel(PlotBottom());
    const int top = ToPixel(PlotTop());
    DrawCenteredText(image, m_black, m_fontFile, LegendPoints, bottom + 45, timeTitle);
    DrawCenteredText(image, m_black, m_fontFile, TitlePoints, top - 25, title1);
    DrawCenteredText(image, m_black, m_fontFile, TitlePoints, top - 5, title2);

    DrawSeries(image, pData);

    const int x1 = ToPixel(X(m_dTimeMax));
    Line(image, x0, bottom, x1, bottom, m_black, 2);
    Line(image, x0, bottom, x0, top, m_black, 2);
    WriteEncoded(path, image, nFormat);
}
