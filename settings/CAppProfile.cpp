#include "settings/CAppProfile.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "settings/AppProfileKey.h"
#include "settings/CMyPalette.h"
#include "settings/SettingsServices.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"

IMPLEMENT_SERIAL(CAppProfile, CBaseProfile, 0)

namespace {

const AppProfileKey kClientKeys[] = {
    IntKey("StatusBar", &CAppProfile::m_bStatusBar, 1, Written),
    IntKey("Menu", &CAppProfile::m_bMenu, 1, Written),
    IntKey("Tools", &CAppProfile::m_bTools, 1, Written),
    IntKey("NavPanel", &CAppProfile::m_bNavPanel, 1, Written),
    IntKey("AdjCounter", &CAppProfile::m_nAdjCounter, 5, Written),
    IntKey("DefaultOpMode", &CAppProfile::m_nDefaultOpMode, 0, Written),
    IntKey("PORTNUM", &CAppProfile::m_nPORTNUM, 22703, Written),
    StringKey("ListenAddress", &CAppProfile::m_strListenAddress, "", ReadOnly),
};

constexpr const char* kSkinNames[CAppProfile::NumSkins] = {"Classic", "Office 2003", "Office XP", "Marlo Skin"};

// The stand-in work area when the system reports none.
const CRect kFallbackWorkArea(20, 20, 620, 460);
constexpr int kWindowMargin = 5;
constexpr WORD kDefaultWindowOther[CAppProfile::NumWindowOther] = {0, 1, 1, 1, 0, 0};

CRect DesktopWorkArea()
{
    CRect area;
    if (!GetSettingsHost().GetDesktopWorkArea(area))
        area = kFallbackWorkArea;
    return area;
}

bool FitsWorkArea(const CRect& rect, const CRect& area)
{
    return rect.top >= area.top && rect.left >= area.left && rect.bottom <= area.bottom && rect.right <= area.right
        && rect.top < area.bottom && rect.left < area.right;
}

} // namespace

CAppProfile::CAppProfile() = default;

CAppProfile::~CAppProfile() = default;

void CAppProfile::Serialize(CArchive& ar)
{
    CBaseProfile::Serialize(ar);
}

void CAppProfile::BuildPaths()
{
    if (m_strProfilePath.IsEmpty())
        m_strProfilePath = MakeExeNamedPath("INI");
    if (m_strTimingPath.IsEmpty())
        m_strTimingPath = ProgramFilePath("timing.ini").c_str();
}

void CAppProfile::LoadProfile()
{
    m_strProfilePath.Empty();
    m_strTimingPath.Empty();
    BuildPaths();
    LoadRealTime();
    LoadGraph();
    LoadReport();
    LoadGeneral();
    LoadDevice();
    LoadPersistent();
    LoadCommDevice();
    LoadCommTiming();
    LoadWindowAttribute();
    LoadSMTP();
    LoadODBC();
    LoadFloxweb();
    LoadClient();
    LoadFloxwebLIVE();
    LoadWave();
    LoadZentro();
    LoadNanoQ();
    LoadR7RTU();
}

BOOL CAppProfile::SaveProfile(BOOL bWithTiming)
{
    BuildPaths();
    m_strLastSaveError.Empty();
    CProfileWriteBatch profileWrites(m_strProfilePath);
    CProfileWriteBatch timingWrites(m_strTimingPath);
    SaveRealTime();
    SaveGraph();
    SaveReport();
    SavePersistent();
    SaveCommDevice();
    SaveGeneral();
    // The Device section is only read.
    if (bWithTiming)
        SaveTimingTable(nullptr);
    SaveWindowAttribute();
    SaveSMTP();
    SaveODBC();
    SaveFloxweb();
    SaveClient();
    SaveFloxwebLIVE();
    SaveWave();
    SaveZentro();
    SaveNanoQ();
    SaveR7RTU();
    Note(CommitWrites(profileWrites, m_strProfilePath));
    Note(CommitWrites(timingWrites, m_strTimingPath));
    if (m_strLastSaveError.IsEmpty())
        return TRUE;
    GetLogFile().LogPrintf("Settings not fully saved: %s", m_strLastSaveError.GetString());
    return FALSE;
}

BOOL CAppProfile::Note(BOOL bWritten)
{
    if (!bWritten && m_strLastSaveError.IsEmpty())
        m_strLastSaveError = GetLastWriteError();
    return bWritten;
}

void CAppProfile::LoadKeys(LPCTSTR section, std::span<const AppProfileKey> keys)
{
    for (const AppProfileKey& key : keys)
        LoadKey(section, key);
}

BOOL CAppProfile::SaveKeys(LPCTSTR section, std::span<const AppProfileKey> keys)
{
    BOOL bAll = TRUE;
    for (const AppProfileKey& key : keys) {
        if (key.written && !SaveKey(section, key))
            bAll = FALSE;
    }
    return bAll;
}

void CAppProfile::LoadKey(LPCTSTR section, const AppProfileKey& key)
{
    LPCTSTR path = m_strProfilePath;
    if (key.section != nullptr)
        section = key.section;
    using Type = AppProfileKey::Type;
    switch (key.type) {
    case Type::Int:
        this->*key.pInt = GetInt(path, section, key.name, key.nDefault);
        return;
    case Type::Long:
        this->*key.pInt = GetLong(path, section, key.name, key.pfnIntDefault ? key.pfnIntDefault() : key.nDefault);
        return;
    case Type::Float:
        this->*key.pFloat = GetFloat(path, section, key.name, key.fDefault);
        return;
    case Type::String: {
        CString def = key.pfnDefault != nullptr ? key.pfnDefault() : CString(key.szDefault);
        this->*key.pString = GetString(path, section, key.name, def);
        return;
    }
    case Type::Color:
        this->*key.pColor = GetColor(path, section, key.name, key.crDefault);
        return;
    case Type::Port: {
        CCommPortInfo& port = this->*key.pPort;
        port.SetDefaultsLogger(key.nDefault);
        if (!GetPortInfo(path, section, key.name, port))
            port.SetDefaultsLogger(key.nDefault);
        return;
    }
    case Type::Size: {
        CSize& size = this->*key.pSize;
        if (!GetSize(path, section, key.name, size))
            size = CSize(key.nDefault, key.nDefault2);
        return;
    }
    case Type::Password:
        (this->*key.pPassword).SetScrambled(GetString(path, section, key.name, ""));
        return;
    case Type::DWordList: {
        CDWordArray& values = this->*key.pDWords;
        values.SetSize(key.nDefault);
        if (!GetDWordList(path, section, key.name, values) || values.GetSize() == 0) {
            values.SetSize(key.nDefaultCount);
            for (int i = 0; i < key.nDefaultCount; ++i)
                values[i] = key.pdwDefault[i];
        }
        return;
    }
    }
}

BOOL CAppProfile::SaveKey(LPCTSTR section, const AppProfileKey& key)
{
    LPCTSTR path = m_strProfilePath;
    if (key.section != nullptr)
        section = key.section;
    using Type = AppProfileKey::Type;
    switch (key.type) {
    case Type::Int:
        return Note(WriteInt(path, section, key.name, this->*key.pInt));
    case Type::Long:
        return Note(WriteLong(path, section, key.name, this->*key.pInt));
    case Type::Float:
        return Note(WriteFloat(path, section, key.name, this->*key.pFloat));
    case Type::String:
        return Note(WriteString(path, section, key.name, this->*key.pString));
    case Type::Color:
        return Note(WriteColor(path, section, key.name, this->*key.pColor));
    case Type::Port:
        return Note(WritePortInfo(path, section, key.name, this->*key.pPort));
    case Type::Size:
        return Note(WriteSize(path, section, key.name, this->*key.pSize));
    case Type::Password:
        return Note(WriteString(path, section, key.name, (this->*key.pPassword).GetScrambled()));
    case Type::DWordList:
        return Note(WriteDWordList(path, section, key.name, this->*key.pDWords));
    }
    return FALSE;
}

void CAppProfile::LoadClient()
{
    LoadKeys("Client", kClientKeys);
}

BOOL CAppProfile::SaveClient()
{
    return SaveKeys("Client", kClientKeys);
}

void CAppProfile::LoadWindowAttribute()
{
    CRect area = DesktopWorkArea();
    CRect defaultPosition = area;
    defaultPosition.DeflateRect(kWindowMargin, kWindowMargin);
    CRect stored;
    if (GetRect(m_strProfilePath, "Window Attribute", "Position", stored) && FitsWorkArea(stored, area))
        m_rcWindowPosition = stored;
    else
        m_rcWindowPosition = defaultPosition;

    CWordArray other;
    other.SetSize(NumWindowOther);
    bool bRead = GetWordList(m_strProfilePath, "Window Attribute", "Other", other) != FALSE;
    for (int i = 0; i < NumWindowOther; ++i)
        m_wWindowOther[i] = bRead ? other[i] : kDefaultWindowOther[i];
}

BOOL CAppProfile::SaveWindowAttribute()
{
    BOOL bPosition = Note(WriteRect(m_strProfilePath, "Window Attribute", "Position", m_rcWindowPosition));
    CWordArray other;
    for (WORD value : m_wWindowOther)
        other.Add(value);
    BOOL bOther = Note(WriteWordList(m_strProfilePath, "Window Attribute", "Other", other));
    return bPosition && bOther;
}

CString CAppProfile::GetSkinName()
{
    if (m_nAppSkin < 0 || m_nAppSkin >= NumSkins)
        m_nAppSkin = 0;
    return kSkinNames[m_nAppSkin];
}
