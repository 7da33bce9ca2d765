#include "setup/SensorSetupSheets.h"

#include "setup/CKiv2_Setup420maWaveSensorSht.h"
#include "setup/CKiv2_SetupCalcParmSht.h"
#include "setup/CKiv2_SetupDirectPCSensorSht.h"
#include "setup/CKiv2_SetupDumbSensorSht.h"
#include "setup/CKiv2_SetupGSISensorSht.h"
#include "setup/CKiv2_SetupLogPCSensorSht.h"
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

// The option flag of a sensor being added; the sheets of sensors on this
// computer's ports keep an existing sensor's port settings.
constexpr int kPCSensorAddingOption = 1;

// The sensor's own node: the record names it, or the logger slot does.
CKiv_DevNode* PCSensorNode(const SetupShtArgs& args)
{
    return args.pSensorNode != nullptr ? args.pSensorNode : args.pLoggerNode;
}

INT_PTR RunLogPCSensorSheet(const SetupShtArgs& args, int nOptionFlag)
{
    CKiv2_SetupLogPCSensorSht sheet(PCSensorNode(args), args.pWorkLibNode, args.pRefLibNode,
                                    args.nIDCaption != 0 ? args.nIDCaption : CKiv2_SetupLogPCSensorSht::IDS_CAPTION,
                                    args.pParentWnd, args.iSelectPage, args.hbmWatermark, args.hpalWatermark,
                                    args.hbmHeader, args.nIDHeaderTitle, args.nIDHeaderSubTitle);
    sheet.SetExistingPort(nOptionFlag != kPCSensorAddingOption);
    return sheet.DoModal();
}

} // namespace

INT_PTR RunDirectPCSensorSheet(const SetupShtArgs& args, CCommOption* pChain, BOOL bExistingPort)
{
    CKiv2_SetupDirectPCSensorSht sheet(
        PCSensorNode(args), args.pWorkLibNode, args.pRefLibNode,
        args.nIDCaption != 0 ? args.nIDCaption : CKiv2_SetupDirectPCSensorSht::IDS_CAPTION, args.pParentWnd,
        args.iSelectPage, args.hbmWatermark, args.hpalWatermark, args.hbmHeader, args.nIDHeaderTitle,
        args.nIDHeaderSubTitle);
    if (pChain != nullptr)
        sheet.EditChain(*pChain);
    sheet.SetExistingPort(bExistingPort);
    return sheet.DoModal();
}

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
    case SensorSheetKind::kLogPC:
        return RunLogPCSensorSheet(args, nOptionFlag);
    case SensorSheetKind::kDirectPC:
        return RunDirectPCSensorSheet(args, nullptr, nOptionFlag != kPCSensorAddingOption);
    case SensorSheetKind::kSmartSensor:
        return RunRecordSheet<CKiv2_SetupSmartSensorSht>(args);
    case SensorSheetKind::kZNode:
        return RunRecordSheet<CKiv2_SetupZNodeSensorSht>(args);
    default:
        return kSheetUnavailable;
    }
}
