#pragma once
// Stand-ins for the parameter read-out (type code 11) and the digital
// read-out (type code 18) until the display components are built: they
// read and write their records and show their text in a plain child window.
//
// Records after the text component's: the read-out WORD version (2),
// parameter name, device name (from version 2); the digital read-out WORD
// version (1), parameter name, device name, read whatever the version.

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
    // Asks the page to repaint it (message 1170); FALSE without a window.
    BOOL Refresh(CDC* pDC) override;

    // The values the page delivers; the window is left alone when there is none.
    void SetValueText(int nIndex, LPCTSTR lpszText);
    void SetValueAndState(int nIndex, LPCTSTR lpszText, int nState);
    void SetDisplayState(int nState);
    void SetColors(const CColorProp& colors);
    void SetBrushColor(const CColorProp& colors);

    const CString& GetParmName() const { return m_strParmName; }
    const CString& GetDeviceName() const { return m_strDeviceName; }
    int GetDisplayState() const { return m_nDisplayState; }

protected:
    // The record after the text component's, as this kind writes it.
    virtual void SerializeNames(CArchive& ar);

    CString m_strParmName;
    CString m_strDeviceName;
    int m_nDisplayState = 0;
};

class CBMDispReadOutObj : public CReadoutComp {
    DECLARE_SERIAL(CBMDispReadOutObj)
public:
    static constexpr WORD Version = 1;

    CBMDispReadOutObj() = default;
    CBMDispReadOutObj(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                      int cx, int cy, LPCTSTR lpszText, LPCTSTR lpszParmName, LPCTSTR lpszDeviceName, CWnd* pParent,
                      int nWndId, BOOL bEditMode)
        : CReadoutComp(wType, font, pen, brush, x, y, cx, cy, lpszText, lpszParmName, lpszDeviceName, pParent,
                       nWndId, bEditMode)
    {
    }

protected:
    void SerializeNames(CArchive& ar) override;
};
