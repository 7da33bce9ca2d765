#include "graphics/drawing/CReadoutWnd.h"

#include "platform/ui/CDC.h"
#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"
#include "platform/win/WinGdi.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

IMPLEMENT_DYNCREATE(CReadoutWnd, CCompBaseWnd)

BEGIN_MESSAGE_MAP(CReadoutWnd, CCompBaseWnd)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// The screen's vertical resolution, as fonts in points are sized for.
int ReadoutScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY()) : 0;
    return dpi > 0 ? dpi : 96;
}

constexpr COLORREF kReadoutTitleColor = RGB(0, 0, 255);

QRect ReadoutQRect(const CRect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

} // namespace

CReadoutWnd::CReadoutWnd() : m_nTitleHeight(-MulDiv(8, ReadoutScreenPixelsPerInch(), 72))
{
    m_nCursorID = 171;
}

CReadoutWnd::~CReadoutWnd() = default;

BOOL CReadoutWnd::CreateReadout(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                UINT nID)
{
    if (!CreateComp(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE, font, lpszText, rect, pParent, nID))
        return FALSE;
    BuildTitleFont();
    return TRUE;
}

void CReadoutWnd::BuildTitleFont()
{
    m_pTitleFont = std::make_unique<QFont>(QStringLiteral("Arial"));
    m_pTitleFont->setStyleHint(QFont::SansSerif);
    m_pTitleFont->setPixelSize(GetTitleHeight());
    m_pTitleFont->setWeight(QFont::Bold);
}

int CReadoutWnd::GetTitleHeight() const
{
    return std::abs(m_nTitleHeight);
}

CRect CReadoutWnd::TitleRect(const CRect& client) const
{
    const int h = GetTitleHeight();
    if (client.Height() < (h + m_nFrameWidth) * 2 + 2)
        return CRect();
    return CRect(client.left, client.top + m_nFrameWidth, client.right, client.top + h + m_nFrameWidth);
}

void CReadoutWnd::CopyPlacement(const CCompBaseWnd& other)
{
    const BOOL bShow = other.m_bShow;
    MoveComp(other.GetCompRect());
    m_bShow = bShow;
}

void CReadoutWnd::UpdateText(LPCTSTR lpszText)
{
    SetCompText(lpszText);
    if (CWnd* pParent = GetParent())
        pParent->PostMessage(WM_COMPWND_VALUECHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void CReadoutWnd::OnLButtonDblClk(UINT, CPoint) {}

BOOL CReadoutWnd::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        Paint();
        return TRUE;
    }
    return CCompBaseWnd::OnQtEvent(event);
}

void CReadoutWnd::Paint()
{
    if (!m_bShow || m_hWnd == nullptr)
        return;
    QPainter painter(m_hWnd);
    CDC dc(&painter);
    const CRect client = DrawClientEdge(painter);
    const int nTitleHeight = DrawTitle(&dc, client);
    DrawValue(&dc, client, nTitleHeight);
}

CRect CReadoutWnd::DrawClientEdge(QPainter& painter) const
{
    // The sunken edge of the read-out's frame, two pixels wide, around the
    // area the title and the value share.
    const QRect outer = m_hWnd->rect();
    if (outer.width() < 2 * kClientEdge || outer.height() < 2 * kClientEdge)
        return CRect(0, 0, outer.width(), outer.height());
    auto edge = [&painter](const QRect& rect, QColor topLeft, QColor bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
    };
    edge(outer, QColor(160, 160, 160), QColor(255, 255, 255));
    edge(outer.adjusted(1, 1, -1, -1), QColor(105, 105, 105), QColor(227, 227, 227));
    return CRect(kClientEdge, kClientEdge, outer.width() - kClientEdge, outer.height() - kClientEdge);
}

int CReadoutWnd::DrawTitle(CDC* pDC, const CRect& client)
{
    const CRect title = TitleRect(client);
    if (title.IsRectEmpty() || m_pTitleFont == nullptr)
        return 0;
    QPainter* painter = pDC->GetPainter();
    painter->save();
    painter->setFont(*m_pTitleFont);
    painter->setPen(AfxColorToQt(kReadoutTitleColor));
    const QFontMetrics metrics(*m_pTitleFont);
    const QString text = metrics.elidedText(AfxToQt(m_strParmName), Qt::ElideRight, title.Width());
    painter->drawText(ReadoutQRect(title), Qt::AlignCenter | Qt::TextSingleLine, text);
    painter->restore();
    return GetTitleHeight();
}

void CReadoutWnd::DrawValue(CDC* pDC, const CRect& client, int nTitleHeight)
{
    CRect value = client;
    value.top = client.top + nTitleHeight + 2;
    QPainter* painter = pDC->GetPainter();
    painter->save();
    if (GetFont() != nullptr)
        painter->setFont(*GetFont());
    painter->setPen(AfxColorToQt(m_crText));
    painter->drawText(ReadoutQRect(value), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                      AfxToQt(GetCompText()));
    painter->restore();
}
