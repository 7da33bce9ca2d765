#include "graphics/drawing/CCompBaseWnd.h"

#include "platform/ui/CDC.h"
#include "platform/ui/COXSkin.h"
#include "platform/ui/LogFontQt.h"
#include "platform/ui/QtBridge.h"
#include "settings/CFontStruct.h"
#include "widgets/CMyStatic.h"

#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>


IMPLEMENT_DYNCREATE(CCompBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CCompBaseWnd, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

QRect ToQRect(const CRect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// The text colour a DC draws with.
COLORREF TextColorOf(CDC* pDC)
{
    const COLORREF color = pDC->SetTextColor(0);
    pDC->SetTextColor(color);
    return color;
}

} // namespace

CCompBaseWnd::CCompBaseWnd() = default;

CCompBaseWnd::~CCompBaseWnd() = default;

BOOL CCompBaseWnd::CreateComp(DWORD /*dwExStyle*/, DWORD dwStyle, const CFontStruct& font, LPCTSTR lpszText,
                              const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    if (!Create(nullptr, "", dwStyle, rect, pParentWnd, nID)) {
        PostNcDestroy();
        return FALSE;
    }
    SetCompText(lpszText);
    m_pFont = BuildFont(font);
    m_rcWnd = rect;
    // Mouse moves without a button reach the window, so the edit cursor and
    // the parent's tracking follow the pointer over it.
    m_hWnd->setMouseTracking(true);
    m_hWnd->unsetCursor();
    return TRUE;
}

void CCompBaseWnd::PlaceAt(const CRect& rect)
{
    m_rcWnd = rect;
    if (m_hWnd != nullptr)
        MoveWindow(&rect, TRUE);
}

void CCompBaseWnd::MoveComp(const CRect& rect)
{
    PlaceAt(rect);
}

void CCompBaseWnd::ResizeComp(const CRect& rect)
{
    PlaceAt(rect);
}

void CCompBaseWnd::SetValueText(int /*nIndex*/, LPCTSTR lpszText)
{
    SetCompText(lpszText);
}

void CCompBaseWnd::SetCompText(LPCTSTR lpszText)
{
    m_strText = lpszText != nullptr ? lpszText : "";
    if (m_hWnd == nullptr)
        return;
    SetWindowText(m_strText);
    Invalidate();
}

std::unique_ptr<QFont> CCompBaseWnd::BuildFont(const CFontStruct& font)
{
    m_crText = font.m_crColor;
    m_logFont = font.GetLogFont();
    return std::make_unique<QFont>(AfxFontFromLogFont(m_logFont));
}

BOOL CCompBaseWnd::SetFont(const CFontStruct& font)
{
    m_pFont = BuildFont(font);
    if (m_hWnd != nullptr)
        Invalidate();
    return m_pFont != nullptr ? TRUE : FALSE;
}

void CCompBaseWnd::CopyFrom(const CCompBaseWnd& other)
{
    m_rcWnd = other.m_rcWnd;
    m_bShow = other.m_bShow;
    m_bEditMode = other.m_bEditMode;
    m_lUserData = other.m_lUserData;
    m_crText = other.m_crText;
    SetCompText(other.m_strText);
}

void CCompBaseWnd::DrawFittedText(CDC* pDC, const QFont& font, const CRect& rect, const CString& text, UINT nFormat)
{
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    const QString qtext = AfxToQt(text);
    QFont fitted;
    if (!CFittedText::FitFont(font, qtext, rect.Width(), nFormat, fitted))
        return;
    painter->save();
    painter->setFont(fitted);
    painter->setPen(AfxColorToQt(TextColorOf(pDC)));
    // Without DT_NOCLIP the text stays inside its rectangle; with it, a
    // font taller than the rectangle still shows whole.
    const int flags = CFittedText::AlignmentOf(nFormat) | ((nFormat & DT_NOCLIP) ? Qt::TextDontClip : 0);
    painter->drawText(ToQRect(rect), flags, qtext);
    painter->restore();
}

void CCompBaseWnd::CreateMask(QImage& image, QImage& mask, COLORREF crTransparent, int x, int y)
{
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb transparent =
        crTransparent == 0 ? image.pixel(x, y) : qRgb(GetRValue(crTransparent), GetGValue(crTransparent), GetBValue(crTransparent));
    mask = QImage(image.size(), QImage::Format_Mono);
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    for (int row = 0; row < image.height(); ++row) {
        for (int col = 0; col < image.width(); ++col) {
            const bool bTransparent = (image.pixel(col, row) & RGB_MASK) == (transparent & RGB_MASK);
            mask.setPixel(col, row, bTransparent ? 1 : 0);
            if (bTransparent)
                image.setPixel(col, row, qRgb(0, 0, 0));
        }
    }
}

void CCompBaseWnd::BlitMasked(CDC* pDC, int x, int y, int nWidth, int nHeight, const QImage& image, int xSrc,
                              int ySrc, const QImage& mask)
{
    QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
    if (painter == nullptr)
        return;
    const QRect source(xSrc, ySrc, nWidth, nHeight);
    painter->save();
    painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter->drawImage(QPoint(x, y), mask.convertToFormat(QImage::Format_RGB32), source);
    painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
    painter->drawImage(QPoint(x, y), image.convertToFormat(QImage::Format_RGB32), source);
    painter->restore();
}

BOOL CCompBaseWnd::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        OnPaint();
        return TRUE;
    }
    return CWnd::OnQtEvent(event);
}

void CCompBaseWnd::OnPaint()
{
    if (!m_bShow)
        return;
    QPainter painter(m_hWnd);
    painter.setPen(AfxColorToQt(m_crText));
    if (m_pFont != nullptr)
        painter.setFont(*m_pFont);
    painter.drawText(m_hWnd->rect(), CFittedText::AlignmentOf(kTextFormat), afxui::WindowText(m_hWnd));
}

void CCompBaseWnd::ForwardToParent(UINT message, UINT nFlags, CPoint point)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    const int x = point.x + m_rcWnd.left;
    const int y = point.y + m_rcWnd.top;
    pParent->PostMessage(message, nFlags | MK_COMPWND, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
}

void CCompBaseWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bEditMode)
        m_hWnd->setCursor(Qt::SizeAllCursor);
    ForwardToParent(WM_MOUSEMOVE, nFlags, point);
}

void CCompBaseWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    ForwardToParent(WM_LBUTTONDOWN, nFlags, point);
}

void CCompBaseWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    ForwardToParent(WM_LBUTTONUP, nFlags, point);
}

void CCompBaseWnd::OnLButtonDblClk(UINT, CPoint)
{
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_COMPWND_DBLCLK, 0, reinterpret_cast<LPARAM>(this));
}
