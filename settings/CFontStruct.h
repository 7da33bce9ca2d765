#pragma once
// The font of a drawing component of custom views and basemaps: face, size
// (a component window's font height is size / 5), colour and four flags.
//
// Archive (versionable, version 2), 16-bit words: version; face name; size;
// colour (32-bit); bold, italic, strike-out, underline. The loader ignores
// the version and widens the words without sign, so a size above 65535
// does not survive a save.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/win/WinGdi.h"

class CFontStruct : public CObject {
    DECLARE_SERIAL(CFontStruct)
public:
    static constexpr WORD Version = 2;
    static constexpr int ResetSize = 300;

    CFontStruct() = default;
    CFontStruct(const CFontStruct& other) : CObject() { *this = other; }
    CFontStruct& operator=(const CFontStruct& other);
    bool operator==(const CFontStruct& other) const;

    void Serialize(CArchive& ar) override;

    // Face "Arial", size 300, colour and flags 0.
    void Reset();
    void Set(LPCTSTR face, int nSize, COLORREF color, int bBold, int bItalic, int bStrikeOut, int bUnderline);
    // The logical font of a component window: height size / 5 (the size
    // taken as a signed 16-bit value), bold or normal weight, the Swiss
    // family; the flags as bytes.
    LOGFONT GetLogFont() const;

    CString m_strFaceName;
    int m_nSize = 0;
    COLORREF m_crColor = 0;
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_bStrikeOut = 0;
    int m_bUnderline = 0;
};
