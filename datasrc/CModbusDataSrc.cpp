#include "datasrc/CModbusDataSrc.h"

IMPLEMENT_SERIAL(CModbusDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CSimModbusDataSrc, CModbusDataSrc, 1)
