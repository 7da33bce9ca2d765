#pragma once
// The display properties of a parameter (and the project's default): two
// window texts, the time and value axes, a third font and the graph.
//
// Archive (version 2): version; first and second window text; time axis;
// value axis; third font; graph. A version-1 record carried one scale for
// both axes: loading one gives the value axis the time axis's scale group.

#include "settings/CFontProp.h"
#include "settings/CGraphProp.h"
#include "platform/afx/CObject.h"

#include <memory>

class CDisplayProp : public CObject {
    DECLARE_SERIAL(CDisplayProp)
public:
    static constexpr int Version = 2;

    // The axis label formats and the trace width come from the settings
    // (TimeAxisLabelFmt, ValAxisLabelFmt, TraceWidth) when they are
    // registered, else from their defaults.
    CDisplayProp();
    CDisplayProp(const CDisplayProp& other) : CObject() { *this = other; }
    CDisplayProp& operator=(const CDisplayProp& other);
    bool operator==(const CDisplayProp& other) const;
    // Whether every property is what a new object holds now.
    bool IsDefault() const;
    // What a new object holds now: made once per thread, and made anew
    // (another object) only when the settings it takes from the profile
    // have changed, so a holder of the last one can tell it still stands.
    static const std::shared_ptr<const CDisplayProp>& Defaults();

    void Serialize(CArchive& ar) override;

    CGraphWndProp m_Wnd1;
    CGraphWndProp m_Wnd2;
    CGraphAxisProp m_TimeAxis;
    CGraphAxisProp m_ValueAxis;
    CFontProp m_Font3;
    CGraphProp m_Graph;
};
