// The main program: it registers the setup sheets, the new-device wizard,
// the mail service and the reading of bitmap pictures with the shell;
// everything from the command line to the exit code is start-up's
// (AppStartup.h).

#include "graphics/drawing/CDIBListPicture.h"
#include "setup/SetupSheets.h"
#include "setup/newdev/NewDevWizardRun.h"
#include "shell/AppMailServices.h"
#include "shell/AppStartup.h"

int main(int argc, char** argv)
{
    RegisterSetupSheets();
    RegisterNewDevWizard();
    RegisterMailServices();
    RegisterBitmapPictures();
    return RunQuorix(argc, argv);
}
