#include "setup/ImportSetupSheets.h"

#include "drivers/instruments/import/CGenImportConfig.h"
#include "setup/CKiv2_SetupAquadoppImportPg.h"
#include "setup/CKiv2_SetupFloxwebLIVEImportPg.h"
#include "setup/CKiv2_SetupImportPg.h"
#include "setup/CKiv2_SetupODBCImportPg.h"

namespace {

constexpr INT_PTR kFinish = 12325;

// The header texts of each kind's page.
struct ImportSheetLook {
    UINT nTitle;
    UINT nSubtitle;
};

template <class TSheet>
INT_PTR RunConfigSheet(ImportSheetArgs& args, const ImportSheetLook& look)
{
    const UINT nCaption = args.nIDCaption != 0 ? args.nIDCaption : kImportSheetCaption;
    TSheet sheet(args.pWorking, args.pReference, nCaption, args.pParent, 0, args.hbmWatermark, nullptr,
                 args.hbmHeader, look.nTitle, look.nSubtitle);
    sheet.GetImportConfig().Copy(*args.pConfig);
    const INT_PTR nResult = sheet.DoModal();
    if (nResult == kFinish)
        args.pConfig->Copy(sheet.GetImportConfig());
    return nResult;
}

// The web-data sheet keeps its columns to itself; the caller learns the
// device UUID.
INT_PTR RunWebDataSheet(ImportSheetArgs& args)
{
    const UINT nCaption = args.nIDCaption != 0 ? args.nIDCaption : kImportSheetCaption;
    CKiv2_SetupFloxwebLIVEImportSht sheet(args.pWorking, args.pReference, nCaption, args.pParent, 0,
                                          args.hbmWatermark, nullptr, args.hbmHeader,
                                          CKiv2_SetupFloxwebLIVEImportPg::IDS_TITLE,
                                          CKiv2_SetupFloxwebLIVEImportPg::IDS_SUBTITLE);
    const INT_PTR nResult = sheet.DoModal();
    if (nResult == kFinish)
        args.strDeviceUUID = sheet.GetSetupPage().GetDeviceUUID();
    return nResult;
}

} // namespace

int ImportKindOfNID(DWORD dwNID)
{
    if (dwNID == 0x001D0010 || (dwNID >= 0x001D0014 && dwNID <= 0x001D0018))
        return kImportFile;
    switch (dwNID) {
    case 0x001D0011:
        return kImportODBC;
    case 0x001D001B:
        return kImportProfiler;
    case 0x001D001A:
        return kImportNoSheet;
    case 0x001D001E:
        return kImportWebData;
    default:
        return -1;
    }
}

INT_PTR RunImportSetupSheet(ImportSheetArgs& args)
{
    if (args.pWorking == nullptr || args.pReference == nullptr || args.pConfig == nullptr)
        return kImportSheetUnavailable;
    switch (args.nKind) {
    case kImportFile:
        return RunConfigSheet<CKiv2_SetupImportSht>(args, {CKiv2_SetupImportPg::IDS_TITLE,
                                                           CKiv2_SetupImportPg::IDS_SUBTITLE});
    case kImportODBC:
        return RunConfigSheet<CKiv2_SetupODBCImportSht>(args, {CKiv2_SetupODBCImportPg::IDS_TITLE,
                                                               CKiv2_SetupODBCImportPg::IDS_SUBTITLE});
    case kImportProfiler:
        return RunConfigSheet<CKiv2_SetupAquadoppImportSht>(args, {CKiv2_SetupAquadoppImportPg::IDS_TITLE,
                                                                   CKiv2_SetupAquadoppImportPg::IDS_SUBTITLE});
    case kImportWebData:
        return RunWebDataSheet(args);
    default:
        return kImportSheetUnavailable;
    }
}
