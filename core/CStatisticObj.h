#pragma once
// Running statistics over samples: count, sum, mean, population standard
// deviation, extremes, earliest and latest sample, and in direction mode the
// circular mean and spread of directions (degrees).

#include "core/CTimeStampData.h"
#include "platform/afx/CObject.h"

class CStatisticObj : public CObject {
    DECLARE_SERIAL(CStatisticObj)
public:
    // The running figures of the samples that count (all but the
    // directions). A loader that screens its records copies them out
    // (GetTally), adds each record it keeps in the same pass and puts them
    // back (SetTally): the figures stay in registers, and the sums are
    // taken in the same order as by AddValue.
    struct CTally {
        int count = 0;
        double sum = 0.0;
        double squares = 0.0;
        CTimeStampData lo, hi, first, last;

        // A sample that is valid and whose value is a number.
        void Add(const CTimeStampData& sample)
        {
            const double v = sample.GetValue();
            ++count;
            sum += v;
            squares += v * v;

            if (lo.IsInvalid()) {
                lo = hi = sample;
            } else {
                if (v < lo.GetValue())
                    lo = sample;
                if (v > hi.GetValue())
                    hi = sample;
            }
            lo.SetStatus(lo.GetStatus() | sample.GetStatus());
            hi.SetStatus(hi.GetStatus() | sample.GetStatus());

            if (first.IsInvalid()) {
                first = last = sample;
            } else if (sample.GetTime() > last.GetTime()) {
                last = sample;
            } else if (sample.GetTime() < first.GetTime()) {
                first = sample;
            }
        }

        // Add of each of n samples in order, when every one is valid, its
        // value is a number and their times rise strictly from after, as
        // a year read from its files mostly is: one lean pass whose sums
        // come out bit for bit as Add's. FALSE, leaving the tally as it
        // was, when any of that does not hold.
        BOOL AddRising(const CTimeStampData* samples, int n, __time64_t after);
    };

    CStatisticObj();

    void Reset();
    // Not-valid samples (status bit 0x1) are ignored entirely.
    void AddValue(const CTimeStampData& sample);
    // AddValue for each of n samples in order whose value is a number; the
    // others are left out.
    void AddFiniteValues(const CTimeStampData* samples, int n);
    // Outside direction mode, AddValue of a valid sample whose value is a
    // number is GetTally, CTally::Add, SetTally.
    const CTally& GetTally() const { return m_tally; }
    void SetTally(const CTally& tally) { m_tally = tally; }
    void Calculate();
    // Restores a statistic from stored figures (the earliest and latest
    // records become not valid).
    void SetSummary(int count, double sum, double mean, double maxValue, double minValue, double stdDev);

    void SetDirectionMode(BOOL on) { m_bDirectionMode = on; }
    BOOL IsDirectionMode() const { return m_bDirectionMode; }

    int GetCount() const { return m_tally.count; }
    double GetSum() const { return m_tally.sum; }
    double GetMean() const { return m_dMean; }
    double GetStdDev() const { return m_dStdDev; }
    const CTimeStampData& GetMin() const { return m_tally.lo; }
    const CTimeStampData& GetMax() const { return m_tally.hi; }
    DWORD GetMinStatus() const { return m_tally.lo.GetStatus(); }
    const CTimeStampData& GetFirst() const { return m_tally.first; }
    const CTimeStampData& GetLast() const { return m_tally.last; }
    CTime GetFirstTime() const { return m_tally.first.GetTime(); }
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
    BOOL m_bDirectionMode = FALSE;
    CTally m_tally;
    double m_dMean = 0, m_dStdDev = 0;
    double m_dCosSum = 0, m_dCosSquareSum = 0, m_dCosMean = 0, m_dCosStdDev = 0;
    double m_dSinSum = 0, m_dSinSquareSum = 0, m_dSinMean = 0, m_dSinStdDev = 0;
    double m_dMeanDirection = 0, m_dDirectionSpread = 0;
};
