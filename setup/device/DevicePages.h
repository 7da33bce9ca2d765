#pragma once
// Registers with the shell the device windows that live above it: the
// parameter property dialog, the project's clock auto-sync dialog, the
// SDI-12 terminal, the instrument test dialogs and the MAWS communication
// diagnostic (command 32805). The program calls it before it starts; tests that open
// them through the shell call it too.

void RegisterDevicePages();
