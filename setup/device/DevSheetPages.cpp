#include "setup/device/DevSheetPages.h"

#include "setup/device/CKiv2_DevSetupInterSchPg.h"
#include "setup/device/CKiv2_DevSetupPelkAlarmPg.h"

CPropertyPage* MakeLoggerAlarmPage(CBaseDataSrc* pDataSrc)
{
    return new CKiv2_DevSetupPelkAlarmPg(pDataSrc);
}

CPropertyPage* MakeInterrogationSchedulePage(CBaseDataSrc* pDataSrc)
{
    return new CKiv2_DevSetupInterSchPg(pDataSrc);
}

CPropertyPage* MakeSyncRTCSchedulePage(CBaseDataSrc* pDataSrc)
{
    return new CKiv2_DevSetupSyncRTCSchPg(pDataSrc);
}
