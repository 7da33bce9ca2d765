// The General section: program-wide options.

#include "comm/TimeZoneOffset.h"
#include "core/ProgramPaths.h"
#include "settings/AppProfileKey.h"
#include "settings/CAppProfile.h"
#include "settings/CMyPalette.h"
#include "platform/win/ProgramFolder.h"

namespace {

constexpr LPCTSTR kSection = "General";
constexpr LPCTSTR kSecretsFileKey = "SecretsFile";

constexpr int kRemoteAccessPortIndex = 1;
constexpr int kPassThroughPortIndex = 0;
// Packet retries when NumPelkRetry is below 1, with and without
// ReducePelkRetry.
constexpr int kReducedPelkRetries = 2;
constexpr int kFullPelkRetries = 5;
constexpr int kDefaultQuickUploadRetries = 100;
constexpr int kRotateDisplayUnset = -1;

const DWORD kDefaultAutoDetPorts[] = {0, 1};
const DWORD kDefaultAutoDetBauds[] = {9600, 19200};

constexpr const char* kUpdateURL = "https://www.korvane.example/download/";
constexpr const char* kMakerWebsiteURL = "https://www.korvane.example/";
constexpr const char* kOlmaWebsiteURL = "https://www.olma.example/";

CString DefaultFirmwareUpdateDir()
{
    return ProgramFilePath("FirmwareUpdate").c_str();
}

CString DefaultSoftwareUpdateDir()
{
    return ProgramFilePath("SoftwareUpdate").c_str();
}

// Seconds west of UTC of the system's standard time.
int SystemTimeZoneOffset()
{
    return static_cast<int>(StandardTimeOffsetSec());
}

using P = CAppProfile;

// Written keys in the order the save writes them (after the cellular power
// windows), then the keys that are only read.
const AppProfileKey kGeneralKeys[] = {
    StringKey("CustomModemString", &P::m_strCustomModemString, "", Written),
    IntKey("ReloadFileOnOpen", &P::m_bReloadFileOnOpen, 1, Written),
    IntKey("ReloadCustomView", &P::m_bReloadCustomView, 1, Written),
    IntKey("BroadcastCloseCmd", &P::m_bBroadcastCloseCmd, 0, Written),
    IntKey("EnableRemoteAccess", &P::m_bEnableRemoteAccess, 0, Written),
    PortKey("RemoteAccessPort", &P::m_RemoteAccessPort, kRemoteAccessPortIndex, Written),
    IntKey("EnablePassThrough", &P::m_bEnablePassThrough, 0, Written),
    PortKey("PassThroughPort", &P::m_PassThroughPort, kPassThroughPortIndex, Written),
    ComputedStringKey("FirmwareUpdateDir", &P::m_strFirmwareUpdateDir, DefaultFirmwareUpdateDir, Written),
    ComputedStringKey("SoftwareUpdateDir", &P::m_strSoftwareUpdateDir, DefaultSoftwareUpdateDir, Written),
    IntKey("EnableFlashWarning", &P::m_bEnableFlashWarning, 0, Written),
    IntKey("EnableRotateDisplay", &P::m_nEnableRotateDisplay, kRotateDisplayUnset, Written),
    LongKey("RotateDisplayIntvSec", &P::m_lRotateDisplayIntvSec, 0, Written),
    IntKey("DataReplicationEnable", &P::m_bDataReplicationEnable, 0, Written),
    IntKey("DataReplicationFormat", &P::m_nDataReplicationFormat, 0, Written),
    IntKey("DataReplicationInclHeader", &P::m_bDataReplicationInclHeader, 0, Written),
    StringKey("DataReplicationFolder", &P::m_strDataReplicationFolder, "", Written),
    IntKey("AdvanceInterface", &P::m_bAdvanceInterface, 0, Written),
    IntKey("LogDiagnosticData", &P::m_bLogDiagnosticData, 1, Written),
    IntKey("LogDiagnosticTiming", &P::m_bLogDiagnosticTiming, 0, Written),
    IntKey("UseTrayIcon", &P::m_bUseTrayIcon, 0, Written),
    IntKey("DataSrcGroupForceInterrogate", &P::m_bDataSrcGroupForceInterrogate, 0, Written),
    IntKey("AppSkin", &P::m_nAppSkin, 1, Written),
    IntKey("BaseMapFailGreenInterrogate", &P::m_nBaseMapFailGreenInterrogate, 5, Written),
    IntKey("BaseMapFailYellowInterrogate", &P::m_nBaseMapFailYellowInterrogate, 130, Written),
    IntKey("BaseMapFailRedInterrogate", &P::m_nBaseMapFailRedInterrogate, 5, Written),
    IntKey("ShowOpeningDialog", &P::m_bShowOpeningDialog, 1, Written),
    IntKey("CurSoftwareVer", &P::m_nCurSoftwareVer, 0, Written),
    IntKey("EnableTooltip", &P::m_bEnableTooltip, 1, Written),
    IntKey("PelkUploadAlwaysSendTime", &P::m_bPelkUploadAlwaysSendTime, 1, Written),
    IntKey("LogDataFlagToFile", &P::m_bLogDataFlagToFile, 0, Written),
    IntKey("PassiveFTP", &P::m_bPassiveFTP, 0, Written),
    IntKey("AppendFTP", &P::m_bAppendFTP, 0, Written),
    IntKey("ShowAutoInterrogationProgress", &P::m_bShowAutoInterrogationProgress, 1, Written),
    StringKey("MVBEmailAddr", &P::m_strMVBEmailAddr, "", Written),
    StringKey("MVBEmailSubj", &P::m_strMVBEmailSubj, "MVB Blending Calculation", Written),
    IntKey("DetectCOMPort", &P::m_nDetectCOMPort, 0, Written),
    ComputedLongKey("TZOffsetSec", &P::m_lTZOffsetSec, SystemTimeZoneOffset, Written),
    IntKey("LogCalcParmDiagnostic", &P::m_bLogCalcParmDiagnostic, 0, Written),

    IntKey("HostAddress", &P::m_nHostAddress, 100, ReadOnly),
    IntKey("ReducePelkRetry", &P::m_bReducePelkRetry, 1, ReadOnly),
    IntKey("NumPelkRetry", &P::m_nNumPelkRetry, 0, ReadOnly),
    IntKey("NumOrraRetry", &P::m_nNumOrraRetry, 5, ReadOnly),
    IntKey("NumQuickUploadRetry", &P::m_nNumQuickUploadRetry, kDefaultQuickUploadRetries, ReadOnly),
    IntKey("NumQuickUploadBadTimestampRetry", &P::m_nNumQuickUploadBadTimestampRetry, 100, ReadOnly),
    IntKey("TrySoftRTC", &P::m_bTrySoftRTC, 0, ReadOnly),
    IntKey("IgnoreClockSyncError", &P::m_bIgnoreClockSyncError, 1, ReadOnly),
    IntKey("DefaultIPPort", &P::m_nDefaultIPPort, 500, ReadOnly),
    DWordListKey("AutoDetPorts", &P::m_AutoDetPorts, 0, kDefaultAutoDetPorts, ReadOnly),
    DWordListKey("AutoDetBauds", &P::m_AutoDetBauds, 0, kDefaultAutoDetBauds, ReadOnly),
    IntKey("EnableDevIDInput", &P::m_bEnableDevIDInput, 0, ReadOnly),
    IntKey("LogOutputToFile", &P::m_bLogOutputToFile, 1, ReadOnly),
    IntKey("LogOutputTimeStamp", &P::m_bLogOutputTimeStamp, 1, ReadOnly),
    IntKey("DiagnosticMode", &P::m_bDiagnosticMode, 0, ReadOnly),
    IntKey("TestModbus", &P::m_bTestModbus, 0, ReadOnly),
    StringKey("PassPhraseFile", &P::m_strPassPhraseFile, "", ReadOnly),
    StringKey(kSecretsFileKey, &P::m_strSecretsFile, "", ReadOnly),
    IntKey("RunQPROffline", &P::m_bRunQPROffline, 0, ReadOnly),
    IntKey("NavToolbarPos", &P::m_nNavToolbarPos, 0, ReadOnly),
    IntKey("ShowFullScreenTool", &P::m_bShowFullScreenTool, 0, ReadOnly),
    StringKey("BackgroundRes", &P::m_strBackgroundRes, "BLUETEXTURE144X144", ReadOnly),
    IntKey("QuickViewDataPanelNumParm", &P::m_nQuickViewDataPanelNumParm, 64, ReadOnly),
    StringKey("TimeFormat", &P::m_strTimeFormat, "%m/%d/%y %H:%M:%S", ReadOnly),
    IntKey("EnablePelkCmdTab", &P::m_bEnablePelkCmdTab, 0, ReadOnly),
    IntKey("EnableElevationSetup", &P::m_bEnableElevationSetup, 0, ReadOnly),
    IntKey("AlwaysAllowPelkDirectConnect", &P::m_bAlwaysAllowPelkDirectConnect, 1, ReadOnly),
    IntKey("AllowSameParmPerDev", &P::m_bAllowSameParmPerDev, 0, ReadOnly),
    StringKey("QuorixUpdateURL", &P::m_strQuorixUpdateURL, kUpdateURL, ReadOnly),
    StringKey("MakerWebsiteURL", &P::m_strMakerWebsiteURL, kMakerWebsiteURL, ReadOnly),
    StringKey("OlmaWebsiteURL", &P::m_strOlmaWebsiteURL, kOlmaWebsiteURL, ReadOnly),
    IntKey("NumAlarmRetry", &P::m_nNumAlarmRetry, 3, ReadOnly),
    IntKey("QuorixNormalPriority", &P::m_nQuorixNormalPriority, 0, ReadOnly),
    IntKey("QuorixInterrogatePriority", &P::m_nQuorixInterrogatePriority, 0, ReadOnly),
    IntKey("FixKAREPMidnightReset", &P::m_bFixKAREPMidnightReset, 0, ReadOnly),
    IntKey("FixMeretonMidnightReset", &P::m_bFixMeretonMidnightReset, 0, ReadOnly),
    IntKey("FixGraphMultilineBug", &P::m_bFixGraphMultilineBug, 1, ReadOnly),
    IntKey("ReptViewBkgndResource", &P::m_nReptViewBkgndResource, 1, ReadOnly),
};

constexpr WORD kDefaultThumbnailDim[CAppProfile::NumThumbnailDim] = {64, 64, 2, 2};

} // namespace

CString CAppProfile::ReadSecretsFileSetting()
{
    return GetString(MakeExeNamedPath("INI"), kSection, kSecretsFileKey, "");
}

void CAppProfile::LoadGeneral()
{
    LoadPalette();
    for (int i = 0; i < NumCellPwrWindows; ++i) {
        CString win;
        CString dur;
        win.Format("CellPwrWin%d", i);
        dur.Format("CellPwrDur%d", i);
        m_lCellPwrWin[i] = GetLong(m_strProfilePath, kSection, win, -1);
        m_lCellPwrDur[i] = GetLong(m_strProfilePath, kSection, dur, 0);
    }
    LoadKeys(kSection, kGeneralKeys);
    LoadThumbnailDim();

    if (m_nNumPelkRetry < 1)
        m_nNumPelkRetry = m_bReducePelkRetry ? kReducedPelkRetries : kFullPelkRetries;
    if (m_nNumQuickUploadRetry < 1)
        m_nNumQuickUploadRetry = kDefaultQuickUploadRetries;
    if (m_nEnableRotateDisplay == kRotateDisplayUnset)
        m_nEnableRotateDisplay = m_lRotateDisplayIntvSec != 0 ? 1 : 0;
    if (m_nAppSkin < 0 || m_nAppSkin >= NumSkins)
        m_nAppSkin = 0;
}

// The stored list as the other word lists read (a short list repeats its
// last value), or the defaults when the key is absent.
void CAppProfile::LoadThumbnailDim()
{
    CWordArray dim;
    dim.SetSize(NumThumbnailDim);
    const bool bRead = GetWordList(m_strProfilePath, kSection, "ThumbnailDim", dim) != FALSE;
    for (int i = 0; i < NumThumbnailDim; ++i)
        m_wThumbnailDim[i] = bRead ? dim[i] : kDefaultThumbnailDim[i];
}

BOOL CAppProfile::SaveGeneral()
{
    BOOL bAll = TRUE;
    for (int i = 0; i < NumCellPwrWindows; ++i) {
        CString win;
        CString dur;
        win.Format("CellPwrWin%d", i);
        dur.Format("CellPwrDur%d", i);
        bAll &= Note(WriteLong(m_strProfilePath, kSection, win, m_lCellPwrWin[i]));
        bAll &= Note(WriteLong(m_strProfilePath, kSection, dur, m_lCellPwrDur[i]));
    }
    bAll &= SaveKeys(kSection, kGeneralKeys);
    return bAll;
}

// The palette loader tells the user itself when Alarmo.pal does not load;
// the settings then simply have no palette.
void CAppProfile::LoadPalette()
{
    m_pPalette = std::make_unique<CMyPalette>();
    if (!m_pPalette->LoadPaletteFile(FindShippedFile("Alarmo.pal").c_str()))
        m_pPalette.reset();
}
