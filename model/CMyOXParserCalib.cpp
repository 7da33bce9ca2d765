// Sensor calibration files of CMyOXParser: a sensor element under the
// document root, holding CalibrationCoefficients elements (chosen by their
// equation attribute) with one element per coefficient.

#include "model/CMyOXParser.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CSensorCalibCoefs.h"
#include "model/OXValueParse.h"

namespace {

struct NamedCoefficient {
    const char* pszName;
    double CSensorCalibCoefs::* pField;
};

constexpr NamedCoefficient kOxygenCoefficients[] = {
    {"Soc", &CSensorCalibCoefs::m_fSoc},     {"offset", &CSensorCalibCoefs::m_fOffset},
    {"A", &CSensorCalibCoefs::m_fA},         {"B", &CSensorCalibCoefs::m_fB},
    {"C", &CSensorCalibCoefs::m_fC},         {"D0", &CSensorCalibCoefs::m_fD0},
    {"D1", &CSensorCalibCoefs::m_fD1},       {"D2", &CSensorCalibCoefs::m_fD2},
    {"E", &CSensorCalibCoefs::m_fE},         {"Tau20", &CSensorCalibCoefs::m_fTau20},
    {"H1", &CSensorCalibCoefs::m_fH1},       {"H2", &CSensorCalibCoefs::m_fH2},
    {"H3", &CSensorCalibCoefs::m_fH3},
};

constexpr NamedCoefficient kOpticalCoefficients[] = {
    {"Dark", &CSensorCalibCoefs::m_fDark},
    {"Scale", &CSensorCalibCoefs::m_fScale},
};

constexpr int kOxygenEquation = 1;
constexpr int kAnyEquation = -1;

} // namespace

COXObject CMyOXParser::FindCalibrationCoefficients(COXObject sensor, int nEquation)
{
    CString message;
    for (COXObject child = sensor.first_child(); child; child = child.next_sibling()) {
        if (GetKind(child) != OX_ELEMENT || std::string_view(child.name()) != "CalibrationCoefficients")
            continue;
        if (nEquation < 0)
            return child;
        COXAttribute equation = FindAttribute(child, "equation");
        if (!equation) {
            message = "'equation' attribute not found.";
            break;
        }
        int n = 0;
        if (!ParseOXInt(equation.value(), n)) {
            message = "Bad 'equation' attribute.";
            break;
        }
        if (n == nEquation)
            return child;
    }
    GetDebugObj().DiagLine(message);
    return COXObject();
}

BOOL CMyOXParser::ReadCoefficient(double& value, LPCTSTR lpszName, COXObject coefficients)
{
    COXObject element = FindElement(coefficients, lpszName);
    if (!element || !element.first_child())
        return FALSE;
    return ParseOXDouble(GetText(element.first_child()), value) ? TRUE : FALSE;
}

namespace {

template <std::size_t N>
BOOL ReadSensorCoefficients(CMyOXParser& parser, const char* pszSensor, int nEquation,
                            const NamedCoefficient (&names)[N], CSensorCalibCoefs& coefs)
{
    COXObject root = parser.GetRoot();
    if (!root)
        return FALSE;
    COXObject sensor = CMyOXParser::FindElement(root, pszSensor);
    if (!sensor)
        return FALSE;
    COXObject coefficients = parser.FindCalibrationCoefficients(sensor, nEquation);
    if (!coefficients)
        return FALSE;
    // Each value is stored as soon as it is read, so a failure keeps those
    // read before it.
    for (const NamedCoefficient& coefficient : names) {
        if (!parser.ReadCoefficient(coefs.*coefficient.pField, coefficient.pszName, coefficients))
            return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CMyOXParser::ReadOxygenCalibration(CSensorCalibCoefs& coefs)
{
    return ReadSensorCoefficients(*this, "OxygenSensor", kOxygenEquation, kOxygenCoefficients, coefs);
}

BOOL CMyOXParser::ReadNTUCalibration(CSensorCalibCoefs& coefs)
{
    return ReadSensorCoefficients(*this, "NTUSensor", kAnyEquation, kOpticalCoefficients, coefs);
}

BOOL CMyOXParser::ReadChlCalibration(CSensorCalibCoefs& coefs)
{
    return ReadSensorCoefficients(*this, "ChlSensor", kAnyEquation, kOpticalCoefficients, coefs);
}
