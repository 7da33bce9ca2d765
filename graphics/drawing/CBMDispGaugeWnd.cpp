#include "graphics/drawing/CBMDispGaugeWnd.h"

#include "core/ProgramPaths.h"
#include "graphics/drawing/CDIBFileObj.h"
#include "graphics/drawing/CDrawingComp.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"
#include "widgets/CMyStatic.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CBMDispGaugeWnd, CCompBaseWnd)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// The pixel height of a font of that many points on the screen.
int GaugeFontPixels(int nPoints)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    return std::max(1, static_cast<int>(std::lround(nPoints * dpi / 72.0)));
}

std::unique_ptr<QFont> MakeGaugeFont(int nPoints, bool bBold)
{
    auto font = std::make_unique<QFont>(QStringLiteral("Verdana"));
    font->setStyleHint(QFont::SansSerif);
    font->setPixelSize(GaugeFontPixels(nPoints));
    font->setWeight(bBold ? QFont::Bold : QFont::Normal);
    return font;
}

// Sets the DC up for one text step and puts it back afterwards.
class CGaugeTextStep {
public:
    CGaugeTextStep(CDC* pDC, COLORREF crText)
        : m_pDC(pDC), m_crOld(pDC->SetTextColor(crText)), m_nOldMode(pDC->SetBkMode(TRANSPARENT))
    {
    }
    ~CGaugeTextStep()
    {
        m_pDC->SetBkMode(m_nOldMode);
        m_pDC->SetTextColor(m_crOld);
    }
    CGaugeTextStep(const CGaugeTextStep&) = delete;
    CGaugeTextStep& operator=(const CGaugeTextStep&) = delete;

private:
    CDC* m_pDC;
    COLORREF m_crOld;
    int m_nOldMode;
};

constexpr COLORREF kGaugeTextBlack = RGB(0, 0, 0);
constexpr double kGaugePi = 3.1415926;

} // namespace

CBMDispGaugeWnd::CBMDispGaugeWnd(LPCTSTR lpszBitmapFile, int cxFixed, int cyFixed, int nValues)
    : m_strBitmapPath(MakeShippedProgramPath(lpszBitmapFile, PATH_SYSTEM)), m_cxFixed(cxFixed), m_cyFixed(cyFixed),
      m_values(static_cast<size_t>(std::max(nValues, 0)), 0.0)
{
    m_nCursorID = kGaugeCursor;
}

CBMDispGaugeWnd::~CBMDispGaugeWnd() = default;

BOOL CBMDispGaugeWnd::CreateGaugeWnd(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                     CDrawingComp* pOwner, UINT nID, int nValuePoints, BOOL bLabelFont)
{
    if (pOwner == nullptr)
        return FALSE;
    m_pOwner = pOwner;
    if (!CreateComp(WS_EX_LEFT, WS_CHILD | WS_VISIBLE, font, lpszText, rect, pParent, nID))
        return FALSE;
    LoadPicture();
    BuildFonts(nValuePoints, bLabelFont);
    return TRUE;
}

void CBMDispGaugeWnd::LoadPicture()
{
    m_picture = QImage();
    if (m_strBitmapPath.IsEmpty() || !FileExists(m_strBitmapPath))
        return;
    CDIBFileObj dib;
    if (!dib.Load(m_strBitmapPath) || dib.GetImage().isNull())
        return;
    const QImage image = dib.GetImage().convertToFormat(QImage::Format_RGB32);
    const QRgb transparent = qRgb(GetRValue(kTransparentColor), GetGValue(kTransparentColor), GetBValue(kTransparentColor));
    // 0 in the mask where the image has the transparent colour.
    const QImage mask = image.createMaskFromColor(transparent, Qt::MaskOutColor);
    QImage picture = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (mask.pixelIndex(x, y) == 0)
                line[x] = 0;
    }
    m_picture = std::move(picture);
}

void CBMDispGaugeWnd::BuildFonts(int nValuePoints, BOOL bLabelFont)
{
    m_pTitleFont = MakeGaugeFont(10, true);
    m_pLabelFont = bLabelFont ? MakeGaugeFont(10, false) : nullptr;
    m_pValueFont = MakeGaugeFont(nValuePoints, true);
    m_pParmFont = MakeGaugeFont(10, false);
}

BOOL CBMDispGaugeWnd::CreateRangeGaugeWnd(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect,
                                          CWnd* pParent, CDrawingComp* pOwner, double dMax, double dMin, int nLabels,
                                          UINT nID)
{
    if (!CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, nID))
        return FALSE;
    SetRange(dMax, dMin);
    SetLabels(RangeLabels(dMin, dMax, nLabels));
    SetValue(0, lpszText);
    return TRUE;
}

void CBMDispGaugeWnd::SetRange(double dMax, double dMin)
{
    m_scale.dHigh = dMax;
    m_scale.dLow = dMin;
}

void CBMDispGaugeWnd::SetValue(int nIndex, LPCTSTR lpszText)
{
    if (nIndex >= 0 && nIndex < GetValueCount())
        m_values[static_cast<size_t>(nIndex)] = std::atof(lpszText != nullptr ? lpszText : "");
}

double CBMDispGaugeWnd::GetValue(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetValueCount())
        return 0.0;
    return m_values[static_cast<size_t>(nIndex)];
}

void CBMDispGaugeWnd::SetValueText(int nIndex, LPCTSTR lpszText)
{
    SetCompText(lpszText);
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    SetValue(nIndex, lpszText);
    if (m_hWnd != nullptr && m_hWnd->isVisible())
        m_hWnd->repaint();
    pParent->PostMessage(WM_COMPWND_VALUECHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void CBMDispGaugeWnd::ResizeComp(const CRect& rect)
{
    CCompBaseWnd::ResizeComp(rect);
}

void CBMDispGaugeWnd::CopyPlacement(const CCompBaseWnd& other)
{
    m_bShow = other.m_bShow;
    MoveComp(other.GetCompRect());
}

double CBMDispGaugeWnd::IndicatorFraction(double v, double dMin, double dMax, double dTop)
{
    if (v > dMax)
        return dTop;
    if (v < dMin)
        return 0.0;
    // A range of one point holding the value, or a value or range that is
    // no finite number, leaves the indicator at its start.
    const double fraction = (v - dMin) / (dMax - dMin);
    if (!std::isfinite(fraction))
        return 0.0;
    return std::clamp(fraction, 0.0, 1.0);
}

double CBMDispGaugeWnd::Fraction(double dTop) const
{
    return IndicatorFraction(GetValue(0), m_scale.dLow, m_scale.dHigh, dTop);
}

std::vector<CString> CBMDispGaugeWnd::RangeLabels(double dMin, double dMax, int nCount)
{
    std::vector<CString> labels;
    if (nCount <= 0)
        return labels;
    double step = nCount > 1 ? (dMax - dMin) / (nCount - 1) : 0.0;
    if (!(step > 0.0))
        step = 0.1;
    for (int i = 0; i < nCount; ++i) {
        CString label;
        label.Format("%.1f", dMin + i * step);
        labels.push_back(label);
    }
    return labels;
}

POINT CBMDispGaugeWnd::PolarPoint(int cx, int cy, double r, double dDegrees)
{
    const double radians = dDegrees * kGaugePi / 180.0;
    return POINT{static_cast<LONG>(std::trunc(cx + r * std::cos(radians))),
                 static_cast<LONG>(std::trunc(cy - r * std::sin(radians)))};
}

BOOL CBMDispGaugeWnd::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        OnGaugePaint();
        return TRUE;
    }
    return CCompBaseWnd::OnQtEvent(event);
}

void CBMDispGaugeWnd::OnGaugePaint()
{
    if (!m_bShow && !m_bEditMode)
        return;
    // A resize by the page lasts only until the next paint.
    if (m_hWnd->width() != m_cxFixed || m_hWnd->height() != m_cyFixed)
        m_hWnd->resize(m_cxFixed, m_cyFixed);
    QPainter painter(m_hWnd);
    CDC dc(&painter);
    PaintGauge(&dc);
}

void CBMDispGaugeWnd::PaintGauge(CDC* pDC)
{
    if (m_picture.isNull()) {
        pDC->FillSolidRect(CRect(0, 0, m_cxFixed, m_cyFixed), kNoBitmapColor);
        return;
    }
    const BOOL bIndicatorFirst = IndicatorUnderBitmap();
    if (bIndicatorFirst)
        DrawIndicator(pDC);
    DrawBitmap(pDC);
    if (!bIndicatorFirst)
        DrawIndicator(pDC);
    DrawValueBox(pDC);
    DrawScaleLabels(pDC);
    DrawParmName(pDC);
    DrawDeviceName(pDC);
}

void CBMDispGaugeWnd::DrawIndicator(CDC*) const
{
}

void CBMDispGaugeWnd::DrawScaleLabels(CDC*) const
{
}

void CBMDispGaugeWnd::DrawBitmap(CDC* pDC) const
{
    if (QPainter* painter = pDC->GetPainter())
        painter->drawImage(QPoint(0, 0), m_picture);
}

void CBMDispGaugeWnd::FillBox(CDC* pDC, const CRect& rect, COLORREF crFill)
{
    CBrush brush;
    brush.CreateSolidBrush(crFill);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    pDC->SelectObject(pOldBrush);
}

void CBMDispGaugeWnd::DrawIndicatorRect(CDC* pDC, const CRect& rect, COLORREF crFill) const
{
    CPen pen;
    if (m_pOwner == nullptr || !m_pOwner->CreateCompPen(pen, pDC))
        return;
    CBrush brush;
    brush.CreateSolidBrush(crFill);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void CBMDispGaugeWnd::DrawIndicatorPolygon(CDC* pDC, const POINT* pPoints, int nCount, COLORREF crFill) const
{
    CPen pen;
    if (m_pOwner == nullptr || !m_pOwner->CreateCompPen(pen, pDC))
        return;
    CBrush brush;
    brush.CreateSolidBrush(crFill);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(pPoints, nCount);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
}

void CBMDispGaugeWnd::DrawFitted(CDC* pDC, const QFont* pFont, COLORREF crText, const CRect& rect, const CString& text,
                                 UINT nFormat) const
{
    if (pFont == nullptr)
        return;
    const CGaugeTextStep step(pDC, crText);
    DrawFittedText(pDC, *pFont, rect, text, nFormat);
}

void CBMDispGaugeWnd::DrawValueText(CDC* pDC, const CRect& rect, COLORREF crText) const
{
    DrawValueText(pDC, rect, crText, GetCompText());
}

void CBMDispGaugeWnd::DrawValueText(CDC* pDC, const CRect& rect, COLORREF crText, const CString& text) const
{
    DrawFitted(pDC, m_pValueFont.get(), crText, rect, text, kValueFormat);
}

void CBMDispGaugeWnd::DrawLabel(CDC* pDC, const CRect& rect, const CString& text, UINT nFormat) const
{
    DrawFitted(pDC, m_pLabelFont.get(), kGaugeTextBlack, rect, text, nFormat);
}

void CBMDispGaugeWnd::DrawParmNameIn(CDC* pDC, const CRect& rect, UINT nFormat) const
{
    DrawFitted(pDC, m_pParmFont.get(), kGaugeTextBlack, rect, m_strParmName, nFormat);
}

void CBMDispGaugeWnd::DrawDeviceNameIn(CDC* pDC, const CRect& rect, UINT nFormat) const
{
    QPainter* painter = pDC->GetPainter();
    if (painter == nullptr || m_pTitleFont == nullptr)
        return;
    const CGaugeTextStep step(pDC, kGaugeTextBlack);
    const QFontMetrics metrics(*m_pTitleFont);
    const QString text = metrics.elidedText(AfxToQt(m_strText2), Qt::ElideRight, rect.Width());
    painter->save();
    painter->setFont(*m_pTitleFont);
    painter->setPen(AfxColorToQt(kGaugeTextBlack));
    const int flags = CFittedText::AlignmentOf(nFormat) | ((nFormat & DT_NOCLIP) ? Qt::TextDontClip : 0);
    painter->drawText(QRect(rect.left, rect.top, rect.Width(), rect.Height()), flags, text);
    painter->restore();
}

void CBMDispGaugeWnd::OnLButtonDblClk(UINT, CPoint)
{
    // The page is not told of a double click on a gauge.
}
