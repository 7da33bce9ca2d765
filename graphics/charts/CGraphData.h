#pragma once
// One report graph as the report writers describe it: per series the points
// (time in seconds since 1970, value, sample flags), colour, texts, value
// range and scaling options, and for the whole graph its time range and
// colours. It also turns the raw value ranges into axis ranges and keeps the
// series' colours apart. The raster graph (CHtmlGraph) and the PDF writer
// draw from it.
//
// The members are the writers' to fill, so they are public, one entry per
// series in every per-series array. A graph built with no series or no
// capacity holds no arrays and a series count of 0; it is not drawn.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CGraphData {
public:
    // Sample flag bits of a point.
    static constexpr int FlagSuspect = 0x40;
    static constexpr int FlagBad = 0x80;

    CGraphData(int nSeries, int nCapacity);
    virtual ~CGraphData() = default;
    CGraphData(const CGraphData&) = delete;
    CGraphData& operator=(const CGraphData&) = delete;

    int GetSeriesCount() const { return m_nSeries; }

    // Empties every series and restores the defaults; the rounded-scaling
    // flags and the axis count keep their values.
    void Reset();
    // Each series' maximum and minimum become its axis range; with the share
    // flag, compatible series then share the widest range.
    void ComputeAxisRanges();
    // Scales the working pair; returns the number of intervals.
    int ComputeAxisTicks(BOOL bRounded, int nDecimals);
    // Changes colours that repeat an earlier series' colour or the background.
    void MakeColorsDistinct();

    static COLORREF VaryColor(COLORREF color, int index);
    static double RedFraction(COLORREF color) { return (color & 0xFF) / 255.0; }
    static double GreenFraction(COLORREF color) { return ((color >> 8) & 0xFF) / 255.0; }
    static double BlueFraction(COLORREF color) { return ((color >> 16) & 0xFF) / 255.0; }

    double m_dWorkMax = 0.0;
    double m_dWorkMin = 0.0;

    std::vector<std::vector<double>> m_times;
    std::vector<std::vector<double>> m_values;
    std::vector<std::vector<int>> m_flags;
    std::vector<COLORREF> m_colors;
    std::vector<CString> m_names;
    std::vector<CString> m_legends;
    std::vector<int> m_pointCounts;
    double m_dEndTime = 0.0;
    std::vector<double> m_maxima;
    double m_dStartTime = 0.0;
    std::vector<double> m_minima;
    COLORREF m_crGrid = 0;
    int m_nCallerField = 0;
    COLORREF m_crBackground = 0;
    // More than 1 selects the multi-scale layout of the raster graph.
    int m_nAxisCount = 0;
    std::vector<int> m_decimals;
    std::vector<double> m_thickness;
    std::vector<BYTE> m_ownAxis;
    std::vector<BYTE> m_rounded;
    std::vector<BYTE> m_callerFlags;
    int m_bShareCompatible = 0;
    std::vector<DWORD> m_parmIds;
    int m_bBrokenLines = 0;

private:
    void ResetSeries(int i);
    void ScaleSeries(int i);
    void ShareCompatibleRanges();

    int m_nSeries = 0;
};
