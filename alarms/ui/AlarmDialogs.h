#pragma once
// Registers the threshold alarm and data-flag dialogs with the project's
// commands. The program calls it before it starts; tests that open the
// dialogs through the menu call it too.

void RegisterAlarmDialogs();
