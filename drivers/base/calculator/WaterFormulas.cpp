#include "drivers/base/calculator/WaterFormulas.h"

#include <algorithm>
#include <cmath>

namespace {

// Conductivity of standard seawater (S 35, 15 degrees C, one atmosphere),
// mS/cm: the reference of the conductivity ratio.
constexpr double kStandardConductivity = 42.914;
// Pa per psi as these formulas have always taken it (the exact factor is
// 6894.757): values computed before keep their digits.
constexpr double kPascalPerPsi = 6894.7;
constexpr double kPascalPerDecibar = 10000.0;
// Standard gravity, m/s2.
constexpr double kGravity = 9.80665;
constexpr double kKelvinOffset = 273.15;
// The PSS-78 value below which the low-salinity extension applies.
constexpr double kLowSalinityLimit = 5.0;

// PSS-78 coefficients (UNESCO 1983).
constexpr double kA[6] = {0.0080, -0.1692, 25.3851, 14.0941, -7.0261, 2.7081};
constexpr double kB[6] = {0.0005, -0.0056, -0.0066, -0.0375, 0.0636, -0.0144};
constexpr double kK = 0.0162;
constexpr double kC[5] = {0.6766097, 2.00564e-2, 1.104259e-4, -6.9698e-7, 1.0031e-9};
constexpr double kD[4] = {3.426e-2, 4.464e-4, 4.215e-1, -3.107e-3};
constexpr double kE[3] = {2.070e-5, -6.370e-10, 3.989e-15};

// a0 + a1 x^0.5 + ... + a5 x^2.5
double HalfPowerSeries(const double (&coef)[6], double x)
{
    const double root = std::sqrt(x);
    double sum = 0.0;
    for (int i = 5; i >= 0; --i)
        sum = sum * root + coef[i];
    return sum;
}

// rT: conductivity ratio of standard seawater at T to that at 15 degrees C.
double StandardRatio(double T)
{
    return kC[0] + T * (kC[1] + T * (kC[2] + T * (kC[3] + T * kC[4])));
}

// Rp: the pressure correction of the ratio; exactly 1 at the surface.
double PressureRatio(double T, double R, double pDecibar)
{
    if (pDecibar == 0.0)
        return 1.0;
    const double numerator = pDecibar * (kE[0] + pDecibar * (kE[1] + pDecibar * kE[2]));
    const double denominator = 1.0 + kD[0] * T + kD[1] * T * T + (kD[2] + kD[3] * T) * R;
    return 1.0 + numerator / denominator;
}

// Hill, Dauphinee and Woods (1986): what to take off a PSS-78 value of 5 or
// less so that it stays sound down to fresh water.
double LowSalinityCorrection(double Rt, double f)
{
    const double root = std::sqrt(Rt);
    return 0.008 / (1.0 + 600.0 * Rt + 160000.0 * Rt * Rt)
           + 0.0005 * f / (1.0 + 10.0 * root + 100.0 * Rt + 1000.0 * Rt * root);
}

// Oxygen solubility, mg/L, after Benson and Krause (1984) as Standard
// Methods prints it (constant term -139.344).
double OxygenSolubility(double T, double S)
{
    const double tk = T + kKelvinOffset;
    const double tk2 = tk * tk;
    const double freshWater = -139.344 + 157570.1 / tk - 6.642308e7 / tk2 + 1.2438e10 / (tk2 * tk)
                              - 8.621949e11 / (tk2 * tk2);
    const double salinityTerm = S * (0.017674 - 10.754 / tk + 2140.7 / tk2);
    return std::exp(freshWater - salinityTerm);
}

// Hydrostatic head of a gauge pressure in psi, kg/m2 of water column.
double PressureHead(double P)
{
    return P * kPascalPerPsi / kGravity;
}

} // namespace

double CalcSalinity(double T, double C, double P)
{
    const double R = C / kStandardConductivity;
    const double pDecibar = P * kPascalPerPsi / kPascalPerDecibar;
    const double Rt = R / (PressureRatio(T, R, pDecibar) * StandardRatio(T));
    if (!(Rt > 0.0))
        return 0.0;
    const double dt = T - 15.0;
    const double f = dt / (1.0 + kK * dt);
    const double S = HalfPowerSeries(kA, Rt) + f * HalfPowerSeries(kB, Rt);
    if (S > kLowSalinityLimit)
        return S;
    // Near zero conductivity the corrected value dips a little below zero,
    // where no salinity is (and the density's S^1.5 has no value): such
    // water is fresh.
    return std::max(0.0, S - LowSalinityCorrection(Rt, f));
}

double CalcDOFromSaturation(double T, double S, double sat)
{
    return OxygenSolubility(T, S) * sat / 100.0;
}

double CalcDOSaturation(double T, double S, double DO)
{
    return DO / OxygenSolubility(T, S) * 100.0;
}

double CalcDOFromConductivity(double T, double C, double sat, double P)
{
    return CalcDOFromSaturation(T, CalcSalinity(T, C, P), sat);
}

double CalcSeawaterDensity(double T, double S)
{
    const double pureWater =
        999.842594 + T * (6.793952e-2 + T * (-9.095290e-3 + T * (1.001685e-4 + T * (-1.120083e-6 + T * 6.536332e-9))));
    const double a = 0.824493 + T * (-4.0899e-3 + T * (7.6438e-5 + T * (-8.2467e-7 + T * 5.3875e-9)));
    const double b = -5.72466e-3 + T * (1.0227e-4 + T * -1.6546e-6);
    const double c = 4.8314e-4;
    return pureWater + a * S + b * std::pow(S, 1.5) + c * S * S;
}

double CalcDepthFromConductivity(double T, double C, double P)
{
    return PressureHead(P) / CalcSeawaterDensity(T, CalcSalinity(T, C, P));
}

double CalcDepthFromSalinity(double T, double S, double P)
{
    return PressureHead(P) / CalcSeawaterDensity(T, S);
}
