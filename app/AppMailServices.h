#pragma once
// The program's mail service as the windows and the lower subsystems reach
// it: the e-mail settings page's test message (asking for the recipient),
// the derived parameters' result mails, and the desktop's mail composer
// (xdg-email) that stands in for the user's mail client. The alarm
// executors call SendEmail (services/EmailSending.h) themselves.

#include <string>
#include <vector>

// Registers the three with the subsystems that wait for them. The program
// calls it at start-up; tests that send through the program's windows call
// it too.
void RegisterMailServices();

// Runs xdg-email with the arguments while the program's windows are
// disabled, and returns its exit code (-1 when it could not be started).
int RunDesktopMailComposer(const std::vector<std::string>& arguments);
