#pragma once
// What the terminals ask of dialogs that belong to other windows: the
// device connection dialog (port settings, connection chain and a settings
// name) and the choice of a SonTek recorder file to copy. The program
// registers the real ones at start-up; until then the connection is asked
// for with the port settings dialog alone, and the recorder file cannot be
// chosen.

#include "platform/afx/CString.h"

#include <functional>

class CBaseDataSrc;
class CCommOption;
class CCommPortInfo;

struct CTermConnectionChoice {
    CCommPortInfo* pPortInfo = nullptr; // a copy of the data source's, edited
    CCommOption* pChain = nullptr;      // a copy of its connection chain, edited
    CString strSettingsName;            // the name to save the settings under
};

struct CSontekFileChoice {
    CString strLocalPath;
    CString strRecorderFile;
};

struct CTerminalHooks {
    // IDOK when the user confirmed the connection.
    std::function<int(CBaseDataSrc& dataSrc, CTermConnectionChoice& choice)> chooseConnection;
    // IDOK when the user chose a recorder file and where to put it.
    std::function<int(CSontekFileChoice& choice)> chooseSontekFile;
};

CTerminalHooks& GetTerminalHooks();
