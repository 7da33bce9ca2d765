// The main program: it registers the setup sheets, the new-device wizard,
// the alarm dialogs, the mail service, the reading of bitmap and metafile
// pictures, the custom display pages' dialogs, the graph property dialog,
// the FloxwebLIVE services, the map view, the live alarm view, the report
// view, the report side bar and the shell's answers to the report
// documents; everything from the command line to the exit code is
// start-up's (shell/AppStartup.h).

#include "alarms/expression/ui/CKiv2_RunQuorixLiveAlarmView.h"
#include "alarms/ui/AlarmDialogs.h"
#include "app/AppMailServices.h"
#include "app/AppTerminalConnection.h"
#include "app/CAppReportShellLink.h"
#include "app/OlderPageParmPicker.h"
#include "app/SontekFileChoice.h"
#include "graphics/basemap/MapViewServices.h"
#include "graphics/charts/ui/GraphPropertyRun.h"
#include "graphics/customview/CustViewDialogs.h"
#include "graphics/drawing/CDIBListPicture.h"
#include "graphics/drawing/CMetaListPicture.h"
#include "modbusserver/ui/ModbusOutputDialog.h"
#include "reports/output/ui/CMirelHtmlView.h"
#include "reports/sidebar/CReportBar.h"
#include "reports/sidebar/CReptOtherSetupSht.h"
#include "services/ui/CFloxwebLIVEDialogServices.h"
#include "setup/SetupSheets.h"
#include "setup/device/DevicePages.h"
#include "setup/device/DeviceSheetsRun.h"
#include "setup/newdev/NewDevWizardRun.h"
#include "setup/orra/OrraSetupDialogs.h"
#include "shell/AppStartup.h"

#ifdef QUORIX_WITH_JEMALLOC
// Read by jemalloc when the program starts: its heap and its own records in
// transparent huge pages, so that a large project's open faults in a few
// large pages instead of tens of thousands of small ones.
extern "C" const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:always";
#endif

int main(int argc, char** argv)
{
    RegisterSetupSheets();
    RegisterDeviceSheets();
    RegisterNewDevWizard();
    RegisterDevicePages();
    RegisterSontekFileChoice();
    RegisterOrraSetupDialogs();
    RegisterTerminalConnectionDialog();
    RegisterAlarmDialogs();
    RegisterMailServices();
    RegisterBitmapPictures();
    RegisterMetafilePictures();
    RegisterCustViewDialogs();
    RegisterGraphPropertyDialog();
    RegisterMapView();
    RegisterFloxwebLIVEServices();
    RegisterLiveAlarmView();
    RegisterReportView();
    RegisterReportOtherSetup();
    RegisterReportBar();
    RegisterReportShellLink();
    RegisterOlderPageParmPicker();
    RegisterModbusOutputDialog();
    return RunQuorix(argc, argv);
}
