#pragma once
// The unit codes of the OTT level sensors (Nimbus, Orphimedes): the factor
// from the sensor's raw word to the displayed value, and back.

// Displayed value = raw x factor.
inline double OTTLevelUnitFactor(int nUnitCode)
{
    switch (nUnitCode) {
    case 0:
        return 1.0 / 30.48;
    case 1:
        return 1.0 / 304.8;
    case 2:
        return 0.01;
    default:
        return 1.0;
    }
}

// Raw = displayed value x inverse factor.
inline double OTTLevelInverseUnitFactor(int nUnitCode)
{
    switch (nUnitCode) {
    case 0:
        return 30.48;
    case 1:
        return 304.8;
    case 2:
        return 100.0;
    default:
        return 1.0;
    }
}
