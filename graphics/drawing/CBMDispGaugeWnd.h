#pragma once
// The machinery shared by the gauge windows: a child window of fixed size
// that holds the values of its gauge object and paints them over a bitmap
// from the program's System folder, with the indicator (column, bar or
// needle), the value text, the scale labels, the parameter name and the
// device name at fixed pixel positions. Each kind gives its bitmap, size,
// labels and the steps of its paint; the gauge object (the owner) lends its
// pen to the indicator's outline.
//
// The bitmap is read once, when the window is created; its transparent
// colour, RGB(215, 215, 215), is turned into a mask at that time and kept
// with the picture, so a paint only draws the prepared picture and the page
// beneath shows through the transparent pixels. Without a readable bitmap
// the window paints a yellow rectangle of its fixed size and nothing else.

#include "graphics/drawing/CCompBaseWnd.h"

#include <QImage>

#include <memory>
#include <vector>

class CDC;
class CDrawingComp;
class QFont;

class CBMDispGaugeWnd : public CCompBaseWnd {
public:
    static constexpr COLORREF kTransparentColor = RGB(215, 215, 215);
    static constexpr COLORREF kNoBitmapColor = RGB(255, 255, 0);
    static constexpr UINT kGaugeCursor = 171;
    // The text formats of the texts the kinds draw.
    static constexpr UINT kValueFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
    static constexpr UINT kLeftBottomFormat = DT_NOCLIP | DT_SINGLELINE | DT_BOTTOM;
    static constexpr UINT kCentreBottomFormat = DT_CENTER | DT_NOCLIP | DT_SINGLELINE | DT_BOTTOM;
    static constexpr UINT kRightBottomFormat = DT_RIGHT | DT_NOCLIP | DT_SINGLELINE | DT_BOTTOM;
    static constexpr UINT kDeviceNameFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | DT_BOTTOM;

    // The kind's bitmap file (in the program's System folder), its fixed
    // window size and the number of values it shows.
    CBMDispGaugeWnd(LPCTSTR lpszBitmapFile, int cxFixed, int cyFixed, int nValues);
    ~CBMDispGaugeWnd() override;

    // Sets the window text, then, with a parent, stores the text's number
    // as value nIndex (other indexes are ignored), repaints at once and
    // posts WM_COMPWND_VALUECHANGED to the parent. The text is shown as it
    // came; a text that is no number counts as 0.
    void SetValueText(int nIndex, LPCTSTR lpszText) override;
    // Stores the rectangle and moves the window there; the next paint
    // gives the window its fixed size again.
    void ResizeComp(const CRect& rect) override;
    // Takes the rectangle and the visible flag of another window.
    virtual void CopyPlacement(const CCompBaseWnd& other);

    void SetParmName(LPCTSTR lpszName) { m_strParmName = lpszName != nullptr ? lpszName : ""; }
    const CString& GetParmName() const { return m_strParmName; }
    // Value nIndex, 0 outside the values.
    double GetValue(int nIndex) const;
    int GetValueCount() const { return static_cast<int>(m_values.size()); }
    CDrawingComp* GetOwner() const { return m_pOwner; }
    const std::vector<CString>& GetScaleLabels() const { return m_labels; }
    CSize GetFixedSize() const { return CSize(m_cxFixed, m_cyFixed); }
    // The bitmap file the window reads when it is created; a test or a
    // caller may point it elsewhere before then.
    const CString& GetBitmapPath() const { return m_strBitmapPath; }
    void SetBitmapPath(LPCTSTR lpszPath) { m_strBitmapPath = lpszPath != nullptr ? lpszPath : ""; }
    BOOL HasImage() const { return !m_picture.isNull(); }

    // Paints the gauge into a device context at (0, 0): the yellow
    // rectangle without a bitmap, else the paint steps below. The window's own
    // paint calls it while the window is visible or in edit mode.
    void PaintGauge(CDC* pDC);

    // Where value v stands in the range [dMin, dMax]: dTop above the
    // maximum, 0 below the minimum, else its share of the range. A value
    // that has no place in the range (a range of one point, a value that is
    // no number, an infinite range) stands at 0, the start.
    static double IndicatorFraction(double v, double dMin, double dMax, double dTop);
    // nCount labels from dMin, "%.1f", (dMax - dMin) / (nCount - 1) apart;
    // 0.1 apart when that step is not above 0.
    static std::vector<CString> RangeLabels(double dMin, double dMax, int nCount);
    // The point at radius r and angle (degrees counter-clockwise from the x
    // axis, y up) around the centre, truncated toward zero; pi is taken as
    // 3.1415926, as the gauge geometry was drawn with.
    static POINT PolarPoint(int cx, int cy, double r, double dDegrees);

protected:
    // Keeps the owner and creates the window, reads the bitmap and builds
    // the fonts (the value font of nValuePoints; the label font only when
    // bLabelFont); FALSE without an owner or when the window cannot be
    // made. The kind then sets its range, labels and values.
    BOOL CreateGaugeWnd(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                        CDrawingComp* pOwner, UINT nID, int nValuePoints = 13, BOOL bLabelFont = TRUE);
    // CreateGaugeWnd for a gauge over the range [dMin, dMax] with nLabels
    // scale labels spread evenly over it; value 0 is read from the text.
    BOOL CreateRangeGaugeWnd(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                             CDrawingComp* pOwner, double dMax, double dMin, int nLabels, UINT nID);
    // The range in the scale record.
    void SetRange(double dMax, double dMin);
    void SetLabels(std::vector<CString> labels) { m_labels = std::move(labels); }
    void SetValue(int nIndex, LPCTSTR lpszText);

    // The steps of the paint over a loaded bitmap, which PaintGauge runs in
    // this order: the bitmap, the indicator, the value box, the scale
    // labels, the parameter name, the device name; later steps draw over
    // earlier ones. A kind whose indicator shows through the bitmap draws it
    // before the bitmap instead. Each kind draws its own steps at its own
    // positions; a kind without an indicator or labels leaves those out.
    void DrawBitmap(CDC* pDC) const;
    virtual void DrawIndicator(CDC* pDC) const;
    virtual void DrawValueBox(CDC* pDC) const = 0;
    virtual void DrawScaleLabels(CDC* pDC) const;
    virtual void DrawParmName(CDC* pDC) const = 0;
    virtual void DrawDeviceName(CDC* pDC) const = 0;
    // TRUE for a kind whose indicator is drawn first and shows through the
    // transparent pixels of the bitmap.
    virtual BOOL IndicatorUnderBitmap() const { return FALSE; }

    // The drawing the kinds' steps share.
    // Fills the box with the colour, outlined with the DC's current pen.
    static void FillBox(CDC* pDC, const CRect& rect, COLORREF crFill);
    // Draws the rectangle or polygon of the indicator with the owner's pen
    // and a solid brush; nothing without an owner or its pen.
    void DrawIndicatorRect(CDC* pDC, const CRect& rect, COLORREF crFill) const;
    void DrawIndicatorPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crFill) const;
    // The value text (the window text, or the text given) fitted into the
    // rectangle with the value font, centred on one line.
    void DrawValueText(CDC* pDC, const CRect& rect, COLORREF crText) const;
    void DrawValueText(CDC* pDC, const CRect& rect, COLORREF crText, const CString& text) const;
    void DrawLabel(CDC* pDC, const CRect& rect, const CString& text, UINT nFormat) const;
    void DrawParmNameIn(CDC* pDC, const CRect& rect, UINT nFormat) const;
    // The device name with its title font, not fitted: cut short with an
    // ellipsis when too long.
    void DrawDeviceNameIn(CDC* pDC, const CRect& rect, UINT nFormat) const;

    // Value 0's place in the range of the scale record.
    double Fraction(double dTop) const;

    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

public:
    BOOL OnQtEvent(QEvent* event) override;

private:
    void LoadPicture();
    void BuildFonts(int nValuePoints, BOOL bLabelFont);
    void DrawFitted(CDC* pDC, const QFont* pFont, COLORREF crText, const CRect& rect, const CString& text,
                    UINT nFormat) const;
    void OnGaugePaint();

    CDrawingComp* m_pOwner = nullptr;
    CString m_strParmName;
    CString m_strBitmapPath;
    int m_cxFixed = 0;
    int m_cyFixed = 0;
    std::vector<CString> m_labels;
    std::vector<double> m_values;
    std::unique_ptr<QFont> m_pTitleFont;
    std::unique_ptr<QFont> m_pLabelFont;
    std::unique_ptr<QFont> m_pValueFont;
    std::unique_ptr<QFont> m_pParmFont;
    // The bitmap with its transparent pixels made clear, prepared once.
    QImage m_picture;
};
