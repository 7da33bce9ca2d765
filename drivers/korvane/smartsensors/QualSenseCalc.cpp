// The QualSense sensor's readings from its raw counts and its calibration
// record, its type table and its calibration points.

#include "drivers/korvane/smartsensors/CQualSenseConfig.h"
#include "core/ByteOrder.h"

#include "drivers/base/calculator/OxygenSolubility.h"

#include "core/CDebugObj.h"
#include "platform/afx/CTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr std::array<CQualSenseType, 11> kSensorTypes{{
    {1, "Temperature", 1, {0x30000, 0, 0}, -1},
    {2, "pH", 3, {0x30000, 0x120000, 0x130000}, 1},
    {3, "ORP", 2, {0x30000, 0x140000, 0}, 1},
    {4, "DO", 3, {0x30000, 0x90000, 0xA0000}, 2},
    {5, "Nitrite", 2, {0x1EC0000, 0x1ED0000, 0}, 0},
    {6, "Nitrate", 2, {0x21D0000, 0x21E0000, 0}, 0},
    {7, "Ammonium", 2, {0x21F0000, 0x2200000, 0}, 0},
    {8, "Chloride", 2, {0x2210000, 0x2220000, 0}, 0},
    {9, "Bromide", 2, {0x1EE0000, 0x1EF0000, 0}, 0},
    {10, "Calcium", 2, {0x1F00000, 0x1F10000, 0}, 0},
    {11, "Fluorine", 2, {0x1F20000, 0x1F30000, 0}, 0},
}};

// Thermistor counts from -5 to 58 degrees C in steps of one degree.
constexpr int kTableFirstTemp = -5;
constexpr std::array<long, 64> kTempCounts{
    2236284, 2223635, 2210547, 2197009, 2183022, 2168578, 2153668, 2138302, 2122475, 2106189, 2089442,
    2072228, 2054560, 2036447, 2017878, 1998865, 1979419, 1959550, 1939260, 1918553, 1897459, 1875975,
    1854116, 1831909, 1808588, 1786478, 1763286, 1739793, 1716035, 1692028, 1667779, 1643318, 1618667,
    1593848, 1568870, 1543768, 1518559, 1493278, 1467916, 1442528, 1417110, 1391712, 1366342, 1341012,
    1315751, 1290584, 1265536, 1240599, 1215811, 1191196, 1166759, 1142531, 1118509, 1094715, 1071200,
    1047899, 1024873, 1002149, 979697,  957572,  935756,  914242,  893060,  872239};
constexpr float kTableFailTemp = -6.0f;

// The record's barometric reference of a % saturation calibration, mm Hg.
constexpr double kStandardPressureMmHg = 760.0;
constexpr DWORD kNoTempCount = 0xFFFFFFFF;

// The reading as the sensor's value, or no data when it is not a number
// that a float holds.
float Reading(double dValue)
{
    const float fValue = static_cast<float>(dValue);
    return std::isfinite(dValue) && std::isfinite(fValue) ? fValue : CQualSenseConfig::kNoData;
}

constexpr double kNotAReading = std::numeric_limits<double>::quiet_NaN();

// The line through two points at x; not a number when the points share x
// (the slope alone would be infinite, and a reading at that x would come
// out as a plain number).
double Line(double x0, double y0, double x1, double y1, double x)
{
    if (x1 == x0)
        return kNotAReading;
    return y0 + (y1 - y0) / (x1 - x0) * (x - x0);
}

double Ratio(double numerator, double denominator)
{
    return denominator != 0.0 ? numerator / denominator : kNotAReading;
}

} // namespace

const CQualSenseType* FindQualSenseType(int nCode)
{
    for (const CQualSenseType& type : kSensorTypes) {
        if (type.nCode == nCode)
            return &type;
    }
    return nullptr;
}

float QualSenseCountToTemp(long nCount)
{
    const int nLast = static_cast<int>(kTempCounts.size()) - 1;
    if (nCount >= kTempCounts.front())
        return static_cast<float>(kTableFirstTemp);
    if (nCount <= kTempCounts.back())
        return static_cast<float>(kTableFirstTemp + nLast);
    // The counts fall as the temperature rises: find lo with
    // counts[lo] > count >= counts[lo + 1].
    int lo = 0;
    int hi = nLast;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        if (kTempCounts[static_cast<size_t>(mid)] > nCount)
            lo = mid;
        else
            hi = mid;
    }
    const long upper = kTempCounts[static_cast<size_t>(lo)];
    const long lower = kTempCounts[static_cast<size_t>(hi)];
    if (!(upper > nCount && nCount >= lower)) {
        GetDebugObj().DiagLine("Fail lookup temperature table.");
        return kTableFailTemp;
    }
    const double fraction = static_cast<double>(upper - nCount) / static_cast<double>(upper - lower);
    return static_cast<float>(kTableFirstTemp + lo + fraction);
}

CQualSenseConfig::CalPoint CQualSenseConfig::GetCalPoint(const CalRecord& record, int k)
{
    const BYTE* p = record.data() + 4 + k * kCalPointSize;
    CalPoint point;
    point.dwTime = GetLE32(p);
    point.dwTempCount = GetLE32(p + 4);
    point.fValue = GetFloatLE(p + 8);
    point.nCount = static_cast<int32_t>(GetLE32(p + 12));
    return point;
}

void CQualSenseConfig::SetCalPoint(CalRecord& record, int k, const CalPoint& point)
{
    BYTE* p = record.data() + 4 + k * kCalPointSize;
    PutLE32(p, point.dwTime);
    PutLE32(p + 4, point.dwTempCount);
    PutFloatLE(p + 8, point.fValue);
    PutLE32(p + 12, static_cast<DWORD>(point.nCount));
}

CString CQualSenseConfig::GetSerialNumber() const
{
    const char* p = reinterpret_cast<const char*>(m_IDRecord.data() + kSerialOffset);
    return CString(std::string(p, strnlen(p, kSerialLength)).c_str());
}

float CQualSenseConfig::GetTempCoefficient() const
{
    return GetFloatLE(m_ConfigRecord.data() + kTempCoefficientOffset);
}

float CQualSenseConfig::GetSalinity() const
{
    return GetFloatLE(m_ConfigRecord.data() + kSalinityOffset);
}

void CQualSenseConfig::SetSalinity(float fSalinity)
{
    PutFloatLE(m_ConfigRecord.data() + kSalinityOffset, fSalinity);
}

CQualSenseConfig::GLPHead CQualSenseConfig::MakeFreshGLPHead()
{
    return GLPHead{kValidMarker, kGLPEntries, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
}

BOOL CQualSenseConfig::IsGLPHeadValid(const GLPHead& head)
{
    const int nCapacity = head[1];
    return head[0] == kValidMarker && nCapacity <= kGLPEntries && nCapacity >= head[2] && head[3] < nCapacity;
}

float CQualSenseConfig::calcPH(int32_t nD) const
{
    const CalPoint p0 = GetCalPoint(m_CurrentCal, 0);
    const CalPoint p1 = GetCalPoint(m_CurrentCal, 1);
    const CalPoint p2 = GetCalPoint(m_CurrentCal, 2);
    const CalPoint& other = nD > p1.nCount ? p0 : p2;
    return Reading(Line(p1.nCount, p1.fValue, other.nCount, other.fValue, nD));
}

float CQualSenseConfig::calcORP(int32_t nD) const
{
    const CalPoint p0 = GetCalPoint(m_CurrentCal, 0);
    return Reading(Ratio(static_cast<double>(nD) * p0.fValue, p0.nCount));
}

float CQualSenseConfig::calcISE(int32_t nD) const
{
    std::array<CalPoint, kCalPoints> points{GetCalPoint(m_CurrentCal, 0), GetCalPoint(m_CurrentCal, 1),
                                            GetCalPoint(m_CurrentCal, 2)};
    const CalPoint* pA = &points[0];
    const CalPoint* pB = &points[1];
    if (points[2].fValue >= 0.0f) {
        std::stable_sort(points.begin(), points.end(),
                  [](const CalPoint& a, const CalPoint& b) { return a.fValue < b.fValue; });
        const CalPoint& a = points[0];
        const CalPoint& b = points[1];
        const BOOL bUpper = a.nCount < b.nCount ? nD >= b.nCount : nD <= b.nCount;
        pA = bUpper ? &points[1] : &points[0];
        pB = bUpper ? &points[2] : &points[1];
    }
    // Logarithms of values that are not positive are not readings.
    if (!(pA->fValue > 0.0f) || !(pB->fValue > 0.0f))
        return kNoData;
    const double logValue = Line(pA->nCount, std::log10(pA->fValue), pB->nCount, std::log10(pB->fValue), nD);
    return Reading(std::pow(10.0, logValue));
}

void CQualSenseConfig::calcDO(DWORD dwC0, DWORD dwC4, float& fSaturation, float& fMgL)
{
    int i = m_CurrentCal[1];
    if (i != 0 && i != 1) {
        i = 0;
        m_CurrentCal[1] = 0;
    }
    const CalPoint point = GetCalPoint(m_CurrentCal, i);
    const double t = QualSenseCountToTemp(static_cast<long>(dwC0));
    const double tCal = QualSenseCountToTemp(static_cast<long>(point.dwTempCount));
    const double ni = point.nCount;
    const double ratio = Ratio(static_cast<int32_t>(dwC4), ni - ni * (GetTempCoefficient() / 100.0 * (tCal - t)));
    const double solubility = DOSolubilityMgL(t, GetSalinity());
    double saturation = 0.0;
    double mgL = 0.0;
    if (i == 0) {
        saturation = ratio * (GetCalPoint(m_CurrentCal, 0).fValue / kStandardPressureMmHg) * 100.0;
        mgL = solubility * saturation / 100.0;
    } else {
        mgL = ratio * GetCalPoint(m_CurrentCal, 1).fValue;
        saturation = Ratio(mgL, solubility) * 100.0;
    }
    fSaturation = Reading(saturation);
    fMgL = Reading(mgL);
}

BOOL CQualSenseConfig::setCalPoint(int p, DWORD dwC0, DWORD dwC4, DWORD dwC8, float fValue, double dSalinity)
{
    const int nType = GetSensorType();
    const BOOL bISE = nType >= TypeFirstISE && nType <= TypeLastISE;
    if (nType != TypePH && nType != TypeORP && nType != TypeDO && !bISE) {
        GetDebugObj().DiagLine("setCalPoint() Unrecognize QualSense type.");
        return FALSE;
    }
    const int nLastPoint = nType == TypeORP ? 0 : kCalPoints - 1;
    if (p < 0 || p > nLastPoint)
        return FALSE;
    CalPoint point;
    point.dwTime = static_cast<DWORD>(CTime::GetCurrentTime().GetTime());
    point.dwTempCount = bISE ? kNoTempCount : dwC0;
    point.fValue = fValue;
    point.nCount = nType == TypeDO ? static_cast<int32_t>(dwC4)
                                   : static_cast<int32_t>(dwC4) - static_cast<int32_t>(dwC8);
    SetCalPoint(m_CurrentCal, p, point);
    if (nType == TypePH || nType == TypeORP || (nType == TypeDO && p != 2))
        m_CurrentCal[1] = static_cast<BYTE>(p);
    if (nType == TypeDO && dSalinity >= 0.0)
        SetSalinity(static_cast<float>(dSalinity));
    return TRUE;
}
