// The main program. Start-up grows with the application shell; for now it
// loads the settings (which every subsystem, the communication layer
// included, then reads), records its start in the log file beside the
// program and exits cleanly, since there is no window to show yet.

#include "settings/CSettingsSet.h"

#include <cstdio>
#include <ctime>

int main()
{
    CSettingsSet settings;
    settings.StartUp();

    std::FILE* log = std::fopen("quorix.log", "a");
    if (log == nullptr) {
        std::perror("quorix: cannot open quorix.log");
        return 1;
    }
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%m/%d/%y %H:%M:%S  ", std::localtime(&now));
    std::fprintf(log, "%sQuorix started\n", stamp);
    std::fclose(log);
    return 0;
}
