#include "drivers/korvane/WaterFormulas.h"

double CalcSalinity(double, double, double) { return 0.0; }
double CalcDOFromSaturation(double, double, double) { return 0.0; }
double CalcDOSaturation(double, double, double) { return 0.0; }
double CalcDOFromConductivity(double, double, double, double) { return 0.0; }
double CalcSeawaterDensity(double, double) { return 0.0; }
double CalcDepthFromConductivity(double, double, double) { return 0.0; }
double CalcDepthFromSalinity(double, double, double) { return 0.0; }
