// The main program: it registers the setup sheets and the new-device
// wizard with the shell; everything from the command line to the exit code
// is start-up's (AppStartup.h).

#include "setup/SetupSheets.h"
#include "setup/newdev/NewDevWizardRun.h"
#include "shell/AppStartup.h"

int main(int argc, char** argv)
{
    RegisterSetupSheets();
    RegisterNewDevWizard();
    return RunQuorix(argc, argv);
}
