#pragma once
// The arithmetic of an ISCO 750 module's flow and daily volume, apart from
// files and storage: the wetted area of a round pipe, the level power law,
// the choice between them for one velocity, level and second-level
// triple, and the running volume of the day.
//
// Lengths are in feet, velocities in feet per second, flows in cubic feet
// per second, volumes in cubic feet; times in seconds since 1970.

#include "platform/afx/AfxTypes.h"

constexpr double kISCOFeetPerMetre = 3.2808399;
// The no-data value of a sample.
constexpr double kISCOFlowNoData = -9999999.0;

// Wetted area of a round pipe of the radius filled to the level: the whole
// pipe from twice the radius up, nothing at or below the bottom. The full
// pipe is 3.1416 r squared, as the instrument's maker computes it.
double ISCORoundPipeArea(double dLevel, double dRadius);

// 1.55 L^2.58, the flow over the second level sensor's weir; 0 for a level
// at or below 0.
double ISCOPowerLawFlow(double dLevel);

// Which formula gives the flow of one matched triple, and so whose time the
// flow sample takes: the round pipe the 750 level's, the others the second
// level's.
enum class EISCOFlowFormula { NoData, PowerLaw, RoundPipe };

struct ISCOFlowInputs {
    double dVelocity = 0.0;
    bool bVelocityNoData = false;
    double dLevel = 0.0;
    bool bLevelNoData = false;
    double dLevel2 = 0.0;
    bool bLevel2NoData = false;
};

// The choice for the triple; dLevelOffset is taken off the 750 level for
// the decision only.
EISCOFlowFormula ISCOChooseFlowFormula(const ISCOFlowInputs& in, double dLevelOffset);

// The flow the formula gives: kISCOFlowNoData, the power law of the second
// level, or the velocity times the wetted area at the 750 level.
double ISCOFlowOf(EISCOFlowFormula formula, const ISCOFlowInputs& in, double dRadius);

// The queue form's choice: the round pipe when the second level is below
// 0.001 or the 750 level is at least 0.7 of it.
bool ISCOQueueUsesRoundPipe(double dLevel, double dLevel2);

// True when both times fall on the same local calendar date.
bool ISCOSameLocalDate(LONG tFirst, LONG tSecond);

// The day's volume after a flow sample at tFlow: 0 while the previous
// sample (tLast) is not later than tBound (no flow history to integrate
// from); otherwise the flow times the seconds since tLast, added to the
// day's volume on the same date and starting it afresh on a new date.
double ISCONextDailyVolume(double dDailyVolume, double dFlow, LONG tLast, LONG tFlow, LONG tBound);
