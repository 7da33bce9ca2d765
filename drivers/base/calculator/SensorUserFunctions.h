#pragma once
// The sensor user functions that derived-parameter programs call by number
// (FTT_FN_USER): dissolved oxygen from an oxygen sensor's voltage (1),
// turbidity (2) and chlorophyll (3) from raw readings. Each needs the
// calibration coefficients of one physical sensor, read from the XML file
// that came with it.
//
// Each function keeps the coefficients of every file it has loaded for the
// rest of the run, by the file's path: a file is not read again, so a
// changed coefficient file takes effect at the next start, and sensors with
// files of their own keep their own calibrations. A load that fails is
// tried again on the next call. Everything runs on the GUI thread;
// the caches have no locks.

#include "model/CSensorCalibCoefs.h"
#include "platform/afx/AfxTypes.h"

// The coefficients read from one file.
using CSensorCoeffs = CSensorCalibCoefs;

// User function numbers of FTT_FN_USER.
enum SensorUserFunction : int {
    USERFN_OXYGEN_FROM_VOLTAGE = 1,
    USERFN_TURBIDITY = 2,
    USERFN_CHLOROPHYLL = 3,
};

// Results a user function pushes when it cannot compute: wrong operand
// types, or coefficients that cannot be loaded. They are never stored as a
// derived value (the evaluation stops); they show in stack dumps.
constexpr double kUserFnBadArguments = -100002.0;
constexpr double kUserFnNoCoefficients = -100004.0;

// 1 when the file parsed and every coefficient was read, else 0.
BOOL LoadOxygenCoeffs(CSensorCoeffs& coeffs, LPCTSTR path);
// bTurbidity 1 reads "NTUSensor", 0 "ChlSensor".
BOOL LoadDarkScaleCoeffs(CSensorCoeffs& coeffs, LPCTSTR path, BOOL bTurbidity);
BOOL LoadTurbidityCoeffs(CSensorCoeffs& coeffs, LPCTSTR path);
BOOL LoadChlorophyllCoeffs(CSensorCoeffs& coeffs, LPCTSTR path);

// Dissolved oxygen in mg/L from temperature T (degrees C), pressure P,
// salinity S and sensor voltage V. 1, or 0 when the coefficients cannot be
// loaded.
BOOL CalcOxygenFromVoltage(double& out, LPCTSTR path, double T, double P, double S, double V);
// (x - Dark) * Scale with the coefficients of the function's own file.
BOOL CalcTurbidity(double& out, LPCTSTR path, double x);
BOOL CalcChlorophyll(double& out, LPCTSTR path, double x);

// The oxygen solubility of Garcia and Gordon (1992) for the data of Benson
// and Krause, in ml/L.
double OxygenSolubilityMlPerL(double T, double S);

// Forgets every loaded coefficient, as a new run of the program would.
// Tests call it so that each case starts from a fresh run.
void ForgetSensorCoeffs();
