#pragma once
// What the gauge objects (CBMDispCompObj and its kinds) and the digital
// read-out (CBMDispReadOutObj) have in common: a bitmap gauge window that
// the kind makes and the object keeps, that draws the component itself and
// frames itself with the pen. The runtime classes of both families name
// CReadoutComp as their base, as the page archives expect; this class only
// holds their shared code.

#include "graphics/drawing/CReadoutComp.h"

#include <memory>

class CBMDispGaugeWnd;

class CBMDispGaugeObj : public CReadoutComp {
public:
    using CReadoutComp::CReadoutComp;

    // The text component's copy and the parameter name; the device name
    // (and a gauge's range) stay.
    BOOL CopyCompFrom(const CReadoutComp* pOther) override;
    BOOL SetPen(const LOGPEN& pen) override;
    // Nothing: the window shows the gauge.
    void DrawShape(CDC* pDC, const CRect& rect) override;

    CBMDispGaugeWnd* GetGaugeWnd() const;

protected:
    CBMDispGaugeObj() = default;

    // Keeps a made window and gives it the component's flags and names;
    // FALSE when there is no window.
    BOOL AttachGaugeWnd(std::unique_ptr<CBMDispGaugeWnd> pWnd, const CRect& rect, int cx, int cy, int nWndId);
};
