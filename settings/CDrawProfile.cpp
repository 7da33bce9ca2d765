#include "settings/CDrawProfile.h"

#include "core/ProgramPaths.h"
#include "platform/win/PrivateProfile.h"

IMPLEMENT_SERIAL(CDrawProfile, CProfile, 0)

namespace {

constexpr LPCTSTR kTemplate = "Default AD Template";
constexpr LPCTSTR kRunTemplate = "Default RUN Template";

constexpr COLORREF kStandardColors[CDrawProfile::NumCustomColors] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};


} // namespace

CDrawProfile::CDrawProfile()
{
    SetStandardColors();
}

void CDrawProfile::Serialize(CArchive& ar)
{
    CProfile::Serialize(ar);
}

void CDrawProfile::SetDefaultPen()
{
    m_dwPenStyle = 0;
    m_ptPenWidth = CPoint(1, 0);
    m_crPen = 0;
}

void CDrawProfile::SetDefaultBrush()
{
    m_dwBrushStyle = 0;
    m_crBrush = 0x00FF80;
    m_dwBrushHatch = 3;
}

void CDrawProfile::SetStandardColors()
{
    for (int i = 0; i < NumCustomColors; ++i)
        m_crCustomColors[i] = kStandardColors[i];
}

void CDrawProfile::Load()
{
    m_strIniPath = MakeExeNamedPath("CDINI");
    LPCTSTR path = m_strIniPath;

    CWordArray grid;
    grid.SetSize(4);
    if (GetWordList(path, kTemplate, "Grid", grid)) {
        m_nGridWidth = grid[0];
        m_nGridHeight = grid[1];
        m_bSnapToGrid = grid[2];
        m_bGridShown = grid[3];
    }
    CDWordArray background;
    background.SetSize(2);
    if (GetDWordList(path, kTemplate, "Background", background)) {
        m_crBackground = background[0];
        m_dwBackground2 = background[1];
    }
    CDWordArray pen;
    pen.SetSize(3);
    if (GetDWordList(path, kTemplate, "Pen", pen)) {
        m_dwPenStyle = pen[0];
        m_ptPenWidth = CPoint(static_cast<int>(pen[1]), 0);
        m_crPen = pen[2];
    } else {
        SetDefaultPen();
    }
    CDWordArray brush;
    brush.SetSize(3);
    if (GetDWordList(path, kTemplate, "Brush", brush)) {
        m_dwBrushStyle = brush[0];
        m_crBrush = brush[1];
        m_dwBrushHatch = brush[2];
    } else {
        SetDefaultBrush();
    }
    if (!GetFont(path, kTemplate, "Font", m_Font))
        m_Font.Reset();
    CDWordArray colors;
    colors.SetSize(NumCustomColors);
    if (GetDWordList(path, kTemplate, "CustomColor", colors)) {
        for (int i = 0; i < NumCustomColors; ++i)
            m_crCustomColors[i] = colors[i];
    } else {
        SetStandardColors();
    }

    m_nAnimation = GetInt(path, kRunTemplate, "Animation", 1);
    m_strMRUFile = GetString(path, kRunTemplate, "MRU File", MakeAbsoluteProgramPath("SAMPLE/DEMOFARM.ADG"));
    m_nMRUMode = static_cast<SHORT>(GetInt(path, kRunTemplate, "MRU Mode", 0));
}

BOOL CDrawProfile::Save()
{
    if (m_strIniPath.IsEmpty())
        m_strIniPath = MakeExeNamedPath("CDINI");
    LPCTSTR path = m_strIniPath;
    CProfileWriteBatch batch(path);
    BOOL bAll = WriteLong(path, "Version", "Profile", ProfileVersion);

    CWordArray grid;
    for (int value : {m_nGridWidth, m_nGridHeight, m_bSnapToGrid, m_bGridShown})
        grid.Add(static_cast<WORD>(value));
    bAll &= WriteWordList(path, kTemplate, "Grid", grid);
    CDWordArray background;
    background.Add(m_crBackground);
    background.Add(m_dwBackground2);
    bAll &= WriteDWordList(path, kTemplate, "Background", background);
    CDWordArray pen;
    pen.Add(m_dwPenStyle);
    pen.Add(static_cast<DWORD>(m_ptPenWidth.x));
    pen.Add(m_crPen);
    bAll &= WriteDWordList(path, kTemplate, "Pen", pen);
    CDWordArray brush;
    brush.Add(m_dwBrushStyle);
    brush.Add(m_crBrush);
    brush.Add(m_dwBrushHatch);
    bAll &= WriteDWordList(path, kTemplate, "Brush", brush);
    bAll &= WriteFont(path, kTemplate, "Font", m_Font);
    CDWordArray colors;
    for (COLORREF color : m_crCustomColors)
        colors.Add(color);
    bAll &= WriteDWordList(path, kTemplate, "CustomColor", colors);

    bAll &= WriteInt(path, kRunTemplate, "Animation", m_nAnimation);
    bAll &= WriteString(path, kRunTemplate, "MRU File", m_strMRUFile);
    bAll &= WriteInt(path, kRunTemplate, "MRU Mode", m_nMRUMode);
    // Commits even after a refused value: the others are written.
    return CommitWrites(batch, path) && bAll;
}
