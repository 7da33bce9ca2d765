#include "drivers/base/calculator/SensorUserFunctions.h"

#include "model/CMyOXParser.h"

#include <cmath>
#include <map>
#include <string>

namespace {

// Oxygen solubility coefficients of Garcia and Gordon (1992), Benson and
// Krause data, ml/L.
constexpr double kA0 = 2.00907;
constexpr double kA1 = 3.22014;
constexpr double kA2 = 4.0501;
constexpr double kA3 = 4.94457;
constexpr double kA4 = -0.256847;
constexpr double kA5 = 3.88767;
constexpr double kB0 = -0.00624523;
constexpr double kB1 = -0.00737614;
constexpr double kB2 = -0.010341;
constexpr double kB3 = -0.00817083;
constexpr double kC0 = -4.88682e-7;

// The divisor of the sensor's pressure term: a fixed constant of the
// calibration equation, not the temperature in kelvin.
constexpr double kPressureDivisor = 273.16;
// ml/L to mg/L.
constexpr double kMgPerMl = 1.42903;

// The coefficients of one user function, one record per coefficient file
// that has loaded: each physical sensor comes with a file of its own, so
// two derived parameters that name different files keep their own
// calibrations. A file is read once for the run.
using CoeffCache = std::map<std::string, CSensorCoeffs>;

CoeffCache g_oxygen;
CoeffCache g_turbidity;
CoeffCache g_chlorophyll;

using Loader = BOOL (*)(CSensorCoeffs&, LPCTSTR);

// The coefficients of the file, loaded now when they have not been; nullptr
// when the file does not load (the next call tries again).
const CSensorCoeffs* EnsureLoaded(CoeffCache& cache, LPCTSTR path, Loader load)
{
    const std::string key = path != nullptr ? path : "";
    auto found = cache.find(key);
    if (found != cache.end())
        return &found->second;
    CSensorCoeffs coeffs;
    if (!load(coeffs, key.c_str()))
        return nullptr;
    return &cache.emplace(key, coeffs).first->second;
}

BOOL CalcDarkScale(CoeffCache& cache, double& out, LPCTSTR path, double x, Loader load)
{
    const CSensorCoeffs* pCoeffs = EnsureLoaded(cache, path, load);
    if (pCoeffs == nullptr)
        return FALSE;
    out = (x - pCoeffs->m_fDark) * pCoeffs->m_fScale;
    return TRUE;
}

} // namespace

BOOL LoadOxygenCoeffs(CSensorCoeffs& coeffs, LPCTSTR path)
{
    CMyOXParser parser;
    if (!parser.ParseFile(path))
        return FALSE;
    return parser.ReadOxygenCalibration(coeffs);
}

BOOL LoadDarkScaleCoeffs(CSensorCoeffs& coeffs, LPCTSTR path, BOOL bTurbidity)
{
    CMyOXParser parser;
    if (!parser.ParseFile(path))
        return FALSE;
    return bTurbidity ? parser.ReadNTUCalibration(coeffs) : parser.ReadChlCalibration(coeffs);
}

BOOL LoadTurbidityCoeffs(CSensorCoeffs& coeffs, LPCTSTR path)
{
    return LoadDarkScaleCoeffs(coeffs, path, TRUE);
}

BOOL LoadChlorophyllCoeffs(CSensorCoeffs& coeffs, LPCTSTR path)
{
    return LoadDarkScaleCoeffs(coeffs, path, FALSE);
}

double OxygenSolubilityMlPerL(double T, double S)
{
    const double ts = std::log((298.15 - T) / (273.15 + T));
    const double ts2 = ts * ts;
    const double ts3 = ts2 * ts;
    const double ts4 = ts3 * ts;
    const double ts5 = ts4 * ts;
    return std::exp(kA0 + kA1 * ts + kA2 * ts2 + kA3 * ts3 + kA4 * ts4 + kA5 * ts5
                    + S * (kB0 + kB1 * ts + kB2 * ts2 + kB3 * ts3) + kC0 * S * S);
}

BOOL CalcOxygenFromVoltage(double& out, LPCTSTR path, double T, double P, double S, double V)
{
    const CSensorCoeffs* pCoeffs = EnsureLoaded(g_oxygen, path, &LoadOxygenCoeffs);
    if (pCoeffs == nullptr)
        return FALSE;
    // D0, D1, D2, Tau20 and H1 to H3 belong to the sensor's response-time
    // correction, which this equation does not use.
    const CSensorCoeffs& c = *pCoeffs;
    const double temperatureTerm = 1.0 + c.m_fA * T + c.m_fB * T * T + c.m_fC * T * T * T;
    out = c.m_fSoc * (V + c.m_fOffset) * temperatureTerm * OxygenSolubilityMlPerL(T, S)
          * std::exp(c.m_fE * P / kPressureDivisor) * kMgPerMl;
    return TRUE;
}

BOOL CalcTurbidity(double& out, LPCTSTR path, double x)
{
    return CalcDarkScale(g_turbidity, out, path, x, &LoadTurbidityCoeffs);
}

BOOL CalcChlorophyll(double& out, LPCTSTR path, double x)
{
    return CalcDarkScale(g_chlorophyll, out, path, x, &LoadChlorophyllCoeffs);
}

void ForgetSensorCoeffs()
{
    g_oxygen.clear();
    g_turbidity.clear();
    g_chlorophyll.clear();
}
