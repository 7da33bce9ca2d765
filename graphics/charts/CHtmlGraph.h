#pragma once
// One report graph drawn into a true-colour raster image and written as a
// PNG, JPEG or GIF file: a time axis at the bottom, the first series' value
// axis on the left, further value axes alternating right and left, grid
// lines, time markers, titles and, in the multi-scale layout, a legend box
// under the plot. One object may draw several graphs in turn.
//
// A graph that cannot be drawn or written (no series, an empty or reversed
// time range, a time tick before 1970, a file that cannot be created) leaves
// no new file behind and says why on the diagnostic output. The image is
// written beside the previous one and renamed over it, so a write that
// fails or is killed keeps the previous image.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <vector>

class CGraphData;
struct gdImageStruct;
using gdImagePtr = gdImageStruct*;

class CHtmlGraph {
public:
    enum OutputFormat : int { FormatPng = 0, FormatJpeg = 1, FormatGif = 2 };

    static constexpr int MajorTickSlots = 150;
    static constexpr int MinorTickSlots = 181;

    CHtmlGraph();
    virtual ~CHtmlGraph() = default;

    void DrawGraph(const CString& path, const CString& timeTitle, const CString& title1, const CString& title2,
                   CGraphData* pData, const std::vector<CTime>& markerTimes, const std::vector<CString>& markerLabels,
                   int nFormat, const CString& lowerTimeFmt, const CString& upperTimeFmt);

    // Ticks of the current value axis (value maximum and minimum, decimals);
    // returns the number of intervals.
    int ComputeAxisTicks(BOOL bRounded, BOOL bShared);
    // The time-axis step and its divisions for a span in seconds.
    void GetTimeStep(double span, double& step, double& divisions) const;

    void DrawSeries(gdImagePtr image, CGraphData* pData);
    void DrawCenteredText(gdImagePtr image, int color, const CString& fontFile, double points, int y,
                          const CString& text);
    void DrawVerticalTitle(gdImagePtr image, int color, const CString& fontFile, const CString& text);

    // FALSE (with a diagnostic line) when the file cannot be written.
    BOOL WritePng(const CString& fileName, gdImagePtr image);
    BOOL WriteJpeg(const CString& fileName, gdImagePtr image);
    BOOL WriteGif(const CString& fileName, gdImagePtr image);

    double GetWidth() const { return m_dWidth; }
    double GetHeight() const { return m_dHeight; }
    double GetLeftMargin() const { return m_dLeftMargin; }
    double GetRightMargin() const { return m_dRightMargin; }
    double GetValueMax() const { return m_dValueMax; }
    double GetValueMin() const { return m_dValueMin; }
    double GetTickStep() const { return m_dTickStep; }
    int GetExtraDecimal() const { return m_nExtraDecimal; }
    const double* GetMajorTicks() const { return m_majorTicks; }

    // The current value axis, for ComputeAxisTicks.
    void SetValueAxis(double dMax, double dMin, int nDecimals);

private:
    struct AxisSides;

    static bool IsMultiScale(const CGraphData& data);
    void SetLayout(const CGraphData& data);
    BOOL LoadAxis(CGraphData& data, int i, BOOL bAlwaysTicks, BOOL bShared);
    int LabelWidth(int nExtra) const;
    void DrawAxisTicks(gdImagePtr image, int color, int axisX, int labelX, BOOL bLabels, BOOL bGrid);
    void DrawTimeMarkers(gdImagePtr image, const std::vector<CTime>& times, const std::vector<CString>& labels,
                         int w0);
    void DrawFurtherAxes(gdImagePtr image, CGraphData& data, BOOL bShared, int w0, AxisSides& sides);
    void DrawLegendEntry(gdImagePtr image, const CGraphData& data, int i);
    BOOL DrawTimeAxis(gdImagePtr image, const CString& lowerFmt, const CString& upperFmt);
    void DrawTimeMinorTicks(gdImagePtr image, double from, double to, double limit);
    void DrawText(gdImagePtr image, int color, double points, int x, int y, const CString& text);
    BOOL WriteEncoded(const CString& fileName, gdImagePtr image, int nFormat);

    double X(double t) const;
    int Y(double v) const;
    double PlotBottom() const { return m_dHeight - m_dBottomMargin; }
    double PlotTop() const { return m_dTopMargin; }

    double m_dWidth = 690;
    double m_dHeight = 285;
    double m_dTimeMax = 0;
    double m_dValueMax = 0;
    double m_dTimeMin = 0;
    double m_dValueMin = 0;
    double m_dTimeSpan = 0;
    double m_dValueSpan = 0;
    double m_dRightMargin = 30;
    double m_dLeftMargin = 70;
    double m_dBottomMargin = 55;
    double m_dTopMargin = 50;
    double m_majorTicks[MajorTickSlots] = {};
    double m_minorTicks[MinorTickSlots] = {};
    double m_dRangeThird = 0;
    double m_dHalfStep = 0;
    double m_dTickStep = 0;
    int m_nDecimals = 0;
    int m_nExtraDecimal = 0;
    int m_nPointCount = 0;
    double m_dXScale = 0;
    double m_dYScale = 0;

    // Per drawing: the tick count of the current axis, the time step, the
    // font file, and the two fixed colours.
    int m_nTickCount = 0;
    double m_dTimeStep = 0;
    double m_dTimeDivisions = 0;
    CString m_fontFile;
    int m_black = 0;
    int m_grey = 0;
    int m_grid = 0;
    BOOL m_bFontReported = FALSE;
};
