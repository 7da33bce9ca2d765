#include "settings/CProfile.h"

#include "settings/CFontStruct.h"
#include "settings/ProfileValueText.h"
#include "platform/afx/CGeometry.h"

#include <cctype>
#include <cstdlib>

IMPLEMENT_SERIAL(CProfile, CObject, 0)

namespace {

constexpr int kFontNumbersWithoutColor = 5;
constexpr int kFontNumbersWithColor = 8;

// Up to max numbers as sscanf "%d %d ..." takes them: it stops at the first
// text that is not a number.
int ScanInts(const char* text, int* values, int max)
{
    int count = 0;
    const char* pos = text;
    while (count < max) {
        char* end = nullptr;
        long value = std::strtol(pos, &end, 10);
        if (end == pos)
            break;
        values[count++] = static_cast<int>(value);
        pos = end;
    }
    return count;
}

} // namespace

void CProfile::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

CString CProfile::GetString(LPCTSTR path, LPCTSTR section, LPCTSTR key, LPCTSTR def)
{
    return CBaseProfile::GetString(path, section, key, def);
}

BOOL CProfile::WriteString(LPCTSTR path, LPCTSTR section, LPCTSTR key, LPCTSTR text)
{
    return CBaseProfile::WriteString(path, section, key, text);
}

int CProfile::GetInt(LPCTSTR path, LPCTSTR section, LPCTSTR key, int def)
{
    return CBaseProfile::GetInt(path, section, key, def);
}

BOOL CProfile::WriteInt(LPCTSTR path, LPCTSTR section, LPCTSTR key, int value)
{
    return CBaseProfile::WriteInt(path, section, key, value);
}

LONG CProfile::GetLong(LPCTSTR path, LPCTSTR section, LPCTSTR key, LONG def)
{
    return CBaseProfile::GetLong(path, section, key, def);
}

BOOL CProfile::WriteLong(LPCTSTR path, LPCTSTR section, LPCTSTR key, LONG value)
{
    return CBaseProfile::WriteLong(path, section, key, value);
}

float CProfile::GetFloat(LPCTSTR path, LPCTSTR section, LPCTSTR key, float def)
{
    return CBaseProfile::GetFloat(path, section, key, def);
}

BOOL CProfile::WriteFloat(LPCTSTR path, LPCTSTR section, LPCTSTR key, float value)
{
    return CBaseProfile::WriteFloat(path, section, key, value);
}

COLORREF CProfile::GetColor(LPCTSTR path, LPCTSTR section, LPCTSTR key, COLORREF def)
{
    return CBaseProfile::GetColor(path, section, key, def);
}

BOOL CProfile::WriteColor(LPCTSTR path, LPCTSTR section, LPCTSTR key, COLORREF color)
{
    return CBaseProfile::WriteColor(path, section, key, color);
}

BOOL CProfile::GetRect(LPCTSTR path, LPCTSTR section, LPCTSTR key, CRect& rect)
{
    return CBaseProfile::GetRect(path, section, key, rect);
}

BOOL CProfile::WriteRect(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CRect& rect)
{
    CDWordArray values;
    values.Add(static_cast<DWORD>(rect.left));
    values.Add(static_cast<DWORD>(rect.top));
    values.Add(static_cast<DWORD>(rect.right));
    values.Add(static_cast<DWORD>(rect.bottom));
    return CBaseProfile::WriteDWordList(path, section, key, values);
}

BOOL CProfile::GetWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CWordArray& values)
{
    return CBaseProfile::GetWordList(path, section, key, values);
}

BOOL CProfile::WriteWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CWordArray& values)
{
    return CBaseProfile::WriteWordList(path, section, key, values);
}

BOOL CProfile::GetDWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordArray& values)
{
    CString text = CBaseProfile::GetString(path, section, key, nullptr);
    return ProfileText::ParseDWordList(text, values, true) ? TRUE : FALSE;
}

BOOL CProfile::WriteDWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordArray& values)
{
    return CBaseProfile::WriteDWordList(path, section, key, values);
}

BOOL CProfile::GetColorList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordArray& colors)
{
    return CBaseProfile::GetColorList(path, section, key, colors);
}

BOOL CProfile::WriteColorList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordArray& colors)
{
    return CBaseProfile::WriteColorList(path, section, key, colors);
}

BOOL CProfile::GetStringList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CStringArray& values)
{
    return CBaseProfile::GetStringList(path, section, key, values);
}

BOOL CProfile::WriteStringList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CStringArray& values)
{
    return CBaseProfile::WriteStringList(path, section, key, values);
}

BOOL CProfile::GetFont(LPCTSTR path, LPCTSTR section, LPCTSTR key, CFontStruct& font)
{
    CString text = CBaseProfile::GetString(path, section, key, nullptr);
    if (text.IsEmpty())
        return FALSE;
    int open = text.Find('"');
    if (open < 0)
        return FALSE;
    int close = text.Find('"', open + 1);
    if (close < 0)
        return FALSE;
    CString face = text.Mid(open + 1, close - open - 1);
    if (face.IsEmpty())
        return FALSE;
    int numbers[kFontNumbersWithColor] = {};
    CString rest = text.Mid(close + 1);
    int count = ScanInts(rest, numbers, kFontNumbersWithColor);
    if (count != kFontNumbersWithoutColor && count != kFontNumbersWithColor)
        return FALSE;
    COLORREF color = font.m_crColor;
    if (count == kFontNumbersWithColor)
        color = RGB(static_cast<BYTE>(numbers[5]), static_cast<BYTE>(numbers[6]), static_cast<BYTE>(numbers[7]));
    font.Set(face, static_cast<WORD>(numbers[0]), color, numbers[1], numbers[2], numbers[3], numbers[4]);
    return TRUE;
}

BOOL CProfile::WriteFont(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CFontStruct& font)
{
    if (font.m_strFaceName.IsEmpty() || font.m_strFaceName.Find('"') >= 0)
        return CBaseProfile::RefuseWrite(path, section, key, "a font needs a face name without double quotes");
    CString text;
    text.Format("\"%s\" %d %d %d %d %d %d %d %d", font.m_strFaceName.GetString(), font.m_nSize, font.m_bBold,
                font.m_bItalic, font.m_bStrikeOut, font.m_bUnderline, GetRValue(font.m_crColor),
                GetGValue(font.m_crColor), GetBValue(font.m_crColor));
    return CBaseProfile::WriteString(path, section, key, text);
}

BOOL CProfile::CommitWrites(CProfileWriteBatch& batch, LPCTSTR path)
{
    return CBaseProfile::CommitWrites(batch, path);
}
