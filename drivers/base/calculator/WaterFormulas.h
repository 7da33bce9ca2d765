#pragma once
// The water-chemistry functions of the calculated parameters. Units follow
// from their constants: temperature in degrees C, conductivity in mS/cm,
// pressure in psi, salinity on the practical scale, dissolved oxygen in
// mg/L, saturation in percent, density in kg/m3, depth in metres.

// Practical salinity (PSS-78, with the low-salinity extension up to 5).
double CalcSalinity(double T, double C, double P);
// Dissolved oxygen in mg/L from percent saturation.
double CalcDOFromSaturation(double T, double S, double sat);
// Percent saturation from dissolved oxygen in mg/L.
double CalcDOSaturation(double T, double S, double DO);
// Dissolved oxygen from percent saturation, the salinity taken from the
// conductivity at pressure P.
double CalcDOFromConductivity(double T, double C, double sat, double P);
// Seawater density at one atmosphere (EOS-80), kg/m3.
double CalcSeawaterDensity(double T, double S);
// Depth in metres from gauge pressure.
double CalcDepthFromConductivity(double T, double C, double P);
double CalcDepthFromSalinity(double T, double S, double P);
