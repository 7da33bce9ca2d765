#pragma once
// Registers the device setup and schedule sheets and the copy-settings
// dialog with the shell. The program calls it at start-up after the setup
// sheets (setup/SetupSheets.h); tests that open them through the document
// call it too.

void RegisterDeviceSheets();
