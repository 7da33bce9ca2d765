#pragma once
// The colours of a displayed value: text and background for the normal
// state and for the alarm state, each with an opaque flag (non-zero: the
// text background is painted; 0: transparent).
//
// Archive (version 2): version, text colour, background colour, opaque,
// alarm text colour, alarm background colour, alarm opaque, then the
// reserved int (absent before version 2, then 0).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CColorProp : public CObject {
    DECLARE_SERIAL(CColorProp)
public:
    static constexpr int Version = 2;
    static constexpr int OpaqueDefault = 256;

    CColorProp() = default;
    CColorProp(const CColorProp& other) : CObject() { *this = other; }
    CColorProp& operator=(const CColorProp& other);
    bool operator==(const CColorProp& other) const;

    void Serialize(CArchive& ar) override;

    COLORREF m_crText = 0xFF0000;
    COLORREF m_crBack = 0xFFFFFF;
    int m_nOpaque = OpaqueDefault;
    int m_nReserved = 0;
    COLORREF m_crAlarmText = 0x0000FF;
    COLORREF m_crAlarmBack = 0xFFFFFF;
    int m_nAlarmOpaque = OpaqueDefault;
};
