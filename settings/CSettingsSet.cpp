#include "settings/CSettingsSet.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/ProgramPaths.h"
#include "settings/PassPhraseFile.h"
#include "settings/SecretsFile.h"
#include "platform/win/WinUser.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Clears a registration only while it still names what this object
// registered, so that a later owner's registration stays.
template <class Interface>
void UnregisterIf(Interface& registered, Interface& ours, void (*set)(Interface*))
{
    if (&registered == &ours)
        set(nullptr);
}

} // namespace

BOOL CProfileOrraSettings::GetSatelliteMailbox(CString& server, int& nPort, CString& user, CString& password)
{
    if (m_mailbox.GetServer().IsEmpty())
        return FALSE;
    server = m_mailbox.GetServer();
    nPort = m_mailbox.GetPort();
    user = m_mailbox.GetUser();
    password = m_mailbox.GetPassword();
    return TRUE;
}

CCommTiming CProfileKorvaneSettings::GetTimingRecord(int nDevice, int nConnType)
{
    const CCommTiming* record = m_profile.GetCommTimingTable().GetRecord(nDevice, nConnType);
    return record != nullptr ? *record : CKorvaneSettings::GetTimingRecord(nDevice, nConnType);
}

CSettingsSet::CSettingsSet()
    : m_commSettings(m_appProfile)
    , m_korvaneSettings(m_appProfile)
    , m_orraSettings(m_appProfile, m_iridiumCfg)
    , m_sondeSettings(m_appCfg, m_appProfile)
{
}

CSettingsSet::~CSettingsSet()
{
    ShutDown();
}

void CSettingsSet::StartUp()
{
    SetSettingsServices(this);
    SetCommSettings(&m_commSettings);
    SetKorvaneSettings(&m_korvaneSettings);
    SetOrraSettings(&m_orraSettings);
    SetSondeSettings(&m_sondeSettings);
    LoadAtStartup();
}

void CSettingsSet::ShutDown()
{
    if (HasSettingsServices() && &GetSettingsServices() == this)
        SetSettingsServices(nullptr);
    UnregisterIf<CCommSettings>(::GetCommSettings(), m_commSettings, SetCommSettings);
    UnregisterIf<CKorvaneSettings>(::GetKorvaneSettings(), m_korvaneSettings, SetKorvaneSettings);
    UnregisterIf<COrraSettings>(::GetOrraSettings(), m_orraSettings, SetOrraSettings);
    UnregisterIf<CSondeSettings>(::GetSondeSettings(), m_sondeSettings, SetSondeSettings);
}

void CSettingsSet::LoadAtStartup()
{
    m_unloadedFiles.clear();
    // Before the main settings: a password an older build stored plain is
    // scrambled as it loads, with the key the secrets may replace.
    ApplySecrets();
    m_appProfile.LoadProfile();
    NoteIfUnreadable(m_appProfile.GetProfilePath());
    // Before the first enciphered file is opened.
    ApplyPassPhrases();
    m_persistProfile.Load();
    NoteIfUnreadable(m_persistProfile.GetPath());
    // The main settings have just loaded the same palette file and told the
    // user when it would not load; a second message would say nothing new.
    m_custViewProfile.Load(m_appProfile.GetPalette() != nullptr);
    LoadConfigFile(CAppCfg::GetConfigPath(), [this] { return m_appCfg.Load(); });
    // Made with the settings set, before the secrets were read.
    m_iridiumCfg.RestoreDefaults();
    LoadConfigFile(CIridiumCfg::GetConfigPath(), [this] { return m_iridiumCfg.Load(); });
}

void CSettingsSet::LoadConfigFile(const CString& path, const std::function<BOOL()>& load)
{
    const BOOL bExisted = FileExists(path);
    if (!load() && bExisted)
        NoteUnloaded(path);
}

// A settings file is read key by key, each missing key taking its default,
// so one that cannot be read at all looks empty: its saves would put the
// defaults in place of everything it holds.
void CSettingsSet::NoteIfUnreadable(const CString& path)
{
    if (!FileExists(path))
        return;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    NoteUnloaded(path);
}

void CSettingsSet::NoteUnloaded(const CString& path)
{
    m_unloadedFiles.push_back(path);
    GetLogFile().Log("'" + path
                     + "' did not load; its settings start from their defaults, and the file is kept as it is.");
}

BOOL CSettingsSet::KeepUnloadedFile(const CString& path)
{
    for (const CString& unloaded : m_unloadedFiles) {
        if (unloaded != path)
            continue;
        m_saveErrors.push_back("'" + path
                               + "' was not saved: it did not load at start-up, so it is kept as it was. Rename or "
                                 "remove it to let Quorix write a new one.");
        return TRUE;
    }
    return FALSE;
}

void CSettingsSet::ReportUnusableSecretsFile(const CString& message)
{
    GetLogFile().Log(message);
    GetShellServices().MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

// The reasons name the files only: no secret reaches the log or the screen.
void CSettingsSet::ApplySecrets()
{
    CString error;
    if (!ApplySecretsSetting(CAppProfile::ReadSecretsFileSetting(), error))
        ReportUnusableSecretsFile("The secrets file was not used; the built-in passwords and keys are used.\n" + error);
}

void CSettingsSet::ApplyPassPhrases()
{
    CString error;
    if (!ApplyPassPhraseSetting(m_appProfile.m_strPassPhraseFile, error))
        ReportUnusableSecretsFile(
            "The enciphered files' pass phrases were not changed; the built-in ones are used.\n" + error);
}

BOOL CSettingsSet::SaveAtExit(BOOL bReportOnly)
{
    m_saveErrors.clear();
    if (bReportOnly)
        return TRUE;
    auto note = [this](BOOL bSaved, const CString& error) {
        if (!bSaved)
            m_saveErrors.push_back(error);
    };
    if (!KeepUnloadedFile(CAppCfg::GetConfigPath()))
        note(m_appCfg.Save(), m_appCfg.GetLastSaveError());
    if (!KeepUnloadedFile(CIridiumCfg::GetConfigPath()))
        note(m_iridiumCfg.Save(), m_iridiumCfg.GetLastSaveError());
    // The custom-view settings are kept in the main settings file.
    const BOOL bKeepMainFile = KeepUnloadedFile(m_appProfile.GetProfilePath());
    if (!bKeepMainFile)
        note(m_appProfile.SaveProfile(FALSE), m_appProfile.GetLastSaveError());
    if (!KeepUnloadedFile(m_persistProfile.GetPath()))
        note(m_persistProfile.Save(), m_persistProfile.GetLastSaveError());
    if (!bKeepMainFile)
        note(m_custViewProfile.Save(), m_custViewProfile.GetLastSaveError());
    if (m_saveErrors.empty())
        return TRUE;

    CString message = "Quorix could not save all of its settings; what was not saved keeps its earlier value.\n";
    for (const CString& error : m_saveErrors)
        message += "\n" + error;
    GetLogFile().Log(message);
    GetShellServices().MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
