#pragma once
// A static that draws a separator line with its text centred on it: the
// line in two tones (shadow above, highlight below) broken where the text
// stands, the text in its own colour.

#include "platform/ui/CStdCtrls.h"

#include <memory>

class QObject;

class COXSeparator : public CStatic {
    DECLARE_DYNAMIC(COXSeparator)
public:
    COXSeparator();
    ~COXSeparator() override;

    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);
    // Takes over a static of a dialog or form view and draws it as a
    // separator.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    void SetSeparatorColors(COLORREF crShadow, COLORREF crHighlight);
    void SetTextColor(COLORREF crText) { m_crText = crText; }

    COLORREF GetShadowColor() const { return m_crShadow; }
    COLORREF GetHighlightColor() const { return m_crHighlight; }
    COLORREF GetTextColor() const { return m_crText; }

private:
    void InstallPainter();
    void Paint(QWidget* widget) const;

    COLORREF m_crShadow = RGB(128, 128, 128);
    COLORREF m_crHighlight = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    std::unique_ptr<QObject> m_painter;
};
