#include "setup/SensorSetupSheets.h"

#include "setup/CKiv2_Setup420maWaveSensorSht.h"
#include "setup/CKiv2_SetupCalcParmSht.h"
#include "setup/CKiv2_SetupDumbSensorSht.h"
#include "setup/CKiv2_SetupGSISensorSht.h"
#include "setup/CKiv2_SetupModbusSensorSht.h"
#include "setup/CKiv2_SetupNMEA183SensorSht.h"
#include "setup/CKiv2_SetupQuorixCalcParmSht.h"
#include "setup/CKiv2_SetupSmartSensorSht.h"
#include "setup/CKiv2_SetupZNodeSensorSht.h"
#include "setup/SetupShtArgs.h"

namespace {

// The sheets built from values rather than from the record: the record's
// caption, or the sheet's own when it names none.
template <class TSheet>
INT_PTR RunArgListSheet(const SetupShtArgs& args, int nOptionFlag)
{
    TSheet sheet(args.pLoggerNode, args.pWorkLibNode, args.pRefLibNode,
                 args.nIDCaption != 0 ? args.nIDCaption : TSheet::IDS_CAPTION, args.pParentWnd, args.iSelectPage,
                 args.hbmWatermark, args.hpalWatermark, args.hbmHeader, args.nIDHeaderTitle, args.nIDHeaderSubTitle);
    sheet.SetOptionFlag(nOptionFlag);
    return sheet.DoModal();
}

// The sheets built from the record itself.
template <class TSheet>
INT_PTR RunRecordSheet(const SetupShtArgs& args)
{
    TSheet sheet(args);
    return sheet.DoModal();
}

} // namespace

INT_PTR RunSensorSetupSheet(SensorSheetKind kind, const SetupShtArgs& args, int nOptionFlag)
{
    switch (kind) {
    case SensorSheetKind::kAnalog:
        return RunArgListSheet<CKiv2_SetupDumbSensorSht>(args, nOptionFlag);
    case SensorSheetKind::k420maWave:
        return RunArgListSheet<CKiv2_Setup420maWaveSensorSht>(args, nOptionFlag);
    case SensorSheetKind::kModbus:
        return RunArgListSheet<CKiv2_SetupModbusSensorSht>(args, nOptionFlag);
    case SensorSheetKind::kModbusASCII:
        return RunArgListSheet<CKiv2_SetupModbusASCIISensorSht>(args, nOptionFlag);
    case SensorSheetKind::kModbusWave:
        return RunArgListSheet<CKiv2_SetupModbusWaveSensorSht>(args, nOptionFlag);
    case SensorSheetKind::kGSI:
        return RunRecordSheet<CKiv2_SetupGSISensorSht>(args);
    case SensorSheetKind::kNMEA183:
        return RunRecordSheet<CKiv2_SetupNMEA183SensorSht>(args);
    case SensorSheetKind::kCalcParm:
        return RunRecordSheet<CKiv2_SetupCalcParmSht>(args);
    case SensorSheetKind::kQuorixCalcParm:
        return RunRecordSheet<CKiv2_SetupQuorixCalcParmSht>(args);
    case SensorSheetKind::kSmartSensor:
        return RunRecordSheet<CKiv2_SetupSmartSensorSht>(args);
    case SensorSheetKind::kZNode:
        return RunRecordSheet<CKiv2_SetupZNodeSensorSht>(args);
    default:
        return kSheetUnavailable;
    }
}
