#pragma once
// Dissolved oxygen: the solubility of oxygen in water after Benson and
// Krause, with its salinity term, and the conversions between % saturation
// and mg/L that the DO sensors use.

// mg/L of oxygen in water at saturation, at T degrees C and salinity S.
double DOSolubilityMgL(double dTempC, double dSalinity);
// mg/L = % saturation / 100 x the solubility.
double DOmgLFromSaturation(double dTempC, double dSalinity, double dSaturation);
// % saturation = mg/L / the solubility x 100.
double DOSaturationFromMgL(double dTempC, double dSalinity, double dMgL);
