#include "settings/CSettingsSet.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"

CCommTiming CProfileKorvaneSettings::GetTimingRecord(int nDevice, int nConnType)
{
    const CCommTiming* record = m_profile.GetCommTimingTable().GetRecord(nDevice, nConnType);
    return record != nullptr ? *record : CKorvaneSettings::GetTimingRecord(nDevice, nConnType);
}

CSettingsSet::CSettingsSet()
    : m_commSettings(m_appProfile), m_korvaneSettings(m_appProfile), m_sondeSettings(m_appCfg)
{
}

CSettingsSet::~CSettingsSet() = default;

void CSettingsSet::LoadAtStartup()
{
    m_appProfile.LoadProfile();
    m_persistProfile.Load();
    m_custViewProfile.Load();
    m_appCfg.Load();
    m_iridiumCfg.Load();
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
    note(m_appCfg.Save(), m_appCfg.GetLastSaveError());
    note(m_iridiumCfg.Save(), m_iridiumCfg.GetLastSaveError());
    note(m_appProfile.SaveProfile(FALSE), m_appProfile.GetLastSaveError());
    note(m_persistProfile.Save(), m_persistProfile.GetLastSaveError());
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
