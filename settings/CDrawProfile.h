#pragma once
// The defaults of new drawing objects in the custom-view editor (pen,
// brush, font, grid, background, custom colours) and two run settings, in a
// file of their own beside the program named after it with the extension
// CDINI. The editor starts from these and stores back the pen, brush and
// font last chosen, the grid and the background colour.

#include "settings/CFontStruct.h"
#include "settings/CProfile.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"

class CDrawProfile : public CProfile {
    DECLARE_SERIAL(CDrawProfile)
public:
    static constexpr int NumCustomColors = 16;
    static constexpr LONG ProfileVersion = 1;

    CDrawProfile();
    ~CDrawProfile() override = default;

    CDrawProfile(const CDrawProfile&) = delete;
    CDrawProfile& operator=(const CDrawProfile&) = delete;

    void Serialize(CArchive& ar) override;

    // Sets the path to the CDINI file and reads "Default AD Template", then
    // "Default RUN Template".
    void Load();
    // FALSE when a write failed (CBaseProfile::GetLastWriteError says why).
    BOOL Save();
    const CString& GetPath() const { return m_strIniPath; }

    // The platform's logical pen (style, width as a point, colour) and
    // logical brush (style, colour, hatch).
    DWORD m_dwPenStyle = 0;
    CPoint m_ptPenWidth{1, 0};
    COLORREF m_crPen = 0;
    DWORD m_dwBrushStyle = 0;
    COLORREF m_crBrush = 0x00FF80;
    DWORD m_dwBrushHatch = 3;
    CFontStruct m_Font;
    // Grid width and height, snap to grid, grid shown.
    int m_nGridWidth = 20;
    int m_nGridHeight = 20;
    int m_bSnapToGrid = 1;
    int m_bGridShown = 1;
    COLORREF m_crBackground = 0xFFFFFF;
    DWORD m_dwBackground2 = 1;
    COLORREF m_crCustomColors[NumCustomColors] = {};
    int m_nAnimation = 1;
    CString m_strMRUFile;
    SHORT m_nMRUMode = 0;

private:
    void SetDefaultPen();
    void SetDefaultBrush();
    void SetStandardColors();

    CString m_strIniPath;
};
