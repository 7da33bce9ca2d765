#pragma once
// How the shell runs the setup sheets. They live above the shell (their
// pages show its site tree), so the program registers them at start-up
// (setup/SetupSheets.h); until then the shell keeps the default answers.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

class CBaseDataSrc;
class CCommOption;
class CKiv_DevLibNode;
class CKiv_DevNode;
class CQuorixDoc;
struct CImportSheetRequest;
struct CLoggerSheetRequest;
struct CSensorSheetRequest;

struct CSetupSheetHooks {
    INT_PTR (*runProjectSetupSheet)(CQuorixDoc& doc) = nullptr;
    INT_PTR (*runNewDeviceWizard)(CQuorixDoc& doc) = nullptr;
    INT_PTR (*runLoggerSheet)(CQuorixDoc& doc, CLoggerSheetRequest& request) = nullptr;
    INT_PTR (*runSensorSheet)(CQuorixDoc& doc, CSensorSheetRequest& request) = nullptr;
    // The sheet of an existing sensor wired straight to the computer, on
    // working copies of its entry and its connection chain.
    INT_PTR (*runDirectPCSensorSheet)(CQuorixDoc& doc, const CKiv_DevNode& sensor, CKiv_DevLibNode& working,
                                      const CKiv_DevLibNode& reference, CCommOption& chain) = nullptr;
    INT_PTR (*runImportSheet)(CQuorixDoc& doc, CImportSheetRequest& request) = nullptr;
    // The device selection dialog: the chosen index, or -1.
    int (*chooseDevice)(const CStringArray& names) = nullptr;
    // The parameter selection of a new device: TRUE with the chosen NIDs.
    BOOL (*selectNewDeviceParms)(CDWordArray& ids) = nullptr;
    // The device setup and schedule sheets of device nIndex, opened at a
    // page, and the copy of a logger's settings to other devices.
    INT_PTR (*runDeviceSetupSheet)(CQuorixDoc& doc, int nIndex, int nStartPage) = nullptr;
    INT_PTR (*runDeviceScheduleSheet)(CQuorixDoc& doc, int nIndex, int nStartPage) = nullptr;
    INT_PTR (*runCopyLoggerSettings)(CQuorixDoc& doc, CBaseDataSrc& source) = nullptr;
};

void SetSetupSheetHooks(const CSetupSheetHooks& hooks);
const CSetupSheetHooks& GetSetupSheetHooks();
