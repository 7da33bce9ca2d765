#include "drivers/instruments/isco/ISCOFlowFormulas.h"

#include "platform/afx/CTime.h"

#include <cmath>

namespace {

// The maker's value of pi for the full pipe; kept so that a full pipe's
// flow matches the instrument's own figure.
constexpr double kISCOFullPipePi = 3.1416;
constexpr double kISCOPowerLawFactor = 1.55;
constexpr double kISCOPowerLawExponent = 2.58;
// Below this second level the weir reads nothing useful.
constexpr double kISCOMinLevel2 = 0.001;
// Above this second level the weir is drowned.
constexpr double kISCOMaxLevel2 = 0.5;
// From this ratio of the 750 level to the second level the pipe, not the
// weir, governs the flow.
constexpr double kISCOPipeLevelRatio = 0.7;

} // namespace

double ISCORoundPipeArea(double dLevel, double dRadius)
{
    const double dFull = kISCOFullPipePi * dRadius * dRadius;
    if (2.0 * dRadius <= dLevel)
        return dFull;
    // A level at or below the bottom wets nothing; the segment formula
    // would take the arc cosine of a value beyond 1.
    if (dLevel <= 0.0 || dRadius <= 0.0)
        return 0.0;
    const bool bAboveCentre = dLevel > dRadius;
    const double dHeight = bAboveCentre ? 2.0 * dRadius - dLevel : dLevel;
    const double dFromCentre = dRadius - dHeight;
    const double dSegment = dRadius * dRadius * std::acos(dFromCentre / dRadius) -
                            dFromCentre * std::sqrt(2.0 * dRadius * dHeight - dHeight * dHeight);
    return bAboveCentre ? dFull - dSegment : dSegment;
}

double ISCOPowerLawFlow(double dLevel)
{
    // A level below the weir's crest passes nothing; a negative one would
    // raise a negative number to a fractional power.
    if (dLevel <= 0.0)
        return 0.0;
    return kISCOPowerLawFactor * std::pow(dLevel, kISCOPowerLawExponent);
}

EISCOFlowFormula ISCOChooseFlowFormula(const ISCOFlowInputs& in, double dLevelOffset)
{
    const bool bPipeNoData = in.bVelocityNoData || in.bLevelNoData;
    if (bPipeNoData && in.bLevel2NoData)
        return EISCOFlowFormula::NoData;
    const double dNetLevel = in.dLevel - dLevelOffset;
    if (dNetLevel < 0.0 || bPipeNoData)
        return EISCOFlowFormula::PowerLaw;
    if (in.bLevel2NoData)
        return EISCOFlowFormula::RoundPipe;
    if (in.dLevel2 < kISCOMinLevel2 || in.dLevel2 > kISCOMaxLevel2 || dNetLevel / in.dLevel2 >= kISCOPipeLevelRatio)
        return EISCOFlowFormula::RoundPipe;
    return EISCOFlowFormula::PowerLaw;
}

double ISCOFlowOf(EISCOFlowFormula formula, const ISCOFlowInputs& in, double dRadius)
{
    switch (formula) {
    case EISCOFlowFormula::PowerLaw:
        return ISCOPowerLawFlow(in.dLevel2);
    case EISCOFlowFormula::RoundPipe:
        return ISCORoundPipeArea(in.dLevel, dRadius) * in.dVelocity;
    case EISCOFlowFormula::NoData:
        break;
    }
    return kISCOFlowNoData;
}

bool ISCOQueueUsesRoundPipe(double dLevel, double dLevel2)
{
    return dLevel2 < kISCOMinLevel2 || dLevel / dLevel2 >= kISCOPipeLevelRatio;
}

bool ISCOSameLocalDate(LONG tFirst, LONG tSecond)
{
    const CTime first(static_cast<__time64_t>(tFirst));
    const CTime second(static_cast<__time64_t>(tSecond));
    return first.GetYear() == second.GetYear() && first.GetMonth() == second.GetMonth() &&
           first.GetDay() == second.GetDay();
}

double ISCONextDailyVolume(double dDailyVolume, double dFlow, LONG tLast, LONG tFlow, LONG tBound)
{
    if (tLast <= tBound)
        return 0.0;
    const double dIncrement = dFlow * static_cast<double>(tFlow - tLast);
    return ISCOSameLocalDate(tLast, tFlow) ? dDailyVolume + dIncrement : dIncrement;
}
