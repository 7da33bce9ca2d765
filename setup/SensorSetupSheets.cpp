#include "setup/SensorSetupSheets.h"

#include "setup/SetupShtArgs.h"

INT_PTR RunSensorSetupSheet(SensorSheetKind kind, const SetupShtArgs& args, int nOptionFlag)
{
    (void)args;
    (void)nOptionFlag;
    switch (kind) {
    default:
        return kSheetUnavailable;
    }
}
