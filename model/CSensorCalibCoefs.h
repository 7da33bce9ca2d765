#pragma once
// The calibration coefficients of the sensors whose readings calculated
// parameters convert: the optical dissolved-oxygen coefficients, and the
// dark offset and scale of a turbidity or chlorophyll sensor.

struct CSensorCalibCoefs {
    // Oxygen, in the order of the calibration file.
    double m_fSoc = 0.0;
    double m_fOffset = 0.0;
    double m_fA = 0.0;
    double m_fB = 0.0;
    double m_fC = 0.0;
    double m_fD0 = 0.0;
    double m_fD1 = 0.0;
    double m_fD2 = 0.0;
    double m_fE = 0.0;
    double m_fTau20 = 0.0;
    double m_fH1 = 0.0;
    double m_fH2 = 0.0;
    double m_fH3 = 0.0;
    // Turbidity or chlorophyll.
    double m_fDark = 0.0;
    double m_fScale = 0.0;
};
