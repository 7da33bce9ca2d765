#pragma once
// The shell's windows of the Property command. The site dialog and the
// logger communication sheet are there; the other setup sheets and the
// parameter dialog come with later parts of the program and keep the
// default answer (not available yet).

#include "project/CPropertySheets.h"

class CShellPropertySheets : public CPropertySheets {
public:
    // The site dialog over the main window; names must stay unique among
    // the project's other sites.
    INT_PTR RunSiteDialog(CQuorixDoc& doc, CString& name, CString& desc) override;
    // The logger communication sheet over the document's working copies,
    // as the program registered it (shell/SetupSheetHooks.h).
    INT_PTR RunLoggerSheet(CQuorixDoc& doc, CLoggerSheetRequest& request) override;
    // The setup sheet of a sensor on a logger, likewise.
    INT_PTR RunSensorSheet(CQuorixDoc& doc, CSensorSheetRequest& request) override;
    // The sheet of a sensor wired straight to the computer, likewise.
    INT_PTR RunDirectPCSensorSheet(CQuorixDoc& doc, const CKiv_DevNode& sensor, CKiv_DevLibNode& working,
                                   const CKiv_DevLibNode& reference, CCommOption& chain) override;
    // The setup sheet of an import source, likewise.
    INT_PTR RunImportSheet(CQuorixDoc& doc, CImportSheetRequest& request) override;
    // The parameter dialog and the clock auto-sync dialog, as the program
    // registered them (shell/DevicePageHooks.h).
    INT_PTR RunParmDialog(CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr) override;
    INT_PTR RunAutoSyncRTCDialog(CQuorixDoc& doc, CInterrogateSch& working) override;
    // The device setup and schedule sheets and the copy of a logger's
    // settings, likewise.
    INT_PTR RunDeviceSetupSheetAt(CQuorixDoc& doc, int nIndex, int nStartPage) override;
    INT_PTR RunDeviceScheduleSheetAt(CQuorixDoc& doc, int nIndex, int nStartPage) override;
    INT_PTR RunCopyLoggerSettingsDialog(CQuorixDoc& doc, CBaseDataSrc& source) override;
    INT_PTR RunMAWSSetupDialog(CQuorixDoc& doc, CBaseDataSrc& station) override;
};

// The one instance start-up registers.
CShellPropertySheets& GetShellPropertySheets();
