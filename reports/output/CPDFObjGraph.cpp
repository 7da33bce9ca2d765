// The time-series graph of the PDF writer: plot area, grid, time axis, one
// value axis per series, legend, titles, series and time markers.

#include "reports/output/CPDFObj.h"

#include "graphics/charts/CGraphData.h"
#include "reports/output/PdfAxisScale.h"
#include "reports/output/PdfPlotDomain.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>

namespace {

constexpr float kGraphPointsPerInch = 72.0f;
constexpr float kGraphLineWidth = 0.5f;
constexpr float kGraphTitlePoints = 11.0f;
constexpr float kGraphTitleRise = 13.0f;
constexpr float kTimeNumberPoints = 8.0f;
constexpr float kTimeLabelPoints = 9.0f;
constexpr float kValueNumberPoints = 6.0f;
constexpr float kValueLabelPoints = 7.0f;
constexpr float kLegendPoints = 8.0f;
constexpr float kMarkerPoints = 6.0f;
constexpr float kMarkerLineWidth = 3.0f;
constexpr float kLegendFrameGrey = 0.5f;
// Half lengths of the ticks, centred on their axis.
constexpr float kMajorTickPoints = 3.0f;
constexpr float kMinorTickPoints = 1.5f;
// Gap between an axis and its numbers.
constexpr float kAxisNumberGap = 4.0f;
// Below these a page leaves no room for a plot; the graph keeps a small one.
constexpr float kSmallestPlotInches = 0.5f;
// More ticks than this on one axis come from bad settings or data; such an
// axis shows its ends only.
constexpr int kMostAxisTicks = 400;
// Time-axis numbers about one per inch.
constexpr float kTimeNumberSpacingInches = 1.0f;

// Steps of the time axis in seconds; the first that keeps the numbers apart
// is taken, multiples of a year beyond the last.
constexpr double kTimeAxisSteps[] = {
    60, 300, 900, 1800, 3600, 2 * 3600, 3 * 3600, 6 * 3600, 12 * 3600, 86400, 2 * 86400, 7 * 86400,
    14 * 86400, 30 * 86400, 91 * 86400, 182 * 86400, 365 * 86400,
};

struct GraphTickRun {
    double first = 0.0;
    double step = 0.0;
    int count = 0;
};

// Values bottom + k x step up to the top, or just the two ends when there
// would be too many.
GraphTickRun ValueTicks(double dBottom, double dTop, double dStep)
{
    GraphTickRun run;
    run.first = dBottom;
    const double n = (dTop - dBottom) / dStep;
    if (!(dStep > 0.0) || !std::isfinite(n) || n > kMostAxisTicks) {
        run.step = dTop - dBottom;
        run.count = 2;
        return run;
    }
    run.step = dStep;
    // A tick at the top itself, within rounding.
    run.count = static_cast<int>(std::floor(n + 1.0e-9)) + 1;
    return run;
}

long LocalOffsetSeconds(double seconds)
{
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

CString FormatLocalTime(double seconds, const char* pszFormat)
{
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, pszFormat, &local);
    return text;
}

// Time ticks at whole steps of local time across the domain.
std::vector<double> TimeTicks(const CPdfPlotDomain& domain)
{
    const double span = domain.dDays * CPdfPlotDomain::kSecondsPerDay;
    const double most = std::max(2.0, static_cast<double>(domain.fWidth / kGraphPointsPerInch /
                                                          kTimeNumberSpacingInches));
    double step = 0.0;
    for (double candidate : kTimeAxisSteps) {
        if (span / candidate <= most) {
            step = candidate;
            break;
        }
    }
    if (step == 0.0)
        step = std::ceil(span / most / kTimeAxisSteps[std::size(kTimeAxisSteps) - 1]) *
               kTimeAxisSteps[std::size(kTimeAxisSteps) - 1];
    const double offset = static_cast<double>(LocalOffsetSeconds(domain.dStart));
    double t = std::ceil((domain.dStart + offset) / step) * step - offset;
    std::vector<double> ticks;
    for (; t <= domain.dStart + span && ticks.size() <= static_cast<std::size_t>(most) + 2; t += step)
        ticks.push_back(t);
    return ticks;
}

}  // namespace

void CPDFObj::DrawGraphGrid(const CPdfPlotDomain& domain, const CGraphData& data, double dMajor, double dMinor)
{
    SetFillColor(data.m_crBackground);
    HPDF_Page_Rectangle(m_pPage, domain.fLeft, domain.fBottom, domain.fWidth, domain.fHeight);
    HPDF_Page_Fill(m_pPage);
    SetStrokeColor(data.m_crGrid);
    HPDF_Page_SetLineWidth(m_pPage, kGraphLineWidth / 2.0f);
    const GraphTickRun minor = ValueTicks(domain.dBottom, domain.dTop, dMinor);
    for (int k = 0; k < minor.count; ++k) {
        const float y = domain.Y(minor.first + k * minor.step);
        HPDF_Page_MoveTo(m_pPage, domain.fLeft, y);
        HPDF_Page_LineTo(m_pPage, domain.Right(), y);
    }
    for (double t : TimeTicks(domain)) {
        const float x = domain.X(domain.DaysOf(t));
        HPDF_Page_MoveTo(m_pPage, x, domain.fBottom);
        HPDF_Page_LineTo(m_pPage, x, domain.Top());
    }
    HPDF_Page_Stroke(m_pPage);
    HPDF_Page_SetLineWidth(m_pPage, kGraphLineWidth);
    const GraphTickRun major = ValueTicks(domain.dBottom, domain.dTop, dMajor);
    for (int k = 0; k < major.count; ++k) {
        const float y = domain.Y(major.first + k * major.step);
        HPDF_Page_MoveTo(m_pPage, domain.fLeft, y);
        HPDF_Page_LineTo(m_pPage, domain.Right(), y);
    }
    HPDF_Page_Stroke(m_pPage);
    ResetToBlack();
}

void CPDFObj::DrawTimeAxis(const CPdfPlotDomain& domain, const CString& label)
{
    HPDF_Font numbers = KitFont("Helvetica", kWinAnsiEncodingName);
    HPDF_Font bold = KitFont("Helvetica-Bold", kWinAnsiEncodingName);
    HPDF_Page_SetLineWidth(m_pPage, kGraphLineWidth);
    Line(domain.fLeft, domain.fBottom, domain.Right(), domain.fBottom);
    const bool showClock = domain.dDays * CPdfPlotDomain::kSecondsPerDay /
                               std::max<std::size_t>(1, TimeTicks(domain).size()) <
                           CPdfPlotDomain::kSecondsPerDay;
    for (double t : TimeTicks(domain)) {
        const float x = domain.X(domain.DaysOf(t));
        Line(x, domain.fBottom - kMajorTickPoints, x, domain.fBottom + kMajorTickPoints);
        float y = domain.fBottom - kAxisNumberGap - kMajorTickPoints;
        if (showClock) {
            PlaceText(FormatLocalTime(t, "%H:%M"), x, y, kAnchorUpperMiddle, 0.0f, numbers, kTimeNumberPoints);
            y -= kTimeNumberPoints * 1.1f;
        }
        PlaceText(FormatLocalTime(t, "%b %d %y"), x, y, kAnchorUpperMiddle, 0.0f, numbers, kTimeNumberPoints);
    }
    const float labelY = domain.fBottom - kAxisNumberGap - kMajorTickPoints - 2.3f * kTimeNumberPoints;
    PlaceText(label, domain.fLeft + domain.fWidth / 2.0f, labelY, kAnchorUpperMiddle, 0.0f, bold, kTimeLabelPoints);
}

void CPDFObj::DrawValueAxis(const CPdfPlotDomain& domain, const CGraphData& data, int i, int nSlot,
                            bool bMultiScale, double dMajor, double dMinor)
{
    // Alternately left and right, each pair half an inch further out.
    const bool left = nSlot % 2 == 0;
    const float out = 0.5f * static_cast<float>(nSlot / 2) * kGraphPointsPerInch;
    const float axisX = left ? domain.fLeft - out : domain.Right() + out;
    const float side = left ? -1.0f : 1.0f;
    HPDF_Page_SetLineWidth(m_pPage, kGraphLineWidth);
    SetStrokeColor(data.m_colors[i]);
    SetFillColor(data.m_colors[i]);
    Line(axisX, domain.fBottom, axisX, domain.Top());
    const GraphTickRun minor = ValueTicks(domain.dBottom, domain.dTop, dMinor);
    for (int k = 0; k < minor.count; ++k) {
        const float y = domain.Y(minor.first + k * minor.step);
        Line(axisX - kMinorTickPoints, y, axisX + kMinorTickPoints, y);
    }
    HPDF_Font numbers = KitFont("Helvetica", kWinAnsiEncodingName);
    const bool horizontal = m_nYNumberOrientation == 1;
    const float numberX = axisX + side * kAxisNumberGap;
    float widest = 0.0f;
    const GraphTickRun major = ValueTicks(domain.dBottom, domain.dTop, dMajor);
    for (int k = 0; k < major.count; ++k) {
        const double value = major.first + k * major.step;
        const float y = domain.Y(value);
        Line(axisX - kMajorTickPoints, y, axisX + kMajorTickPoints, y);
        CString number;
        // Whole steps printed without the rounding noise of the sum.
        number.Format("%g", std::fabs(value) < std::fabs(major.step) * 1.0e-9 ? 0.0 : value);
        if (horizontal) {
            PlaceText(number, numberX, y, left ? kAnchorMiddleRight : kAnchorMiddleLeft, 0.0f, numbers,
                      kValueNumberPoints);
            widest = std::max(widest, TextWidthPoints(number, numbers, kValueNumberPoints));
        } else {
            // Along the axis, the foot of the text towards it.
            PlaceText(number, numberX, y, left ? kAnchorLowerMiddle : kAnchorUpperMiddle, 90.0f, numbers,
                      kValueNumberPoints);
            widest = std::max(widest, kValueNumberPoints);
        }
    }
    if (!bMultiScale) {
        HPDF_Font bold = KitFont("Helvetica-Bold", kWinAnsiEncodingName);
        const float labelX = numberX + side * (widest + kAxisNumberGap);
        PlaceText(data.m_legends[i], labelX, domain.fBottom + domain.fHeight / 2.0f,
                  left ? kAnchorLowerMiddle : kAnchorUpperMiddle, 90.0f, bold, kValueLabelPoints);
    }
    ResetToBlack();
}

void CPDFObj::DrawLegendRow(const CPdfPlotDomain& domain, const CGraphData& data, int i, float fBottom)
{
    const float y = PageY(fBottom + 0.9f + 0.25f * static_cast<float>(i));
    HPDF_Page_SetLineWidth(m_pPage, static_cast<HPDF_REAL>(std::clamp(data.m_thickness[i], 0.0, 20.0)));
    SetStrokeColor(data.m_colors[i]);
    Line(domain.X(domain.dDays / 40.0), y, domain.X(domain.dDays / 5.0), y);
    ResetToBlack();
    HPDF_Font font = KitFont("Helvetica", kWinAnsiEncodingName);
    PlaceText(data.m_legends[i], domain.X(domain.dDays / 5.0 + domain.dDays / 20.0), y, kAnchorMiddleLeft, 0.0f,
              font, kLegendPoints);
}

void CPDFObj::DrawLegendFrame(const CPdfPlotDomain& domain, int nTraces, float fBottom)
{
    HPDF_Page_SetGrayStroke(m_pPage, kLegendFrameGrey);
    HPDF_Page_SetLineWidth(m_pPage, 0.0f);
    const float left = domain.X(0.0);
    const float right = domain.X(domain.dDays + nTraces * domain.dDays / 40.0);
    const float top = PageY(fBottom + 0.7f);
    const float bottom = PageY(fBottom + 0.9f + 0.25f * static_cast<float>(nTraces));
    HPDF_Page_Rectangle(m_pPage, left, bottom, right - left, top - bottom);
    HPDF_Page_Stroke(m_pPage);
    ResetToBlack();
}

void CPDFObj::DrawMarkers(const CPdfPlotDomain& domain, const std::vector<CTime>& times,
                          const std::vector<CString>& labels, double dMajor, double dMinor)
{
    HPDF_Font font = KitFont("Helvetica", kWinAnsiEncodingName);
    const std::size_t n = std::min(times.size(), labels.size());
    const double reach = domain.dDays / 20.0;
    for (std::size_t k = 0; k < n; ++k) {
        if (labels[k].IsEmpty())
            continue;
        const double x = domain.DaysOf(static_cast<double>(times[k].GetTime()));
        // A marker outside the graph's time span has no place on it.
        if (x < 0.0 || x > domain.dDays)
            continue;
        const bool leftHalf = x < domain.dDays / 2.0;
        const double yk = domain.dTop - static_cast<double>(k) * dMajor / 5.0 - dMinor / 2.0;
        HPDF_Page_SetLineWidth(m_pPage, kMarkerLineWidth);
        Line(domain.X(x), domain.fBottom, domain.X(x), domain.Top());
        HPDF_Page_SetLineWidth(m_pPage, 1.0f);
        const double end = leftHalf ? x + reach : x - reach;
        Line(domain.X(x), domain.Y(yk), domain.X(end), domain.Y(yk));
        PlaceText(labels[k], domain.X(end), domain.Y(yk), leftHalf ? kAnchorMiddleLeft : kAnchorMiddleRight, 0.0f,
                  font, kMarkerPoints);
    }
}

float CPDFObj::DrawGraph(CGraphData& data, const CString& timeLabel, const CString& title1, const CString& title2,
                         const std::vector<CTime>& markerTimes, const std::vector<CString>& markerLabels, float fTopY)
{
    const int nSeries = data.GetSeriesCount();
    const int n = data.m_nAxisCount > 0 ? std::min(data.m_nAxisCount, std::max(nSeries, 1)) : nSeries;
    const bool multiScale = GetAppProfile().m_bAlwaysUseMultiscaleGraph != 0 || n > 1;

    const float plotHeight = std::max(kSmallestPlotInches, (GetContentHeight() - 3.4f) / 3.0f);
    const float plotTop = fTopY + 0.4f;
    const float plotBottom = plotTop + plotHeight;
    const float below = multiScale ? plotBottom + 0.9f + 0.25f * static_cast<float>(n) : plotBottom + 0.7f;
    if (!HasPage() || nSeries <= 0)
        return below;

    const float xOffset = multiScale ? 0.35f + 0.25f * static_cast<float>(n) : 1.0f;
    const float plotWidth = std::max(kSmallestPlotInches, multiScale
                                                              ? GetContentWidth() - 0.35f - 0.5f * static_cast<float>(n)
                                                              : GetContentWidth() - 1.35f);
    CPdfPlotDomain domain;
    domain.fLeft = PageX(xOffset);
    domain.fBottom = PageY(plotBottom);
    domain.fWidth = plotWidth * kGraphPointsPerInch;
    domain.fHeight = plotHeight * kGraphPointsPerInch;
    domain.dStart = std::isfinite(data.m_dStartTime) ? data.m_dStartTime : 0.0;
    const double days = domain.DaysOf(data.m_dEndTime);
    // Samples all at one time (or no time range) still get a day to stand in.
    domain.dDays = std::isfinite(days) && days > 0.0 ? days : 1.0;

    if (data.m_bShareCompatible != 0)
        data.ComputeAxisRanges();
    const int nFixed = GetAppProfile().m_nNumYAxisMajorTick;
    CPdfAxisScale scale;
    int nShownAxes = 0;
    bool first = true;
    for (int i = 0; i < std::min(n, nSeries); ++i) {
        // The last graph of a report may hold fewer traces than planned: a
        // trace the layout left empty is not one of them.
        if (data.m_pointCounts[i] <= 0 && data.m_legends[i].IsEmpty())
            continue;
        if (data.m_pointCounts[i] <= 0) {
            data.m_maxima[i] = kPdfEmptyTraceMax;
            data.m_minima[i] = kPdfEmptyTraceMin;
        }
        const bool nice = data.m_rounded[i] != 0 && data.m_bShareCompatible == 0;
        scale = nice ? NicePdfAxisScale(data.m_maxima[i], data.m_minima[i], data.m_decimals[i], nFixed)
                     : FixedPdfAxisScale(data.m_maxima[i], data.m_minima[i], nFixed);
        if (scale.illegal) {
            Report("Illegal Max or Min Values in graph");
            m_pDomain = nullptr;
            ResetToBlack();
            return below;
        }
        domain.dBottom = scale.bottom;
        domain.dTop = scale.top;
        m_pDomain = &domain;
        if (first) {
            first = false;
            DrawGraphGrid(domain, data, scale.major, scale.minor);
            DrawTimeAxis(domain, timeLabel);
            HPDF_Font title = KitFont("Helvetica", kWinAnsiEncodingName);
            const float titleX = domain.fLeft + domain.fWidth / 2.0f;
            PlaceText(title1, titleX, domain.Top() + kGraphTitleRise, kAnchorLowerMiddle, 0.0f, title,
                      kGraphTitlePoints);
            PlaceText(title2, titleX, domain.Top(), kAnchorLowerMiddle, 0.0f, title, kGraphTitlePoints);
        }
        if (multiScale)
            DrawLegendRow(domain, data, i, plotBottom);
        if (data.m_ownAxis[i] != 0)
            DrawValueAxis(domain, data, i, nShownAxes++, multiScale, scale.major, scale.minor);
        DrawTrace(data, i, domain.dStart);
    }
    DrawMarkers(domain, markerTimes, markerLabels, scale.major, scale.minor);
    if (multiScale)
        DrawLegendFrame(domain, n, plotBottom);
    ResetToBlack();
    HPDF_Page_SetLineWidth(m_pPage, 1.0f);
    m_pDomain = nullptr;
    KitOk("drawing a graph");
    return below;
}

void CPDFObj::DrawTrace(CGraphData& data, int nTrace, double dStartTime)
{
    if (!HasPage() || m_pDomain == nullptr || nTrace < 0 || nTrace >= data.GetSeriesCount())
        return;
    const std::vector<double>& times = data.m_times[static_cast<std::size_t>(nTrace)];
    const std::vector<double>& values = data.m_values[static_cast<std::size_t>(nTrace)];
    // The count the layout set, but never beyond the points held.
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(data.m_pointCounts[nTrace], 0)),
                                        times.size(), values.size()});
    if (count < 2)
        return;
    double gap = times[1] - times[0];
    if (count > 2)
        gap = std::min(gap, times[2] - times[1]);
    gap *= 2.0;
    // Without a positive step there is no gap to find.
    const bool breakAtGaps = data.m_bBrokenLines != 0 && gap > 0.0;

    const CPdfPlotDomain& domain = *m_pDomain;
    HPDF_Page_GSave(m_pPage);
    HPDF_Page_Rectangle(m_pPage, domain.fLeft, domain.fBottom, domain.fWidth, domain.fHeight);
    HPDF_Page_Clip(m_pPage);
    HPDF_Page_EndPath(m_pPage);
    SetStrokeColor(data.m_colors[nTrace]);
    HPDF_Page_SetLineWidth(m_pPage, static_cast<HPDF_REAL>(std::clamp(data.m_thickness[nTrace], 0.0, 20.0)));
    bool open = false;
    double previous = 0.0;
    bool drew = false;
    for (std::size_t k = 0; k < count; ++k) {
        const double t = times[k];
        const double v = values[k];
        // A point without a number ends the segment before it.
        if (!std::isfinite(t) || !std::isfinite(v)) {
            open = false;
            continue;
        }
        const float x = domain.X((t - dStartTime) / CPdfPlotDomain::kSecondsPerDay);
        const float y = domain.Y(v);
        if (!open || (breakAtGaps && t - previous >= gap)) {
            HPDF_Page_MoveTo(m_pPage, x, y);
            open = true;
        } else {
            HPDF_Page_LineTo(m_pPage, x, y);
            drew = true;
        }
        previous = t;
    }
    if (drew)
        HPDF_Page_Stroke(m_pPage);
    else
        HPDF_Page_EndPath(m_pPage);
    HPDF_Page_GRestore(m_pPage);
    KitOk("drawing a series");
}
