#pragma once
// The settings objects the application object owns for the whole run, with
// the start-up load and the exit save in their fixed orders. The program
// holds one for its whole run and calls StartUp once: that registers the
// object as the CSettingsServices every subsystem reads, registers its
// answers to the communication layer's settings interfaces, and loads every
// file. Tests do the same with a throw-away program folder.
//
// The communication layer's questions are answered from the loaded settings:
// CCommSettings, CKorvaneSettings and COrraSettings from CAppProfile (the
// satellite mailbox from _quorix.qrd), CSondeSettings from _quorix.qcf.

#include "comm/CCommSonde.h"
#include "comm/CommSettings.h"
#include "comm/KorvaneSettings.h"
#include "comm/OrraSettings.h"
#include "settings/CAppCfg.h"
#include "settings/CAppProfile.h"
#include "settings/CCustViewProfile.h"
#include "settings/CIridiumCfg.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

// CCommSettings over the application settings.
class CProfileCommSettings : public CCommSettings {
public:
    explicit CProfileCommSettings(CAppProfile& profile) : m_profile(profile) {}
    int GetDefaultIPPort() override { return m_profile.m_nDefaultIPPort; }
    BOOL IsAdvanceInterface() override { return m_profile.m_bAdvanceInterface; }
    int GetDetectCOMPort() override { return m_profile.m_nDetectCOMPort; }

private:
    CAppProfile& m_profile;
};

// CKorvaneSettings over the application settings and their timing table.
class CProfileKorvaneSettings : public CKorvaneSettings {
public:
    explicit CProfileKorvaneSettings(CAppProfile& profile) : m_profile(profile) {}
    int GetHostAddress() override { return m_profile.m_nHostAddress; }
    // The load already turned a count below 1 into the count of tries.
    int GetNumPelkRetry() override { return m_profile.m_nNumPelkRetry; }
    BOOL IsReducePelkRetry() override { return m_profile.m_bReducePelkRetry; }
    BOOL IsUseUnACKBuffer7310Cmd() override { return m_profile.m_bUseUnACKBuffer7310Cmd; }
    BOOL IsBuffer7310Cmd() override { return m_profile.m_bBuffer7310Cmd; }
    BOOL IsLogDiagnosticTiming() override { return m_profile.m_bLogDiagnosticTiming; }
    BOOL IsBroadcastCloseCmd() override { return m_profile.m_bBroadcastCloseCmd; }
    BOOL IsTrySoftRTC() override { return m_profile.m_bTrySoftRTC; }
    int GetTZOffsetSec() override { return m_profile.m_lTZOffsetSec; }
    int GetDefaultHW4PauseAfterCmdMs() override { return m_profile.m_lDefaultHW4PauseAfterCmdMs; }
    int GetDefaultHW4PauseBetweenTxCharMs() override { return m_profile.m_lDefaultHW4PauseBetweenTxCharMs; }
    int GetDefaultHW4RxCharTimeoutMs() override { return m_profile.m_lDefaultHW4RxCharTimeoutMs; }
    CString GetCustomModemString() override { return m_profile.m_strCustomModemString; }
    // Outside the table: the built-in answer.
    CCommTiming GetTimingRecord(int nDevice, int nConnType) override;

private:
    CAppProfile& m_profile;
};

// COrraSettings over the application settings and the satellite mailbox
// configuration; the acquisition result stays the base class's.
class CProfileOrraSettings : public COrraSettings {
public:
    CProfileOrraSettings(CAppProfile& profile, CIridiumCfg& mailbox) : m_profile(profile), m_mailbox(mailbox) {}
    BOOL IsPelkUploadAlwaysSendTime() override { return m_profile.m_bPelkUploadAlwaysSendTime; }
    BOOL IsCalculateWaveInPelk() override { return m_profile.m_bCalculateWaveInPelk; }
    BOOL IsDiagnosticMode() override { return m_profile.m_bDiagnosticMode; }
    int GetErasePelkFlashTiming() override { return m_profile.m_nErasePelkFlashTiming; }
    BOOL IsAlwaysProgSinglePelkRec() override { return m_profile.m_bAlwaysProgSinglePelkRec; }
    int GetSlavePelkMeasMode() override { return m_profile.m_nSlavePelkMeasMode; }
    // The mailbox in use; FALSE when it names no server.
    BOOL GetSatelliteMailbox(CString& server, int& nPort, CString& user, CString& password) override;

private:
    CAppProfile& m_profile;
    CIridiumCfg& m_mailbox;
};

// CSondeSettings over the program's configuration file and profile.
class CAppCfgSondeSettings : public CSondeSettings {
public:
    CAppCfgSondeSettings(CAppCfg& cfg, CAppProfile& profile) : m_cfg(cfg), m_profile(profile) {}
    BOOL IsSendESCToSonde() override { return m_cfg.GetSendESCToSonde() != 0; }
    BOOL IsRequireSondeDiscreteRunTimeDate() override { return m_profile.m_bRequireSondeDiscreteRunTimeDate; }

private:
    CAppCfg& m_cfg;
    CAppProfile& m_profile;
};

class CSettingsSet : public CSettingsServices {
public:
    CSettingsSet();
    ~CSettingsSet() override;

    CSettingsSet(const CSettingsSet&) = delete;
    CSettingsSet& operator=(const CSettingsSet&) = delete;

    CAppProfile& GetAppProfile() override { return m_appProfile; }
    CPersistProfile& GetPersistProfile() override { return m_persistProfile; }
    CCustViewProfile& GetCustViewProfile() override { return m_custViewProfile; }
    CAppCfg& GetAppCfg() override { return m_appCfg; }
    CIridiumCfg& GetIridiumCfg() override { return m_iridiumCfg; }
    CCommSettings& GetCommSettings() { return m_commSettings; }
    CKorvaneSettings& GetKorvaneSettings() { return m_korvaneSettings; }
    COrraSettings& GetOrraSettings() { return m_orraSettings; }
    CSondeSettings& GetSondeSettings() { return m_sondeSettings; }

    // The program's start: registers this object (CSettingsServices) and
    // its answers to every settings interface of the communication layer,
    // then LoadAtStartup. Registering first lets what the load builds (new
    // connection hops) take the loaded values' defaults from the settings.
    void StartUp();
    // Undoes every registration that still names this object; the
    // destructor does it too, so nothing is left pointing at a dead object.
    void ShutDown();

    // Start-up: the built-in secrets from the secrets file the main
    // settings name, the main settings, then the enciphered files' pass
    // phrases from them, the persistent state, the custom-view settings,
    // _quorix.qcf and _quorix.qrd, in this order. A missing or damaged file
    // leaves that object's defaults. The user is told of a palette that
    // does not load (once, though two settings objects load it) and of a
    // secrets or pass-phrase file that cannot be used. A file that exists
    // but does not load (an enciphered file that does not open or read
    // through, a settings file that cannot be read) is logged and kept from
    // the exit save.
    void LoadAtStartup();

    // Exit: unless in report-only mode, _quorix.qcf, _quorix.qrd, the main
    // settings (without the timing table), the persistent state and the
    // custom-view settings, in this order. A file that existed at start-up
    // but did not load is not saved, so that defaults do not replace what
    // the user has; that counts as a failure. Every save is
    // tried; when any fails the user is told once which files were not
    // saved (their old content is kept) and the result is FALSE.
    BOOL SaveAtExit(BOOL bReportOnly);
    // The reasons of the last SaveAtExit's failures, one per file.
    const std::vector<CString>& GetSaveErrors() const { return m_saveErrors; }

private:
    void ApplySecrets();
    void ApplyPassPhrases();
    void ReportUnusableSecretsFile(const CString& message);
    // Loads one enciphered file, noting it when it exists but does not load.
    void LoadConfigFile(const CString& path, const std::function<BOOL()>& load);
    // Notes a settings file that is there but cannot be read.
    void NoteIfUnreadable(const CString& path);
    void NoteUnloaded(const CString& path);
    // TRUE, with the reason among the save errors, when path did not load.
    BOOL KeepUnloadedFile(const CString& path);

    CAppProfile m_appProfile;
    CPersistProfile m_persistProfile;
    CCustViewProfile m_custViewProfile;
    CAppCfg m_appCfg;
    CIridiumCfg m_iridiumCfg;
    CProfileCommSettings m_commSettings;
    CProfileKorvaneSettings m_korvaneSettings;
    CProfileOrraSettings m_orraSettings;
    CAppCfgSondeSettings m_sondeSettings;
    std::vector<CString> m_saveErrors;
    // The files that existed at start-up but did not load.
    std::vector<CString> m_unloadedFiles;
};
