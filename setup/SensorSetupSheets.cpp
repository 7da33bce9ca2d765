#include "setup/SensorSetupSheets.h"

#include "setup/CKiv2_SetupModbusSensorSht.h"
#include "setup/SetupShtArgs.h"

namespace {

template <class TSheet>
INT_PTR RunSheet(const SetupShtArgs& args)
{
    TSheet sheet(WithDefaultCaption(args, TSheet::IDS_CAPTION));
    return sheet.DoModal();
}

} // namespace

INT_PTR RunSensorSetupSheet(SensorSheetKind kind, const SetupShtArgs& args, int nOptionFlag)
{
    (void)nOptionFlag;
    switch (kind) {
    case SensorSheetKind::kModbus:
        return RunSheet<CKiv2_SetupModbusSensorSht>(args);
    case SensorSheetKind::kModbusASCII:
        return RunSheet<CKiv2_SetupModbusASCIISensorSht>(args);
    case SensorSheetKind::kModbusWave:
        return RunSheet<CKiv2_SetupModbusWaveSensorSht>(args);
    default:
        return kSheetUnavailable;
    }
}
