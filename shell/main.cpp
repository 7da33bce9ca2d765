// The main program: it registers the setup sheets, the new-device wizard
// and the FloxwebLIVE services with the shell; everything from the command
// line to the exit code is start-up's (AppStartup.h).

#include "services/ui/CFloxwebLIVEDialogServices.h"
#include "setup/SetupSheets.h"
#include "setup/newdev/NewDevWizardRun.h"
#include "shell/AppStartup.h"

int main(int argc, char** argv)
{
    RegisterSetupSheets();
    RegisterNewDevWizard();
    RegisterFloxwebLIVEServices();
    return RunQuorix(argc, argv);
}
