#pragma once
// Running statistics over samples: count, sum, mean, population standard
// deviation, extremes, earliest and latest sample, and in direction mode the
// circular mean and spread of directions (degrees).

#include "core/CTimeStampData.h"
#include "platform/afx/CObject.h"

class CStatisticObj : public CObject {
    DECLARE_SERIAL(CStatisticObj)
public:
    CStatisticObj();

    void Reset();
    // Not-valid samples (status bit 0x1) are ignored entirely.
    void AddValue(const CTimeStampData& sample);
    // AddValue for each of n samples in order whose value is a number; the
    // others are left out.
    void AddFiniteValues(const CTimeStampData* samples, int n);
    void Calculate();
    // Restores a statistic from stored figures (the earliest and latest
    // records become not valid).
    void SetSummary(int count, double sum, double mean, double maxValue, double minValue, double stdDev);

    void SetDirectionMode(BOOL on) { m_bDirectionMode = on; }
    BOOL IsDirectionMode() const { return m_bDirectionMode; }

    int GetCount() const { return m_nCount; }
    double GetSum() const { return m_dSum; }
    double GetMean() const { return m_dMean; }
    double GetStdDev() const { return m_dStdDev; }
    const CTimeStampData& GetMin() const { return m_min; }
    const CTimeStampData& GetMax() const { return m_max; }
    DWORD GetMinStatus() const { return m_min.GetStatus(); }
    const CTimeStampData& GetFirst() const { return m_first; }
    const CTimeStampData& GetLast() const { return m_last; }
    CTime GetFirstTime() const { return m_first.GetTime(); }
    // Direction mode, after Calculate: degrees between -180 and 180.
    double GetMeanDirection() const { return m_dMeanDirection; }
    double GetDirectionSpread() const { return m_dDirectionSpread; }
    // Every figure as a new statistic has it, to the bit: nothing was ever
    // added or restored.
    bool IsAsNew() const;

    // Version 1: version, count, sum, sum of squares, mean, deviation, the
    // minimum and maximum records. Direction data and the earliest and
    // latest records are not stored.
    void Serialize(CArchive& ar) override;

private:
    struct CRunning;

    BOOL m_bDirectionMode = FALSE;
    int m_nCount = 0;
    double m_dSum = 0, m_dSumSquares = 0, m_dMean = 0, m_dStdDev = 0;
    double m_dCosSum = 0, m_dCosSquareSum = 0, m_dCosMean = 0, m_dCosStdDev = 0;
    double m_dSinSum = 0, m_dSinSquareSum = 0, m_dSinMean = 0, m_dSinStdDev = 0;
    double m_dMeanDirection = 0, m_dDirectionSpread = 0;
    CTimeStampData m_min, m_max, m_first, m_last;
};
