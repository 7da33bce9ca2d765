#pragma once
// The appearance of a graph: one axis (CGraphAxisProp) and the graph as a
// whole (CGraphProp).
//
// CGraphAxisProp archive (version 1): version; axis settings 1 to 7; axis
// words 1 to 6; axis step; scale int and the two scale doubles; label
// format; the axis font. Axis setting 1 is the number of divisions of the
// axis; the graph views give the others their meaning.
//
// CGraphProp archive (version 3): version; the word; trace width; first
// and second colour set; the font; the four strings (from version 2); the
// transient int (from version 3), which is 0 after every load.

#include "settings/CColorProp.h"
#include "settings/CFontProp.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CGraphAxisProp : public CObject {
    DECLARE_SERIAL(CGraphAxisProp)
public:
    static constexpr int Version = 1;
    static constexpr int NumSettings = 7;
    static constexpr int NumWords = 6;
    static constexpr int AxisFontPointSize = 90;

    CGraphAxisProp();
    CGraphAxisProp(const CGraphAxisProp& other) : CObject() { *this = other; }
    CGraphAxisProp& operator=(const CGraphAxisProp& other);
    bool operator==(const CGraphAxisProp& other) const;

    void Serialize(CArchive& ar) override;

    // Sets axis settings 1 to 7.
    void SetSettings(const int (&settings)[NumSettings]);
    // Takes the other axis's scale group.
    void CopyScale(const CGraphAxisProp& other);

    int m_nSetting[NumSettings] = {5, 4, 0, 1, 0, 3, 1};
    DWORD m_dwWord[NumWords] = {0, 0xCDCDCD, 0, 0, 0xCDCDCD, 2};
    double m_dStep = 10.0;
    CFontProp m_Font;
    CString m_strLabelFmt;
    int m_nScale = 1;
    double m_dScaleMin = 0.0;
    double m_dScaleMax = 100.0;
};

class CGraphProp : public CObject {
    DECLARE_SERIAL(CGraphProp)
public:
    static constexpr int Version = 3;
    static constexpr int NumStrings = 4;

    CGraphProp() = default;
    CGraphProp(const CGraphProp& other) : CObject() { *this = other; }
    CGraphProp& operator=(const CGraphProp& other);
    bool operator==(const CGraphProp& other) const;

    void Serialize(CArchive& ar) override;

    // Set by the owner.
    DWORD m_dwWord = 0;
    CColorProp m_Color1;
    CColorProp m_Color2;
    CFontProp m_Font;
    // Set by the owner.
    int m_nTraceWidth = 0;
    CString m_strText[NumStrings];
    // Not kept across a save and load.
    int m_nTransient = 0;
};
