#pragma once
// The program-wide settings: one object, created with the application object,
// loaded once at start-up and kept for the whole run. Features read and set
// its members directly; the settings file is written only at the save points
// (exit, the System Setup sheet, saving a project, the device connection
// dialog and general page), and the timing table only from the timing dialog.
//
// Files:
//   - the settings file beside the program, named after it with the
//     extension INI: every section but the timing table;
//   - timing.ini beside the program: the communication timing table;
//   - firmware.ini beside the program: the firmware update history
//     (FirmwareHistory.h).
// A save writes only the keys marked as written; every other key keeps what
// the file holds, so such keys are changed by editing the file.
//
// Secrets that older builds carried as constants are settings with the same
// defaults: [SMTP] SMSGatewayId (the SMS gateway id inside SMSURLFmt's
// default) and [R7RTU] UploadKey (the key inside the built-in remote-terminal
// upload command). Neither is written back, and no secret is logged.
// [General] PassPhraseFile names the file that holds the enciphered files'
// pass phrases (PassPhraseFile.h); empty, the built-in list applies.
// [General] SecretsFile names the file that holds the other built-in
// secrets (SecretsFile.h); empty, the built-in values apply.
// The SMTP account password is held scrambled (CPassword) and stored in its
// scrambled form behind a marker; a password stored plain by an older build
// still loads and is stored scrambled at the next save.

#include "comm/CCommConnection.h"
#include "comm/CCommPortInfo.h"
#include "comm/CCommTiming.h"
#include "comm/CCommTimingTable.h"
#include "comm/OrraSettings.h"
#include "core/COwnedPtrArray.h"
#include "core/CPassword.h"
#include "settings/CBaseProfile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

#include <memory>
#include <span>

class CMyPalette;
struct AppProfileKey;

// What the timing table's save reports its progress to (the shell's
// progress dialog): a percentage from 0 to 100.
class CSaveProgress {
public:
    virtual ~CSaveProgress() = default;
    virtual void SetPos(int nPercent) = 0;
};

class CAppProfile : public CBaseProfile {
    DECLARE_SERIAL(CAppProfile)
public:
    static constexpr int NumTimingDevices = CCommTimingTable::NumDevices;
    static constexpr int NumCellPwrWindows = 4;
    static constexpr int NumAutoloadReports = 16;
    static constexpr int NumR7Lists = 3;
    static constexpr int NumSkins = 4;
    static constexpr int NumWindowOther = 6;

    CAppProfile();
    ~CAppProfile() override;

    CAppProfile(const CAppProfile&) = delete;
    CAppProfile& operator=(const CAppProfile&) = delete;

    void Serialize(CArchive& ar) override;

    // Builds both paths and loads every section; cannot fail.
    void LoadProfile();
    // Writes the written keys of every section (and the timing table when
    // bWithTiming). FALSE when a write failed; GetLastSaveError says which.
    BOOL SaveProfile(BOOL bWithTiming);
    const CString& GetLastSaveError() const { return m_strLastSaveError; }

    const CString& GetProfilePath() const { return m_strProfilePath; }

    // [General] SecretsFile straight from the settings file, for use before
    // LoadProfile: the secrets it names include the key that stored
    // passwords are scrambled with.
    static CString ReadSecretsFileSetting();
    const CString& GetTimingPath() const { return m_strTimingPath; }

    // The skin named by AppSkin; an index outside 0..3 is reset to 0 first.
    CString GetSkinName();

    // Date, time and date-time formats of the data grids, each padded with
    // one blank on both sides.
    void GetDisplayTimeFormats(CString& strDate, CString& strTime, CString& strDateTime) const;
    // "d/m/y" and its kin from the order of %d, %m and %y (or %Y); empty
    // when one of them is missing.
    static CString DeriveDateOrderLabel(const CString& format);

    // The communication timing table (device index 0..16 by connection type
    // 0..41), completed from the built-in records of CCommTimingTable.
    void LoadCommTiming();
    void ApplyTimingDefaults();
    // Writes the whole table to timing.ini. FALSE when a write failed.
    BOOL SaveCommTiming(CSaveProgress* pProgress);
    CCommTimingTable& GetCommTimingTable() { return m_CommTimingTable; }
    const CCommTimingTable& GetCommTimingTable() const { return m_CommTimingTable; }
    // The record of a device index and connection type inside the table.
    CCommTiming& GetCommTiming(int nDevice, int nConnType) { return *m_CommTimingTable.GetRecord(nDevice, nConnType); }
    const CCommTiming& GetCommTiming(int nDevice, int nConnType) const
    {
        return *m_CommTimingTable.GetRecord(nDevice, nConnType);
    }

    // The colour palette loaded from Alarmo.pal, or null.
    CMyPalette* GetPalette() const { return m_pPalette.get(); }

    // ---- Client
    BOOL m_bStatusBar = TRUE;
    BOOL m_bMenu = TRUE;
    BOOL m_bTools = TRUE;
    BOOL m_bNavPanel = TRUE;
    int m_nAdjCounter = 5;
    int m_nDefaultOpMode = 0;
    int m_nPORTNUM = 22703;
    // The local address server mode listens on (a dotted IPv4 address or a
    // host name); empty for every interface. Set by hand in the file.
    CString m_strListenAddress;

    // ---- Window Attribute
    CRect m_rcWindowPosition;
    WORD m_wWindowOther[NumWindowOther] = {0, 1, 1, 1, 0, 0};

    // ---- General: communication with the maker's loggers and sensors
    int m_nHostAddress = 100;
    BOOL m_bReducePelkRetry = TRUE;
    int m_nNumPelkRetry = 0;
    int m_nNumOrraRetry = 5;
    int m_nNumQuickUploadRetry = 100;
    int m_nNumQuickUploadBadTimestampRetry = 100;
    BOOL m_bPelkUploadAlwaysSendTime = TRUE;
    BOOL m_bTrySoftRTC = FALSE;
    BOOL m_bBroadcastCloseCmd = FALSE;
    BOOL m_bIgnoreClockSyncError = TRUE;
    int m_nDefaultIPPort = 500;
    CString m_strCustomModemString;
    int m_nDetectCOMPort = 0;
    CDWordArray m_AutoDetPorts;
    CDWordArray m_AutoDetBauds;
    BOOL m_bAdvanceInterface = FALSE;
    BOOL m_bEnableDevIDInput = FALSE;
    // The cellular power windows: start in seconds of the day (-1: not set)
    // and length in seconds.
    LONG m_lCellPwrWin[NumCellPwrWindows] = {-1, -1, -1, -1};
    LONG m_lCellPwrDur[NumCellPwrWindows] = {0, 0, 0, 0};
    // ---- General: remote access and pass-through
    BOOL m_bEnableRemoteAccess = FALSE;
    CCommPortInfo m_RemoteAccessPort;
    BOOL m_bEnablePassThrough = FALSE;
    CCommPortInfo m_PassThroughPort;
    // ---- General: diagnostics and logging
    BOOL m_bLogDiagnosticData = TRUE;
    BOOL m_bLogDiagnosticTiming = FALSE;
    BOOL m_bLogOutputToFile = TRUE;
    BOOL m_bLogOutputTimeStamp = TRUE;
    BOOL m_bLogDataFlagToFile = FALSE;
    BOOL m_bLogCalcParmDiagnostic = FALSE;
    BOOL m_bDiagnosticMode = FALSE;
    BOOL m_bTestModbus = FALSE;
    // ---- General: the enciphered files' pass-phrase file (PassPhraseFile.h)
    CString m_strPassPhraseFile;
    // ---- General: the other built-in secrets' file (SecretsFile.h)
    CString m_strSecretsFile;
    // ---- General: data replication
    BOOL m_bDataReplicationEnable = FALSE;
    int m_nDataReplicationFormat = 0;
    BOOL m_bDataReplicationInclHeader = FALSE;
    CString m_strDataReplicationFolder;
    // ---- General: projects, views and the main window
    BOOL m_bReloadFileOnOpen = TRUE;
    BOOL m_bReloadCustomView = TRUE;
    BOOL m_bRunQPROffline = FALSE;
    BOOL m_bShowOpeningDialog = TRUE;
    BOOL m_bShowAutoInterrogationProgress = TRUE;
    BOOL m_bDataSrcGroupForceInterrogate = FALSE;
    BOOL m_bEnableFlashWarning = FALSE;
    int m_nAppSkin = 1;
    BOOL m_bUseTrayIcon = FALSE;
    int m_nNavToolbarPos = 0;
    BOOL m_bShowFullScreenTool = FALSE;
    int m_nEnableRotateDisplay = -1;
    LONG m_lRotateDisplayIntvSec = 0;
    BOOL m_bEnableTooltip = TRUE;
    CString m_strBackgroundRes;
    int m_nQuickViewDataPanelNumParm = 64;
    CString m_strTimeFormat;
    int m_nBaseMapFailGreenInterrogate = 5;
    int m_nBaseMapFailYellowInterrogate = 130;
    int m_nBaseMapFailRedInterrogate = 5;
    BOOL m_bEnablePelkCmdTab = FALSE;
    BOOL m_bEnableElevationSetup = FALSE;
    BOOL m_bAlwaysAllowPelkDirectConnect = TRUE;
    BOOL m_bAllowSameParmPerDev = FALSE;
    // ---- General: files, mail and processes
    CString m_strFirmwareUpdateDir;
    CString m_strSoftwareUpdateDir;
    CString m_strQuorixUpdateURL;
    // The web sites the Help menu opens: the maker's and OLMA's.
    CString m_strMakerWebsiteURL;
    CString m_strOlmaWebsiteURL;
    BOOL m_bPassiveFTP = FALSE;
    BOOL m_bAppendFTP = FALSE;
    int m_nNumAlarmRetry = 3;
    CString m_strMVBEmailAddr;
    CString m_strMVBEmailSubj;
    int m_nQuorixNormalPriority = 0;
    int m_nQuorixInterrogatePriority = 0;
    LONG m_lTZOffsetSec = 0;
    int m_nCurSoftwareVer = 0;
    BOOL m_bFixKAREPMidnightReset = FALSE;
    BOOL m_bFixMeretonMidnightReset = FALSE;
    // Drops invalid samples and steps back in time from the parameter rings
    // of a loaded project, so that graphs drawn from them never fold back.
    BOOL m_bFixGraphMultilineBug = TRUE;
    // Device pictures: thumbnail width, height, horizontal and vertical
    // margin; pictures are bitmap files when ReptViewBkgndResource is
    // non-zero, else metafiles.
    static constexpr int NumThumbnailDim = 4;
    WORD m_wThumbnailDim[NumThumbnailDim] = {64, 64, 2, 2};
    int m_nReptViewBkgndResource = 1;

    // ---- Real-time
    LONG m_lDefDispDurationSec = 3600;
    LONG m_lDefSampleIntervalSec = 4;
    LONG m_lDefLogIntervalSec = 600;
    LONG m_lMaxDataBufSize = 1440;
    LONG m_lMinDataBufSize = 10;
    int m_nDefDispMode = 1;
    int m_nNumReadoutPerCol = 12;
    int m_nDefSensorWarmupSec = 40;
    int m_nDefYSITurbWipeSec = 0;
    BOOL m_bEnableLiveChart = FALSE;
    CDWordArray m_SimulateSondeNID;
    CString m_strHandar3PBegOfTime;
    CString m_strPIFile;
    BOOL m_bUseOnePIFile = FALSE;

    // ---- Graph
    CString m_strTimeFmtShort;
    CString m_strTimeFmtLong;
    CString m_strDateFmtLong;
    CString m_strDateTimeFmtShort;
    CString m_strDateTimeFmtLong;
    CString m_strDateTimeFmtLongStingray;
    CString m_strDateFmtLabel;
    BOOL m_bUseTimeFmt = FALSE;
    CString m_strHTMLGraphTimeFmt;
    CString m_strHTMLGraphDateFmt;
    CString m_strTimeAxisLabelFmt;
    CString m_strValAxisLabelFmt;
    int m_nTraceWidth = 1;
    BOOL m_bDefaultDisjointGraph = FALSE;
    int m_nReptGraphRightMargin = 92;
    COLORREF m_crSuspectTraceColor = RGB(255, 0, 255);
    COLORREF m_crBadTraceColor = RGB(255, 0, 0);

    // ---- Report
    BOOL m_bAutoloadReport = TRUE;
    CStringArray m_AutoloadReportFiles;
    CString m_strAutoloadReportFile;
    BOOL m_bShowAutoloadReport = TRUE;
    CString m_strLastReptDir;
    int m_nBeginDayOffsetSec = 0;
    int m_nCustReptOffsetSec = 0;
    BOOL m_bShowPreEmptyRecord = FALSE;
    BOOL m_bAlwaysUseMultiscaleGraph = FALSE;
    int m_nNumXAxisMajorTick = 0;
    int m_nNumXAxisMinorTick = 0;
    int m_nNumYAxisMajorTick = 0;
    BOOL m_bFilterTimeOrder = TRUE;
    CString m_strCSVDelimiter;
    // The report grid's CSV holds its data block only.
    BOOL m_bCSVDataOnly = TRUE;
    BOOL m_bIncludeHeaderInCSVFile = TRUE;
    BOOL m_bSeparaterTimeDataColInCSVFile = FALSE;
    BOOL m_bAlwaysShowTimeDateInCSVFile = FALSE;
    BOOL m_bSet24HourTimeStampToCurTimeInCSVFile = FALSE;
    int m_nTimeLimitMode = 1;
    BOOL m_bResetTimeLimitMode = FALSE;
    BOOL m_bUseUserCustomTimeLimit = TRUE;
    BOOL m_bCreateHTMLIndexPage = FALSE;
    CString m_strHTMLIndexPage;
    CString m_strBlankString;
    CString m_strLogoImage;
    BOOL m_bGraphAutoTraceColor = TRUE;
    int m_nDataAlign = 0;
    BOOL m_bEPATE = FALSE;
    BOOL m_bAdapativeKeyStrokes = TRUE;
    int m_nMultiCharSpaceTimeOut = 2;
    int m_nSingleCharRestartTicks = 2000;
    BOOL m_bShowDeleteData = FALSE;
    BOOL m_bShowBadData = TRUE;
    BOOL m_bShowSuspectData = TRUE;
    BOOL m_bShowInvalidData = TRUE;
    BOOL m_bShowErrorData = TRUE;
    BOOL m_bShowNoSensorCommData = TRUE;
    BOOL m_bShowDisableData = FALSE;
    int m_nMaxReportNoteDisplayLength = 45;
    int m_nGenerateReportMode = 0;
    CString m_strEmptyFlagXMLText;
    CString m_strInvalidFlagXMLText;
    CString m_strErrorFlagXMLText;
    CString m_strDeleteFlagXMLText;
    CString m_strNoSensorCommFlagXMLText;
    CString m_strDisableFlagXMLText;
    CString m_strSuspectFlagXMLText;
    CString m_strBadFlagXMLText;
    BOOL m_bIncludeFlaggedValueTag = FALSE;
    BOOL m_bDuplicateWTMP1TagForDP001Tag = TRUE;
    BOOL m_bUseQRPFileDateForAutoName = FALSE;
    BOOL m_bUseDateTimeFileName = FALSE;
    CString m_strZarvoPythonScript;
    CString m_strPythonProg;
    CDWordArray m_HightlightMinMax;

    // ---- Device (read only)
    BOOL m_bAcceptEmptyFieldImport = FALSE;
    float m_fImportTimezoneOffsetHr = 0.0f;
    BOOL m_bRequireSondeDiscreteRunTimeDate = TRUE;
    BOOL m_bISCOIncrementalUpload = TRUE;
    BOOL m_bISCOUTCAdj = TRUE;
    BOOL m_bISCOExitCmdMode = FALSE;
    int m_nISCONumWakeupRetry = 14;
    LONG m_lISCOWaitBeforeRetryMsec = 514;
    int m_nKS230Port = 0;
    CString m_strMAWSCfgFile;
    int m_nThalimedesDefComOption = 0;
    int m_nOrphimedesDefComOption = 5;
    CString m_strHandarUploadBufDataCmd;
    BOOL m_bBuffer7310Cmd = TRUE;
    BOOL m_bUseUnACKBuffer7310Cmd = TRUE;
    int m_nSontekArgUploadSize = 6;
    int m_nSontekPollDataMode = 0;
    BOOL m_bUseMagneticHeading = FALSE;
    BOOL m_bClip420maReading = FALSE;
    BOOL m_bClipLo420maReading = FALSE;
    BOOL m_bClipHi420maReading = FALSE;
    BOOL m_bAutoSyncPelkClock = TRUE;
    LONG m_lDefaultHW4PauseAfterCmdMs = 751;
    LONG m_lDefaultHW4PauseBetweenTxCharMs = 0;
    LONG m_lDefaultHW4RxCharTimeoutMs = 251;
    BOOL m_bAlwaysProgSinglePelkRec = FALSE;
    int m_nErasePelkFlashTiming = COrraSettings::DefaultErasePelkFlashTiming;
    int m_nSlavePelkMeasMode = 0;
    BOOL m_bSetRDOStringUnderflowToZero = FALSE;
    BOOL m_bEnableAutoWXT520DataMarking = TRUE;
    BOOL m_bMarkWXT520IndividualSensor = TRUE;
    float m_fZNodeSpaceFt = 3.0f;
    float m_fZNodeMinDepthFt = 30.0f;
    // The 32-bit word the Z-Node FR nodes need before they take addresses; it
    // is fixed by their firmware, so there is no default (empty: not set).
    CString m_strZNodeAutoAddrCmdWord;
    int m_nModbusServer15CharTimeoutMultiplier = 10;
    int m_nModbusServer35CharTimeoutMultiplier = 10;
    int m_nDorevorRestartIntervalMin = 240;
    int m_nDorevorRestartOffsetSec = 300;
    CString m_strDefaultDOREVORReportFolder;
    int m_nBivioRestartIntervalMin = 240;
    int m_nBivioRestartOffsetSec = 300;
    CString m_strDefaultBivioXMLFolder;
    int m_nTFisherRestartIntervalMin = 240;
    int m_nTFisherRestartOffsetSec = 300;
    CString m_strDefaultTFisherXMLFolder;
    int m_nAgilentRestartIntervalMin = 240;
    int m_nAgilentRestartOffsetSec = 300;
    CString m_strDefaultAgilentXMLFolder;
    int m_nThermoTracefinderRestartIntervalMin = 240;
    int m_nThermoTracefinderRestartOffsetSec = 300;
    CString m_strDefaultThermoTracefinderXMLFolder;
    int m_nChromeleonRestartIntervalMin = 240;
    int m_nChromeleonRestartOffsetSec = 300;
    CString m_strDefaultChromeleonXMLFolder;

    // ---- Persistent: the last hop of each connection type, and the
    // last-used ports, phone numbers and radio numbers.
    CCommConnectionPtrArray m_CommConnections;
    CCommPortInfoPtrArray m_PortList;
    CStringArray m_PhoneNoList;
    CStringArray m_RadioNoList;
    int m_nLastPort = 0;
    int m_nLastPhoneNo = 0;
    int m_nLastRadioNo = 0;

    // ---- CommDevice
    CCommConnectionPtrArray m_DeviceConnections;
    int m_nLastDevice = 0;
    int m_nCellNumRedial = 2;
    int m_nCellRedialPauseSec = 60;
    CString m_strLastAx485IPAddr;
    int m_nLastAx485IPPort = 500;
    int m_nLastAx485MosbusAddr = 251;
    int m_nLastAx485PelkAddr = 0;
    int m_nLastAx485Conn = 0;
    int m_nLastAx485COMPort = 0;
    CString m_strLastR7RTUIPAddr;
    int m_nLastR7RTUIPPort = 500;
    int m_nLastR7RTUMosbusAddr = 252;
    int m_nLastR7RTUPelkAddr = 0;
    int m_nLastR7RTUConn = 0;
    int m_nLastR7RTUCOMPort = 0;
    CString m_strLastW850IPAddr;
    int m_nLastW850IPPort = 500;
    int m_nLastW850MosbusAddr = 252;
    int m_nLastW850PelkAddr = 0;
    int m_nLastW850Conn = 0;
    int m_nLastW850COMPort = 0;

    // ---- R7RTU: list n (0..2) holds commands and the replies expected.
    CStringArray m_R7CustCmd[NumR7Lists];
    CStringArray m_R7CustResp[NumR7Lists];
    CString m_strR7UploadKey;

    // ---- SMTP
    int m_nEmailProtocol = 1;
    CString m_strSenderName;
    CString m_strSenderEmail;
    CString m_strServer;
    int m_nPort = 25;
    LONG m_lAuthentication = 0;
    CString m_strUserName;
    CPassword m_Password;
    CString m_strBoundIP;
    // How the SMTP link is secured: 0 STARTTLS when the server offers it
    // (a plain link otherwise), 1 STARTTLS required, 2 TLS from the start
    // (SMTPS); and a PEM file of certificates trusted besides the system's.
    int m_nSmtpSecurity = 0;
    CString m_strTrustedCertificates;
    CString m_strEncodingFriendly;
    CString m_strEncodingCharset;
    BOOL m_bMIMECoding = TRUE;
    BOOL m_bHTMLFormat = FALSE;
    BOOL m_bAutodial = TRUE;
    BOOL m_bTestSuccess = FALSE;
    CString m_strSMSGatewayId;
    CString m_strSMSURLFmt;
    int m_nVersion = 0;
    CString m_strProxyServer;
    CString m_strProxyBypass;
    CString m_strProxyUserName;
    CString m_strProxyDomain;
    CPassword m_ProxyPwd;

    // ---- ODBC
    CString m_strDateTimeFmt;
    CString m_strTimeColName;
    CString m_strGenericAutoIncrement;
    CString m_strAccessAutoIncrement;
    CString m_strMySQLAutoIncrement;
    CString m_strSQL2000AutoIncrement;
    CString m_strRealDataType;
    CString m_strIntegerDataType;
    CString m_strCharDataType;
    CString m_strChar2DataType;
    CString m_strDateTimeDataType;
    BOOL m_bForcePrintable = TRUE;
    BOOL m_bUseParmNIDForColName = TRUE;
    int m_nNumOpenODBCRetry = 5;
    BOOL m_bAutoReconnect = TRUE;
    int m_nCheckODBCIntervalMin = 0;
    BOOL m_bKeepConnectionOpen = TRUE;
    BOOL m_bBracketODBCName = TRUE;
    BOOL m_bAddTableNamePrefix = FALSE;
    CString m_strTableNamePrefix;
    CString m_strExcelODBCDriverName;
    BOOL m_bSkipEmptyExcelRecord = TRUE;

    // ---- Floxweb and FloxwebLIVE
    CSize m_ClickableMapSize{536, 0};
    BOOL m_bIgnoreInvalidData = TRUE;
    int m_nMaxFloxwebUsernameLength = 14;
    int m_nSensorUIDStartFrom = 0;
    CString m_strFloxwebLIVEURL;
    CString m_strReplicateURL;
    int m_nNumDataPointPerPOSTRequest = 1000;
    LONG m_lWinINetRxTimeout = 60000;
    BOOL m_bFloxwebLIVELogDiagnostic = FALSE;

    // ---- Wave
    float m_fMinSignificantFrequency = 0.05f;
    float m_fMaxSignificantFrequency = 0.33f;
    float m_fMinAttenuationFactor = 0.15f;
    float m_fCConstant = 1.25f;
    float m_fSensorHeightFromBottom = 0.3f;
    BOOL m_bCalculateWaveInPelk = FALSE;

    // ---- Zentro
    int m_nCheckRainIntvSec = 300;
    CString m_strZentroQPRFileName;
    int m_nZentroTempUnit = 0;
    int m_nZentroRainUnit = 0;
    int m_nZentroBPUnit = 0;
    int m_nZentroWindSUnit = 0;
    int m_nZentroMinSampleIntv = 5;
    int m_nZentroMaxSampleIntv = 1440;

    // ---- nano-Q
    BOOL m_bDefSyncClock = TRUE;
    BOOL m_bDefRollover = FALSE;
    BOOL m_bDefHires = TRUE;
    LONG m_lDefLogIntvSec = 3600;
    int m_nDefBegLogOption = 0;
    int m_nDefBegLogTime = 0;

private:
    void BuildPaths();

    // One step of the load and save orders each.
    void LoadClient();
    BOOL SaveClient();
    void LoadWindowAttribute();
    BOOL SaveWindowAttribute();
    void LoadGeneral();
    void LoadThumbnailDim();
    BOOL SaveGeneral();
    void LoadPalette();
    void LoadRealTime();
    BOOL SaveRealTime();
    void LoadGraph();
    BOOL SaveGraph();
    void LoadReport();
    BOOL SaveReport();
    void LoadDevice();
    void LoadPersistent();
    BOOL SavePersistent();
    void LoadCommDevice();
    BOOL SaveCommDevice();
    void LoadR7RTU();
    BOOL SaveR7RTU();
    void LoadSMTP();
    BOOL SaveSMTP();
    void LoadODBC();
    BOOL SaveODBC();
    void LoadFloxweb();
    BOOL SaveFloxweb();
    void LoadFloxwebLIVE();
    BOOL SaveFloxwebLIVE();
    void LoadWave();
    BOOL SaveWave();
    void LoadZentro();
    BOOL SaveZentro();
    void LoadNanoQ();
    BOOL SaveNanoQ();

    // The table-driven part of a section.
    void LoadKeys(LPCTSTR section, std::span<const AppProfileKey> keys);
    BOOL SaveKeys(LPCTSTR section, std::span<const AppProfileKey> keys);
    void LoadKey(LPCTSTR section, const AppProfileKey& key);
    BOOL SaveKey(LPCTSTR section, const AppProfileKey& key);

    BOOL SaveTimingTable(CSaveProgress* pProgress);
    // Records the first failed write of a save.
    BOOL Note(BOOL bWritten);

    // The built-in entries of R7RTU lists 1 and 2.
    void SetDefaultR7Lists(int nList);

    CString m_strProfilePath;
    CString m_strTimingPath;
    CString m_strLastSaveError;
    CCommTimingTable m_CommTimingTable;
    std::unique_ptr<CMyPalette> m_pPalette;
};
