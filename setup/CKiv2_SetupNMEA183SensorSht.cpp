#include "setup/CKiv2_SetupNMEA183SensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupNMEA183SensorSht, CKiv2_SetupSerialSensorSht)

CKiv2_SetupNMEA183SensorSht::CKiv2_SetupNMEA183SensorSht(const SetupShtArgs& args) : CKiv2_SetupSerialSensorSht(args)
{
    AddSensorPage(m_page, args);
}
