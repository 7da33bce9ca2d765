#pragma once
// Where the main frame's diagnostic output ends: the "Diagnostic Output"
// docking bar. The bar implements it; the frame only appends and clears.

#include "platform/afx/AfxTypes.h"

class CDiagOutputSink {
public:
    virtual ~CDiagOutputSink() = default;
    // Appends text as it stands (it may end with CR LF); never a format.
    virtual void AddText(LPCTSTR text) = 0;
    // Empties the bar's history.
    virtual void Clear() = 0;
};
