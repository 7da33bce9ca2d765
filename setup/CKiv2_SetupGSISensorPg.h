#pragma once
// The page of a GSI serial sensor on a logger port: its parameter list,
// the logger port, baud, frame, time-out and up to four sensor arguments,
// and the switched power.

#include "setup/CKiv2_SetupSerialSensorPg.h"

class CKiv2_SetupGSISensorPg : public CKiv2_SetupSerialSensorPg {
    DECLARE_DYNCREATE(CKiv2_SetupGSISensorPg)
public:
    enum { IDD = 23241 };
    static constexpr UINT IDS_TITLE = 63064;
    static constexpr int IDC_SETTINGS_HEADER = 2712;

    CKiv2_SetupGSISensorPg();

    static int GetGSIBaudCode(int nChoice) { return GetSerialBaudCode(nChoice); }
    static int GetGSIFrameCode(int nChoice) { return GetSerialFrameCode(nChoice); }
};
