#include "drivers/base/calculator/CCalcParm.h"

#include "drivers/base/calculator/WaterFormulas.h"

#include "model/CKVParm.h"

namespace {

constexpr WORD kSalinityGroup = 8;
constexpr WORD kSpecificConductanceGroup = 4;
// Temperature compensation of conductance to 25 degrees C, per degree.
constexpr double kConductanceTempCoef = 0.0191;
// TDS per unit of specific conductance.
constexpr double kTDSFactor = 0.65;
// Below this conductance the resistivity is taken as its ceiling.
constexpr double kMinConductance = 1e-9;
constexpr double kMaxResistivity = 1e9;

// A value from one unit into another of the same group through the
// parameter library; equal units leave it as it is.
double ConvertUnit(DWORD dwSourceNID, DWORD dwTargetNID, double x)
{
    if (dwSourceNID == dwTargetNID)
        return x;
    CKVParm kv;
    kv.m_ID = static_cast<int>(dwSourceNID);
    kv.m_NID = static_cast<int>(dwTargetNID);
    return kv.ConvertValue(x);
}

double TemperatureCompensation(double T)
{
    return 1.0 + kConductanceTempCoef * (T - 25.0);
}

} // namespace

double CCalcParm::Calculate(std::span<const float> values) const
{
    double x = 0.0;
    switch (m_nMode) {
    case MODE_PASS_THROUGH:
        return RawInput(values, 0, x) ? x : kNoValue;
    case MODE_CONVERT:
        if (!RawInput(values, 0, x))
            return kNoValue;
        return ConvertUnit(m_Binding.GetInputNID(0), m_Binding.GetResultNID(), x);
    default:
        return kNoValue;
    }
}

void CCalcParm::SetTarget(DWORD dwWantedNID)
{
    m_nMode = MODE_PASS_THROUGH;
    m_Binding.SetResultNID(dwWantedNID);
    m_Binding.GetInputNIDs().SetSize(1);
    m_Binding.GetInputNIDs()[0] = dwWantedNID;
    m_InputIndexes.SetSize(1);
    m_InputIndexes[0] = kNoInput;
}

void CCalcParm::CopyFrom(const CCalcParm& other)
{
    m_nMode = other.m_nMode;
    m_Def.CopyFrom(other.m_Def);
    m_Binding.CopyFrom(other.m_Binding);
    m_InputIndexes.Copy(other.m_InputIndexes);
}

double CCalcParm::ConvertInput(int i, double x) const
{
    if (i < 0 || i >= m_Binding.GetInputCount() || i >= m_Def.GetInputCount())
        return x;
    return ConvertUnit(m_Binding.GetInputNID(i), m_Def.GetInputNID(i), x);
}

double CCalcParm::ConvertResult(double x) const
{
    return ConvertUnit(m_Def.GetResultNID(), m_Binding.GetResultNID(), x);
}

bool CCalcParm::RawInput(std::span<const float> values, int i, double& x) const
{
    if (i < 0 || i >= m_InputIndexes.GetSize() || i >= m_Binding.GetInputCount())
        return false;
    const WORD wIndex = m_InputIndexes[i];
    if (wIndex >= values.size())
        return false;
    x = values[wIndex];
    return true;
}

bool CCalcParm::Input(std::span<const float> values, int i, double& x) const
{
    if (!RawInput(values, i, x))
        return false;
    x = ConvertInput(i, x);
    return true;
}

double CCalcSpCond::Calculate(std::span<const float> values) const
{
    double T = 0.0;
    double C = 0.0;
    if (!Inputs(values, T, C))
        return kNoValue;
    return ConvertResult(C / TemperatureCompensation(T));
}

double CCalcResist::Calculate(std::span<const float> values) const
{
    double C = 0.0;
    if (!Inputs(values, C))
        return kNoValue;
    return ConvertResult(C >= kMinConductance ? 1.0 / C : kMaxResistivity);
}

double CCalcTDS::Calculate(std::span<const float> values) const
{
    double C = 0.0;
    if (!Inputs(values, C))
        return kNoValue;
    return ConvertResult(kTDSFactor * C);
}

double CCalcSalinity::Calculate(std::span<const float> values) const
{
    double T = 0.0;
    double C = 0.0;
    if (!Inputs(values, T, C))
        return kNoValue;
    return ConvertResult(CalcSalinity(T, C, 0.0));
}

double CCalcDO::Calculate(std::span<const float> values) const
{
    double T = 0.0;
    double X = 0.0;
    double sat = 0.0;
    if (!Inputs(values, T, X, sat))
        return kNoValue;
    if (CCalcParmDef::GroupOf(m_Binding.GetInputNID(1)) == kSalinityGroup)
        return ConvertResult(CalcDOFromSaturation(T, X, sat));
    return ConvertResult(CalcDOFromConductivity(T, X, sat, 0.0));
}

// Ammonia is not computed from the other parameters: no value.
double CCalcNH3::Calculate(std::span<const float>) const
{
    return kNoValue;
}

double CCalcDepth::Calculate(std::span<const float> values) const
{
    double T = 0.0;
    double X = 0.0;
    double P = 0.0;
    if (!Inputs(values, T, X, P))
        return kNoValue;
    const WORD wGroup = CCalcParmDef::GroupOf(m_Binding.GetInputNID(1));
    if (wGroup == kSalinityGroup)
        return ConvertResult(CalcDepthFromSalinity(T, X, P));
    // Specific conductance is turned back into the conductance at T.
    const double C = wGroup == kSpecificConductanceGroup ? X * TemperatureCompensation(T) : X;
    return ConvertResult(CalcDepthFromConductivity(T, C, P));
}
