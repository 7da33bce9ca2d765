// The main program: it registers the setup sheets, the new-device wizard,
// the alarm dialogs, the mail service, the reading of bitmap pictures, the
// FloxwebLIVE services, the map view and the live alarm view with the shell; everything
// from the command line to the exit code is start-up's (AppStartup.h).

#include "alarms/expression/ui/CKiv2_RunQuorixLiveAlarmView.h"
#include "alarms/ui/AlarmDialogs.h"
#include "graphics/basemap/MapViewServices.h"
#include "graphics/drawing/CDIBListPicture.h"
#include "services/ui/CFloxwebLIVEDialogServices.h"
#include "setup/SetupSheets.h"
#include "setup/newdev/NewDevWizardRun.h"
#include "shell/AppMailServices.h"
#include "shell/AppStartup.h"

int main(int argc, char** argv)
{
    RegisterSetupSheets();
    RegisterNewDevWizard();
    RegisterAlarmDialogs();
    RegisterMailServices();
    RegisterBitmapPictures();
    RegisterMapView();
    RegisterFloxwebLIVEServices();
    RegisterLiveAlarmView();
    return RunQuorix(argc, argv);
}
