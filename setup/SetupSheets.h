#pragma once
// Registers the setup sheets with the shell: the project setup wizard, the
// logger communication sheet and the sensor sheets. The program calls it
// before it starts; tests that open the sheets through the shell call it
// too.

void RegisterSetupSheets();
