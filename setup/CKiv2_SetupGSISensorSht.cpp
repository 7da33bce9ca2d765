#include "setup/CKiv2_SetupGSISensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupGSISensorSht, CKiv2_SetupSerialSensorSht)

CKiv2_SetupGSISensorSht::CKiv2_SetupGSISensorSht(const SetupShtArgs& args) : CKiv2_SetupSerialSensorSht(args)
{
    AddSensorPage(m_page, args);
}
