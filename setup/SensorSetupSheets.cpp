#include "setup/SensorSetupSheets.h"

#include "setup/CKiv2_SetupGSISensorSht.h"
#include "setup/CKiv2_SetupNMEA183SensorSht.h"
#include "setup/SetupShtArgs.h"

INT_PTR RunSensorSetupSheet(SensorSheetKind kind, const SetupShtArgs& args, int nOptionFlag)
{
    (void)nOptionFlag;
    switch (kind) {
    case SensorSheetKind::kGSI: {
        CKiv2_SetupGSISensorSht sheet(args);
        return sheet.DoModal();
    }
    case SensorSheetKind::kNMEA183: {
        CKiv2_SetupNMEA183SensorSht sheet(args);
        return sheet.DoModal();
    }
    default:
        return kSheetUnavailable;
    }
}
