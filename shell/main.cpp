// The main program: it registers the setup sheets with the shell; everything
// from the command line to the exit code is start-up's (AppStartup.h).

#include "setup/SetupSheets.h"
#include "shell/AppStartup.h"

int main(int argc, char** argv)
{
    RegisterSetupSheets();
    return RunQuorix(argc, argv);
}
