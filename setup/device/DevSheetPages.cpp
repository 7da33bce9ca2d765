#include "setup/device/DevSheetPages.h"

// The pages come with their own files; until then the sheets go without
// them.

CPropertyPage* MakeLoggerAlarmPage(CBaseDataSrc* /*pDataSrc*/)
{
    return nullptr;
}

CPropertyPage* MakeInterrogationSchedulePage(CBaseDataSrc* /*pDataSrc*/)
{
    return nullptr;
}

CPropertyPage* MakeSyncRTCSchedulePage(CBaseDataSrc* /*pDataSrc*/)
{
    return nullptr;
}
