#pragma once
// Registers with the SonTek terminal the dialog in which the user chooses
// the recorder file to copy and where to put it.

void RegisterSontekFileChoice();
