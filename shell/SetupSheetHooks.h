#pragma once
// How the shell runs the setup sheets. They live above the shell (their
// pages show its site tree), so the program registers them at start-up
// (setup/SetupSheets.h); until then the shell keeps the default answers.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

class CQuorixDoc;
struct CLoggerSheetRequest;
struct CSensorSheetRequest;

struct CSetupSheetHooks {
    INT_PTR (*runProjectSetupSheet)(CQuorixDoc& doc) = nullptr;
    INT_PTR (*runNewDeviceWizard)(CQuorixDoc& doc) = nullptr;
    INT_PTR (*runLoggerSheet)(CQuorixDoc& doc, CLoggerSheetRequest& request) = nullptr;
    INT_PTR (*runSensorSheet)(CQuorixDoc& doc, CSensorSheetRequest& request) = nullptr;
    // The device selection dialog: the chosen index, or -1.
    int (*chooseDevice)(const CStringArray& names) = nullptr;
    // The parameter selection of a new device: TRUE with the chosen NIDs.
    BOOL (*selectNewDeviceParms)(CDWordArray& ids) = nullptr;
};

void SetSetupSheetHooks(const CSetupSheetHooks& hooks);
const CSetupSheetHooks& GetSetupSheetHooks();
