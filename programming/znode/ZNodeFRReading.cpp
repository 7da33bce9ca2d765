#include "programming/znode/ZNodeFRReading.h"

#include <cmath>

namespace znodefr {

namespace {

constexpr double kReferenceVolts = 1.2;
// 1.2 V over 2^28 counts.
constexpr double kVoltsPerCount = 4.470348358154297e-9;
constexpr double kSeriesOhms = 10000.0;
constexpr double kCoefA = 0.0011273547;
constexpr double kCoefB = 0.0002343978227;
constexpr double kCoefC = 8.674847738e-08;
constexpr double kKelvinOffset = 273.15;

} // namespace

double AdcToCelsius(DWORD nCount)
{
    const double volts = static_cast<double>(nCount) * kVoltsPerCount;
    const double amps = (kReferenceVolts - volts) / kSeriesOhms;
    const double ohms = volts / amps;
    const double lnR = std::log(ohms);
    return 1.0 / (kCoefA + kCoefB * lnR + kCoefC * lnR * lnR * lnR) - kKelvinOffset;
}

BYTE Judge(float fTemperature, float fReference, FailCounts& counts)
{
    const float d = std::fabs(fTemperature - fReference);
    if (d < kFirstLimit)
        return StatusPass;
    ++counts.nFail075;
    if (d < kSecondLimit)
        return StatusFail075;
    ++counts.nFail01;
    if (d >= kThirdLimit)
        ++counts.nFail015;
    return StatusFail015;
}

} // namespace znodefr
