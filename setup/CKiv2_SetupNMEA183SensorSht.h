#pragma once
// The one-page sheet of an NMEA 0183 sensor on a logger port.

#include "setup/CKiv2_SetupNMEA183SensorPg.h"
#include "setup/CKiv2_SetupSerialSensorSht.h"

class CKiv2_SetupNMEA183SensorSht : public CKiv2_SetupSerialSensorSht {
    DECLARE_DYNAMIC(CKiv2_SetupNMEA183SensorSht)
public:
    static constexpr UINT IDS_CAPTION = 63057;
    static constexpr UINT IDS_TITLE = 63055;
    static constexpr UINT IDS_SUBTITLE = 63056;

    explicit CKiv2_SetupNMEA183SensorSht(const SetupShtArgs& args);

    CKiv2_SetupNMEA183SensorPg& GetSensorPage() { return m_page; }

private:
    CKiv2_SetupNMEA183SensorPg m_page;
};
