#pragma once
// The one-page sheet of an NMEA 0183 sensor on a logger port, built from the
// caller's argument record; the caller keeps the working and reference
// copies.

#include "setup/CKiv2_SetupNMEA183SensorPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"

class CKiv2_SetupNMEA183SensorSht : public CKiv2_SetupParmSelShtOf<CKiv2_SetupNMEA183SensorPg> {
    DECLARE_DYNAMIC(CKiv2_SetupNMEA183SensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63057;
    static constexpr UINT IDS_TITLE = 63055;
    static constexpr UINT IDS_SUBTITLE = 63056;

    explicit CKiv2_SetupNMEA183SensorSht(const SetupShtArgs& args) : CKiv2_SetupParmSelShtOf(args) {}
};
