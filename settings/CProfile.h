#pragma once
// Typed access to one key of an INI file for the custom-view settings: the
// operations and rules of CBaseProfile, with two differences kept from the
// files these settings have always written (a DWORD list read takes the first
// numbers it needs and ignores the rest; a rectangle is written as 32-bit
// numbers), and one more value form, the font:
//   "face" size bold italic strike-out underline red green blue
// read back from five numbers (the colour then stays) or eight.

#include "settings/CBaseProfile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CFontStruct;
class CRect;

class CProfile : public CObject {
    DECLARE_SERIAL(CProfile)
public:
    CProfile() = default;
    ~CProfile() override = default;

    // Nothing is archived.
    void Serialize(CArchive& ar) override;

    static CString GetString(LPCTSTR path, LPCTSTR section, LPCTSTR key, LPCTSTR def);
    static BOOL WriteString(LPCTSTR path, LPCTSTR section, LPCTSTR key, LPCTSTR text);
    static int GetInt(LPCTSTR path, LPCTSTR section, LPCTSTR key, int def);
    static BOOL WriteInt(LPCTSTR path, LPCTSTR section, LPCTSTR key, int value);
    static LONG GetLong(LPCTSTR path, LPCTSTR section, LPCTSTR key, LONG def);
    static BOOL WriteLong(LPCTSTR path, LPCTSTR section, LPCTSTR key, LONG value);
    static float GetFloat(LPCTSTR path, LPCTSTR section, LPCTSTR key, float def);
    static BOOL WriteFloat(LPCTSTR path, LPCTSTR section, LPCTSTR key, float value);
    static COLORREF GetColor(LPCTSTR path, LPCTSTR section, LPCTSTR key, COLORREF def);
    static BOOL WriteColor(LPCTSTR path, LPCTSTR section, LPCTSTR key, COLORREF color);
    static BOOL GetRect(LPCTSTR path, LPCTSTR section, LPCTSTR key, CRect& rect);
    static BOOL WriteRect(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CRect& rect);
    static BOOL GetWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CWordArray& values);
    static BOOL WriteWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CWordArray& values);
    // With a preset size: the first numbers up to that size, the rest
    // ignored; fails when the value ends before the size is filled.
    static BOOL GetDWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordArray& values);
    static BOOL WriteDWordList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordArray& values);
    static BOOL GetColorList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CDWordArray& colors);
    static BOOL WriteColorList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CDWordArray& colors);
    static BOOL GetStringList(LPCTSTR path, LPCTSTR section, LPCTSTR key, CStringArray& values);
    static BOOL WriteStringList(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CStringArray& values);

    // FALSE (font unchanged) unless the value holds a quoted, non-empty face
    // and exactly five or eight numbers.
    static BOOL GetFont(LPCTSTR path, LPCTSTR section, LPCTSTR key, CFontStruct& font);
    // Refuses a face that could not be read back (empty or holding a
    // double quote).
    static BOOL WriteFont(LPCTSTR path, LPCTSTR section, LPCTSTR key, const CFontStruct& font);

    // As CBaseProfile::CommitWrites.
    static BOOL CommitWrites(CProfileWriteBatch& batch, LPCTSTR path);
};
