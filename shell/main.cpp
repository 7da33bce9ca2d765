// The main program: everything from the command line to the exit code is
// start-up's (AppStartup.h).

#include "shell/AppStartup.h"

int main(int argc, char** argv)
{
    return RunQuorix(argc, argv);
}
