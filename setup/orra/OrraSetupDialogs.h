#pragma once
// Registers with the shell the setup dialogs of the 7310 module, the 7340
// radio and the Orra230, Orra630 and Orra830 sensors. The program calls it
// before it starts; tests that open them through the shell call it too.

void RegisterOrraSetupDialogs();
