#include "drivers/base/calculator/OxygenSolubility.h"

#include <cmath>

namespace {

constexpr double kKelvinOffset = 273.15;

} // namespace

double DOSolubilityMgL(double dTempC, double dSalinity)
{
    const double tk = dTempC + kKelvinOffset;
    const double tk2 = tk * tk;
    const double freshWater =
        -139.34411 + 1.575701e5 / tk - 6.642308e7 / tk2 + 1.2438e10 / (tk2 * tk) - 8.621949e11 / (tk2 * tk2);
    const double salinityTerm = dSalinity * (0.017674 - 10.754 / tk + 2140.7 / tk2);
    return std::exp(freshWater - salinityTerm);
}

double DOmgLFromSaturation(double dTempC, double dSalinity, double dSaturation)
{
    return dSaturation / 100.0 * DOSolubilityMgL(dTempC, dSalinity);
}

double DOSaturationFromMgL(double dTempC, double dSalinity, double dMgL)
{
    return dMgL / DOSolubilityMgL(dTempC, dSalinity) * 100.0;
}
