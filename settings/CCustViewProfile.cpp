#include "settings/CCustViewProfile.h"

#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "settings/CMyPalette.h"
#include "settings/SettingsServices.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"

#include <memory>

IMPLEMENT_SERIAL(CCustViewProfile, CProfile, 0)

namespace {

constexpr LPCTSTR kThumbnail = "Thumbnail Atribute";
constexpr WORD kDefaultDimension[CCustViewProfile::NumDimensions] = {64, 64, 2, 2};
constexpr int kToolFields = 4;

CString AppKey(int nIndex)
{
    CString key;
    key.Format("App%d", nIndex);
    return key;
}

// The desktop reference tool offered when the tools list is empty, when it
// is installed beside the program.
void AddCalcoraTool(COwnedPtrArray<CToolRecord>& tools)
{
    CString folder = CString(GetProgramFolder().c_str()) + "Calcora/";
    CString program = folder + "Calcora.exe";
    if (!FileExists(program))
        return;
    auto tool = std::make_unique<CToolRecord>();
    tool->m_strMenuText = "&Calcora";
    tool->m_strCommand = program;
    tool->m_strWorkDir = folder;
    tool->m_strTip = "Launch Calcora Desktop Reference";
    tools.Add(tool.release());
}

} // namespace

CCustViewProfile::CCustViewProfile() = default;

CCustViewProfile::~CCustViewProfile() = default;

void CCustViewProfile::Serialize(CArchive& ar)
{
    CProfile::Serialize(ar);
}

BOOL CCustViewProfile::Note(BOOL bWritten)
{
    if (!bWritten && m_strLastSaveError.IsEmpty())
        m_strLastSaveError = CBaseProfile::GetLastWriteError();
    return bWritten;
}

void CCustViewProfile::Load(BOOL bTellPaletteFailure)
{
    m_strIniPath = MakeExeNamedPath("INI");
    m_nUseBitmap = GetInt(m_strIniPath, kThumbnail, "UseBitmap", 1);
    CWordArray dimension;
    dimension.SetSize(NumDimensions);
    bool bRead = GetWordList(m_strIniPath, kThumbnail, "Dimension", dimension) != FALSE;
    for (int i = 0; i < NumDimensions; ++i)
        m_wDimension[i] = bRead ? dimension[i] : kDefaultDimension[i];
    m_DrawProfile.Load();
    LoadPalette(bTellPaletteFailure);
    LoadTools();
    LoadForm();
}

// The palette loader reports itself when the file does not load.
void CCustViewProfile::LoadPalette(BOOL bTellFailure)
{
    m_pPalette = std::make_unique<CMyPalette>();
    const CMyPalette::EFailureReport report = bTellFailure ? CMyPalette::TellUser : CMyPalette::LogOnly;
    if (!m_pPalette->LoadPaletteFile(MakeShippedFilePath("Alarmo.pal"), report))
        m_pPalette.reset();
}

void CCustViewProfile::LoadTools()
{
    m_Tools.DeleteAll();
    int nCount = GetInt(m_strIniPath, "Tools", "NumApp", 0);
    if (nCount <= 0) {
        AddCalcoraTool(m_Tools);
        return;
    }
    for (int i = 0; i < nCount; ++i) {
        CStringArray fields;
        fields.SetSize(kToolFields);
        if (!GetStringList(m_strIniPath, "Tools", AppKey(i), fields))
            continue;
        auto tool = std::make_unique<CToolRecord>();
        tool->m_strMenuText = fields[0];
        tool->m_strCommand = fields[1];
        tool->m_strWorkDir = fields[2];
        tool->m_strTip = fields[3];
        m_Tools.Add(tool.release());
    }
}

void CCustViewProfile::LoadForm()
{
    m_nConfigTemplateDBase = GetInt(m_strIniPath, "Form", "ConfigTemplateDBase", 0);
    for (CFontStruct* font : {&m_LabelFont, &m_TextFont, &m_TitleFont}) {
        LPCTSTR key = font == &m_LabelFont ? "LabelFont" : font == &m_TextFont ? "TextFont" : "TitleFont";
        if (GetFont(m_strIniPath, "Form", key, *font))
            continue;
        font->Reset();
        font->m_nSize = DefaultFontSize;
        if (font == &m_TitleFont)
            font->m_bBold = 1;
    }
}

BOOL CCustViewProfile::Save()
{
    if (m_strIniPath.IsEmpty())
        m_strIniPath = MakeExeNamedPath("INI");
    m_strLastSaveError.Empty();
    LPCTSTR path = m_strIniPath;
    CProfileWriteBatch batch(path);

    WORD major = 0;
    WORD minor = 0;
    GetSettingsHost().GetProductVersion(major, minor);
    Note(WriteLong(path, "Version", "Profile", ProfileVersion));
    Note(WriteLong(path, "Version", "Program", major));
    Note(WriteInt(path, kThumbnail, "UseBitmap", m_nUseBitmap));
    CWordArray dimension;
    for (WORD value : m_wDimension)
        dimension.Add(value);
    Note(WriteWordList(path, kThumbnail, "Dimension", dimension));
    Note(m_DrawProfile.Save());

    Note(WriteInt(path, "Tools", "NumApp", m_Tools.GetSize()));
    for (int i = 0; i < m_Tools.GetSize(); ++i) {
        const CToolRecord* tool = m_Tools.GetAt(i);
        CStringArray fields;
        fields.Add(tool->m_strMenuText);
        fields.Add(tool->m_strCommand);
        fields.Add(tool->m_strWorkDir);
        fields.Add(tool->m_strTip);
        Note(WriteStringList(path, "Tools", AppKey(i), fields));
    }

    Note(WriteInt(path, "Form", "ConfigTemplateDBase", m_nConfigTemplateDBase));
    Note(WriteFont(path, "Form", "LabelFont", m_LabelFont));
    Note(WriteFont(path, "Form", "TextFont", m_TextFont));
    Note(WriteFont(path, "Form", "TitleFont", m_TitleFont));
    Note(CommitWrites(batch, path));

    if (m_strLastSaveError.IsEmpty())
        return TRUE;
    GetLogFile().LogPrintf("Custom-view settings not fully saved: %s", m_strLastSaveError.GetString());
    return FALSE;
}
