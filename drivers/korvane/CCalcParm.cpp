#include "drivers/korvane/CCalcParm.h"

double CCalcParm::Calculate(std::span<const float>) const { return kNoValue; }
void CCalcParm::SetTarget(DWORD) {}
void CCalcParm::CopyFrom(const CCalcParm&) {}
double CCalcParm::ConvertInput(int, double x) const { return x; }
double CCalcParm::ConvertResult(double x) const { return x; }
bool CCalcParm::RawInput(std::span<const float>, int, double&) const { return false; }
bool CCalcParm::Input(std::span<const float>, int, double&) const { return false; }

double CCalcSpCond::Calculate(std::span<const float>) const { return kNoValue; }
double CCalcResist::Calculate(std::span<const float>) const { return kNoValue; }
double CCalcTDS::Calculate(std::span<const float>) const { return kNoValue; }
double CCalcSalinity::Calculate(std::span<const float>) const { return kNoValue; }
double CCalcDO::Calculate(std::span<const float>) const { return kNoValue; }
double CCalcNH3::Calculate(std::span<const float>) const { return kNoValue; }
double CCalcDepth::Calculate(std::span<const float>) const { return kNoValue; }
