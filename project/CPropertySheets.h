#pragma once
// The windows the Property command opens on the selected tree item: the
// site dialog, the setup sheets of loggers, import sources and directly
// connected sensors, and the parameter dialog. Each edits what it is given
// (working copies the document prepared) and answers how it ended; the
// document decides what reaches the project. The shell implements it and
// registers it at start-up; tests register their own. A window the program
// does not have yet answers kUnavailable and changes nothing.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CBaseDataSrc;
class CCommOption;
class CCommPortInfo;
class CGenImportConfig;
class CInterrogateSch;
class CKiv_DevLibNode;
class CKiv_DevNode;
class CQuorixDoc;
struct CKiv2_SiteTreeAddr;

// The logger communication sheet: the working copies of the port settings
// and the connection chain it edits, and what the document sets before
// showing it.
struct CLoggerSheetRequest {
    CLoggerSheetRequest(CCommPortInfo& port, CCommOption& option) : portInfo(port), chain(option) {}
    CCommPortInfo& portInfo;
    CCommOption& chain;
    DWORD dwDevNID = 0;
    int bExistingDevice = 0;
    // The radio path of the one logger model that has a choice: 0 spread
    // spectrum radio, 1 landline modem to radio bridge, 2 cellular modem to
    // radio bridge; kRadioPathAsBuilt leaves the sheet's own.
    static constexpr int kRadioPathAsBuilt = -1;
    int nRadioPath = kRadioPathAsBuilt;
};

// The import sheets: the file (kind 0), ODBC table (1) or current-profiler
// (2) sheet edits the settings record and the working copy of the library
// entry; the reference copy is the entry as it was.
struct CImportSheetRequest {
    CImportSheetRequest(int kind, CKiv_DevLibNode& work, const CKiv_DevLibNode& ref, CGenImportConfig& settings)
        : nKind(kind), working(work), reference(ref), config(settings)
    {
    }
    int nKind;
    CKiv_DevLibNode& working;
    const CKiv_DevLibNode& reference;
    CGenImportConfig& config;
    int bExistingDevice = 0;
};

// The setup sheet of a sensor attached to a logger: the kind of sheet, what
// it edits (the working copy W of the sensor's library entry) beside the
// reference copy R, and the values the sheet is built with.
struct CSensorSheetRequest {
    // The sheets, by the sensor kind that opens them.
    enum Sheet : int { kAnalog, kSmartSensor, kGSI, kZNode, kCalcParm, kModbus, kModbusASCII, kNMEA183 };

    CSensorSheetRequest(Sheet sheet, CKiv_DevNode& loggerNode, CKiv_DevNode& sensorNode, CKiv_DevLibNode& work,
                        const CKiv_DevLibNode& ref)
        : nSheet(sheet), logger(loggerNode), sensor(sensorNode), working(work), reference(ref)
    {
    }
    Sheet nSheet;
    CKiv_DevNode& logger;
    CKiv_DevNode& sensor;
    CKiv_DevLibNode& working;
    const CKiv_DevLibNode& reference;
    UINT nCaptionID = 0;
    UINT nTitleID = 0;
    UINT nSubtitleID = 0;
    // The header and watermark bitmaps of the wizard-style sheets.
    static constexpr UINT kHeaderBitmap = 777;
    static constexpr UINT kWatermarkBitmap = 778;
    // The logger's data source (calculated parameters and NMEA 0183) and
    // the sensor's first parameter in it (calculated parameters).
    CBaseDataSrc* pDataSrc = nullptr;
    int nFirstParm = 0;
    int bEditFlag = 0;
    // The analog sheet's own flag, which its constructor sets to 1.
    int nAnalogSheetFlag = 0;
};

class CPropertySheets {
public:
    // How a sheet or dialog ended: a wizard sheet's Finish, a dialog's OK
    // and Cancel, or no such window in this program yet.
    static constexpr INT_PTR kFinish = 12325;
    static constexpr INT_PTR kOK = 1;
    static constexpr INT_PTR kCancel = 2;
    static constexpr INT_PTR kUnavailable = -1;

    virtual ~CPropertySheets() = default;

    // The site dialog over the site's name and description.
    virtual INT_PTR RunSiteDialog(CQuorixDoc&, CString& /*name*/, CString& /*desc*/) { return kUnavailable; }
    virtual INT_PTR RunLoggerSheet(CQuorixDoc&, CLoggerSheetRequest&) { return kUnavailable; }
    virtual INT_PTR RunImportSheet(CQuorixDoc&, CImportSheetRequest&) { return kUnavailable; }
    // Edits the working copies of the sensor's entry and of its connection
    // chain.
    virtual INT_PTR RunDirectPCSensorSheet(CQuorixDoc&, const CKiv_DevNode& /*sensor*/, CKiv_DevLibNode& /*working*/,
                                           const CKiv_DevLibNode& /*reference*/, CCommOption& /*chain*/)
    {
        return kUnavailable;
    }
    // The parameter dialog edits the addressed parameter in place; OK means
    // it changed something.
    virtual INT_PTR RunParmDialog(CQuorixDoc&, const CKiv2_SiteTreeAddr&) { return kUnavailable; }
    // The setup sheet of a sensor attached to a logger; Finish when the
    // user accepted the working copy.
    virtual INT_PTR RunSensorSheet(CQuorixDoc&, CSensorSheetRequest&) { return kUnavailable; }
    // The schedule sheet and the setup sheet of device nIndex; OK when
    // they changed something.
    virtual INT_PTR RunDeviceScheduleSheet(CQuorixDoc&, int /*nIndex*/) { return kUnavailable; }
    virtual INT_PTR RunDeviceSetupSheet(CQuorixDoc&, int /*nIndex*/) { return kUnavailable; }
    // The clock auto-sync dialog on a working copy of the project's
    // schedule; OK when the user confirmed it.
    virtual INT_PTR RunAutoSyncRTCDialog(CQuorixDoc&, CInterrogateSch& /*working*/) { return kUnavailable; }
    // The same, opened at a given page.
    virtual INT_PTR RunDeviceScheduleSheetAt(CQuorixDoc& doc, int nIndex, int /*nStartPage*/)
    {
        return RunDeviceScheduleSheet(doc, nIndex);
    }
    virtual INT_PTR RunDeviceSetupSheetAt(CQuorixDoc& doc, int nIndex, int /*nStartPage*/)
    {
        return RunDeviceSetupSheet(doc, nIndex);
    }
    // The dialog that copies settings of the source's parameters and
    // schedules to other devices of the project.
    virtual INT_PTR RunCopyLoggerSettingsDialog(CQuorixDoc&, CBaseDataSrc& /*source*/) { return kUnavailable; }
    // The MAWS parameters dialog over the station's settings, which writes
    // what the user changed to the station; OK when the user confirmed it.
    virtual INT_PTR RunMAWSSetupDialog(CQuorixDoc&, CBaseDataSrc& /*station*/) { return kUnavailable; }

    // The logger model table: stores the model's default connection type
    // for the logger setup page; FALSE when the NID is no known model.
    virtual BOOL SetLoggerModelDefaults(DWORD dwDevNID);
};

// The registered windows, else the default: every window unavailable, the
// logger model table known.
CPropertySheets& GetPropertySheets();
// Registers the windows (null restores the default); the caller keeps
// ownership.
void SetPropertySheets(CPropertySheets* pSheets);
