#pragma once
// The parameter read-out (type code 11): a text display component bound by
// name to a parameter, showing the newest value under the parameter's name
// in a framed window. It also carries the value operations the page calls on
// every live display component; the gauges derive from it.
//
// Record after the text component's: WORD version (2), parameter name,
// device name (from version 2).

#include "graphics/drawing/CTextObj.h"

class CColorProp;

class CReadoutComp : public CTextObj {
    DECLARE_SERIAL(CReadoutComp)
public:
    static constexpr WORD Version = 2;

    CReadoutComp() = default;
    CReadoutComp(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx,
                 int cy, LPCTSTR lpszText, LPCTSTR lpszParmName, LPCTSTR lpszDeviceName, CWnd* pParent, int nWndId,
                 BOOL bEditMode);

    void Serialize(CArchive& ar) override;
    // Sends the page WM_COMPWND_REFRESH and waits; FALSE without a window
    // or without a page.
    BOOL Refresh(CDC* pDC) override;
    // The pen; with a window only (which frames itself with its width).
    BOOL SetPen(const LOGPEN& pen) override;
    void DrawShape(CDC* pDC, const CRect& rect) override;
    BOOL CreateCompWnd(const CFontStruct& font, const CRect& rect, int cx, int cy, CWnd* pParent,
                       int nWndId) override;
    // The text component's copy and the names.
    virtual BOOL CopyCompFrom(const CReadoutComp* pOther);

    // The values the page delivers. All but SetBrushColor need the window
    // and do nothing without it.
    void SetValueText(int nIndex, LPCTSTR lpszText);
    void SetValueAndState(int nIndex, LPCTSTR lpszText, int nState);
    void SetDisplayState(int nState);
    // Text colour to the window, background colour to the brush.
    void SetColors(const CColorProp& colors);
    // Background colour to the brush.
    void SetBrushColor(const CColorProp& colors);

    const CString& GetParmName() const { return m_strParmName; }
    const CString& GetDeviceName() const { return m_strDeviceName; }
    // The display state the window holds; 0 without a window.
    int GetDisplayState() const { return m_pWnd != nullptr ? m_pWnd->GetDisplayState() : 0; }

protected:
    // The record after the text component's, as this kind writes it.
    virtual void SerializeNames(CArchive& ar);

    CString m_strParmName;
    CString m_strDeviceName;
};
