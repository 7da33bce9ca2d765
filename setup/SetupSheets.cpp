#include "setup/SetupSheets.h"

#include "platform/ui/CWinApp.h"
#include "project/CPropertySheets.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupLoggerSht.h"
#include "setup/CSetupSheetPictures.h"
#include "setup/ImportSetupSheets.h"
#include "setup/SelectionDialogs.h"
#include "setup/SensorSetupSheets.h"
#include "setup/SetupShtArgs.h"
#include "widgets/SetupSheetHooks.h"

namespace {

constexpr UINT kCommunicationTitle = 63024;
constexpr UINT kDirectPCCaption = 63041;
constexpr UINT kDirectPCTitle = 63042;
constexpr UINT kDirectPCSubtitle = 63043;

INT_PTR RunProjectSetupSheet(CQuorixDoc& doc)
{
    CSetupSheetPictures pictures;
    CKiv2_ProjSetupSht sheet(&doc, CKiv2_ProjSetupSht::IDS_CAPTION, AfxGetMainWnd(), 0, &pictures.m_watermark, nullptr,
                             &pictures.m_header);
    return sheet.DoModal();
}

// The communication sheet, headed "Communication Properties", over the
// document's working copies.
INT_PTR RunLoggerSheet(CQuorixDoc&, CLoggerSheetRequest& request)
{
    CKiv2_SetupLoggerSht sheet(&request.portInfo, &request.chain, AfxGetMainWnd(), kCommunicationTitle, 0);
    CKiv2_SetupLoggerPg& page = sheet.GetLoggerPage();
    page.m_dwDevNID = request.dwDevNID;
    page.m_bExistingDevice = request.bExistingDevice;
    return sheet.DoModal() == CPropertySheets::kFinish ? CPropertySheets::kFinish : CPropertySheets::kCancel;
}

SensorSheetKind SensorSheetKindOf(CSensorSheetRequest::Sheet sheet)
{
    switch (sheet) {
    case CSensorSheetRequest::kAnalog:
        return SensorSheetKind::kAnalog;
    case CSensorSheetRequest::kSmartSensor:
        return SensorSheetKind::kSmartSensor;
    case CSensorSheetRequest::kGSI:
        return SensorSheetKind::kGSI;
    case CSensorSheetRequest::kZNode:
        return SensorSheetKind::kZNode;
    case CSensorSheetRequest::kCalcParm:
        return SensorSheetKind::kCalcParm;
    case CSensorSheetRequest::kModbus:
        return SensorSheetKind::kModbus;
    case CSensorSheetRequest::kModbusASCII:
        return SensorSheetKind::kModbusASCII;
    case CSensorSheetRequest::kNMEA183:
        return SensorSheetKind::kNMEA183;
    }
    return SensorSheetKind::kAnalog;
}

// A sensor's sheet over the document's working copies, with no parent as
// the Property command runs it.
INT_PTR RunSensorSheet(CQuorixDoc&, CSensorSheetRequest& request)
{
    CSetupSheetPictures pictures;
    SetupShtArgs args;
    args.pLoggerNode = &request.logger;
    args.pSensorNode = &request.sensor;
    args.pWorkLibNode = &request.working;
    args.pRefLibNode = &request.reference;
    args.nIDCaption = request.nCaptionID;
    args.hbmWatermark = &pictures.m_watermark;
    args.hbmHeader = &pictures.m_header;
    args.nIDHeaderTitle = request.nTitleID;
    args.nIDHeaderSubTitle = request.nSubtitleID;
    args.pDataSrc = request.pDataSrc;
    args.nParmOffset = request.nFirstParm;
    // The smart sensor sheet reads it as the existing-sensor flag.
    args.nPageOption = request.nAnalogSheetFlag;
    const INT_PTR nResult = RunSensorSetupSheet(SensorSheetKindOf(request.nSheet), args, request.nAnalogSheetFlag);
    if (nResult == kSheetUnavailable)
        return CPropertySheets::kUnavailable;
    return nResult == CPropertySheets::kFinish ? CPropertySheets::kFinish : CPropertySheets::kCancel;
}

// An existing directly wired sensor's sheet over the document's working
// copies: the sensor keeps its port settings unless the user changes them.
INT_PTR RunDirectPCSensorSheet(CQuorixDoc&, const CKiv_DevNode& sensor, CKiv_DevLibNode& working,
                               const CKiv_DevLibNode& reference, CCommOption& chain)
{
    CSetupSheetPictures pictures;
    SetupShtArgs args;
    // The sheet changes only the chain copy it is given, never the node.
    args.pSensorNode = const_cast<CKiv_DevNode*>(&sensor);
    args.pWorkLibNode = &working;
    args.pRefLibNode = &reference;
    args.nIDCaption = kDirectPCCaption;
    args.hbmWatermark = &pictures.m_watermark;
    args.hbmHeader = &pictures.m_header;
    args.nIDHeaderTitle = kDirectPCTitle;
    args.nIDHeaderSubTitle = kDirectPCSubtitle;
    const INT_PTR nResult = ::RunDirectPCSensorSheet(args, &chain, TRUE);
    return nResult == CPropertySheets::kFinish ? CPropertySheets::kFinish : CPropertySheets::kCancel;
}

// An import source's sheet over the document's working copies, headed as
// the wizard heads it.
INT_PTR RunImportSheet(CQuorixDoc&, CImportSheetRequest& request)
{
    CSetupSheetPictures pictures;
    ImportSheetArgs args;
    args.nKind = request.nKind;
    args.pWorking = &request.working;
    args.pReference = &request.reference;
    args.pConfig = &request.config;
    args.pParent = AfxGetMainWnd();
    args.hbmWatermark = &pictures.m_watermark;
    args.hbmHeader = &pictures.m_header;
    const INT_PTR nResult = RunImportSetupSheet(args);
    if (nResult == kImportSheetUnavailable)
        return CPropertySheets::kUnavailable;
    return nResult == CPropertySheets::kFinish ? CPropertySheets::kFinish : CPropertySheets::kCancel;
}

} // namespace

void RegisterSetupSheets()
{
    CSetupSheetHooks hooks;
    hooks.runProjectSetupSheet = RunProjectSetupSheet;
    hooks.runLoggerSheet = RunLoggerSheet;
    hooks.runSensorSheet = RunSensorSheet;
    hooks.runDirectPCSensorSheet = RunDirectPCSensorSheet;
    hooks.runImportSheet = RunImportSheet;
    hooks.chooseDevice = RunDeviceSelection;
    hooks.selectNewDeviceParms = RunNewDeviceParmSelection;
    SetSetupSheetHooks(hooks);
}
