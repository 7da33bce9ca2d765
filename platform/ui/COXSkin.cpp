#include "platform/ui/COXSkin.h"

#include "platform/ui/COXSkinStyle.h"

#include <QApplication>
#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Colours and rectangles

COLORREF AfxGetSysColor(int nIndex)
{
    const QPalette palette = QApplication::palette();
    switch (nIndex) {
    case COLOR_ACTIVECAPTION:
    case COLOR_HIGHLIGHT:
        return AfxColorFromQt(palette.color(QPalette::Active, QPalette::Highlight));
    case COLOR_WINDOW:
        return AfxColorFromQt(palette.color(QPalette::Active, QPalette::Base));
    case COLOR_WINDOWTEXT:
        return AfxColorFromQt(palette.color(QPalette::Active, QPalette::Text));
    case COLOR_HIGHLIGHTTEXT:
        return AfxColorFromQt(palette.color(QPalette::Active, QPalette::HighlightedText));
    case COLOR_BTNFACE:
        return AfxColorFromQt(palette.color(QPalette::Active, QPalette::Button));
    case COLOR_BTNSHADOW:
        return AfxColorFromQt(palette.color(QPalette::Active, QPalette::Mid));
    case COLOR_BTNTEXT:
        return AfxColorFromQt(palette.color(QPalette::Active, QPalette::ButtonText));
    case COLOR_BTNHIGHLIGHT:
        return AfxColorFromQt(palette.color(QPalette::Active, QPalette::Light));
    default:
        return RGB(0, 0, 0);
    }
}

QColor AfxColorToQt(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF AfxColorFromQt(const QColor& color)
{
    return RGB(static_cast<BYTE>(color.red()), static_cast<BYTE>(color.green()), static_cast<BYTE>(color.blue()));
}

CRect AfxRectFromQt(const QRect& rect)
{
    return CRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}

QRect AfxRectToQt(const CRect& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void SkinFillRect(QPainter& painter, const CRect& rect, COLORREF color)
{
    if (rect.Width() > 0 && rect.Height() > 0)
        painter.fillRect(AfxRectToQt(rect), AfxColorToQt(color));
}

void SkinFrameRect(QPainter& painter, const CRect& rect, COLORREF color)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    painter.save();
    painter.setPen(QPen(AfxColorToQt(color), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
    painter.restore();
}

namespace {

// A line from (x1, y1) up to, not including, (x2, y2), as Windows draws it.
void Line(QPainter& painter, COLORREF color, int x1, int y1, int x2, int y2)
{
    painter.save();
    painter.setPen(QPen(AfxColorToQt(color), 1));
    const int dx = x2 > x1 ? -1 : x2 < x1 ? 1 : 0;
    const int dy = y2 > y1 ? -1 : y2 < y1 ? 1 : 0;
    if (x1 != x2 || y1 != y2)
        painter.drawLine(x1, y1, x2 + dx, y2 + dy);
    painter.restore();
}

} // namespace

// ---------------------------------------------------------------------------
// XP window skins

void COXToolbarSkinXP::DrawBackground(QPainter& painter, const CRect& rect, BOOL bVertical, BOOL /*bMenuBar*/)
{
    m_pSkin->FillGradient(painter, rect, m_pSkin->GetBarBackgroundColor(), m_pSkin->GetSecondBarBackgroundColor(),
                          bVertical);
}

void COXToolbarSkinXP::DrawGripper(QPainter& painter, const CRect& rect, BOOL bHorizontal)
{
    // A dotted line along the bar's short side.
    const COLORREF color = m_pSkin->GetGripperColor();
    if (bHorizontal) {
        const int x = rect.left + 3;
        for (int y = rect.top + 3; y + 1 < rect.bottom - 2; y += 3)
            SkinFillRect(painter, CRect(x, y, x + 2, y + 2), color);
        return;
    }
    const int y = rect.top + 3;
    for (int x = rect.left + 3; x + 1 < rect.right - 2; x += 3)
        SkinFillRect(painter, CRect(x, y, x + 2, y + 2), color);
}

void COXToolbarSkinXP::DrawSeparator(QPainter& painter, const CRect& rect)
{
    const COLORREF color = m_pSkin->GetSeparatorColor();
    if (rect.Height() > rect.Width()) {
        const int x = rect.left + rect.Width() / 2;
        Line(painter, color, x, rect.top + 4, x, rect.bottom - 4);
        return;
    }
    const int y = rect.top + rect.Height() / 2;
    Line(painter, color, rect.left + 4, y, rect.right - 4, y);
}

void COXToolbarSkinXP::DrawItem(QPainter& painter, const CRect& rect, UINT nState)
{
    COLORREF crStart = 0;
    COLORREF crEnd = 0;
    if (!m_pSkin->GetButtonFill(nState, crStart, crEnd))
        return;
    CRect fill = rect;
    fill.DeflateRect(1, 1);
    m_pSkin->FillGradient(painter, fill, crStart, crEnd, TRUE);
    SkinFrameRect(painter, fill, m_pSkin->GetHotItemBorderColor());
}

void COXToolbarSkinXP::DrawControlBand(QPainter& painter, const CRect& rect, const CRect& /*band*/)
{
    SkinFillRect(painter, rect, m_pSkin->GetBarBackgroundColor());
}

void COXToolbarSkinXP::DrawComboBox(QPainter& painter, const CRect& rect, const CRect& edit, const CRect& button,
                                    const CRect& band, UINT nState)
{
    DrawControlBand(painter, rect, band);
    const COLORREF window = AfxGetSysColor(COLOR_WINDOW);
    SkinFillRect(painter, edit, window);
    SkinFillRect(painter, button, window);
    const BOOL bDisabled = (nState & OXItemDisabled) != 0;
    const BOOL bDropped = !bDisabled && (nState & OXItemDropped) != 0;
    if (bDropped || (!bDisabled && (nState & OXItemHot))) {
        COLORREF crStart = 0;
        COLORREF crEnd = 0;
        if (m_pSkin->GetButtonFill(bDropped ? (OXItemHot | OXItemPressed) : OXItemHot, crStart, crEnd))
            m_pSkin->FillGradient(painter, button, crStart, crEnd, TRUE);
        SkinFrameRect(painter, edit, m_pSkin->GetHotItemBorderColor());
        SkinFrameRect(painter, button, m_pSkin->GetHotItemBorderColor());
    }
    // The drop arrow: rows of 5, 3 and 1 pixels around the button's centre.
    const COLORREF arrow = bDisabled  ? m_pSkin->GetDisabledTextColor()
                           : bDropped ? AfxGetSysColor(COLOR_HIGHLIGHTTEXT)
                                      : AfxGetSysColor(COLOR_BTNTEXT);
    const int x = button.left + button.Width() / 2;
    const int y = button.top + button.Height() / 2 - 1;
    for (int row = 0; row < 3; ++row)
        SkinFillRect(painter, CRect(x - 2 + row, y + row, x + 3 - row, y + row + 1), arrow);
}

void COXToolbarSkinXP::DrawWndFrame(QPainter& painter, const CRect& rect, const CRect& band, BOOL bHot)
{
    DrawControlBand(painter, rect, band);
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    SkinFillRect(painter, inner, AfxGetSysColor(COLOR_WINDOW));
    if (bHot)
        SkinFrameRect(painter, inner, m_pSkin->GetHotItemBorderColor());
}

void COXMenuSkinXP::DrawItemBackground(QPainter& painter, const CRect& item, int nTextStart, BOOL bSelected,
                                       BOOL bDisabled)
{
    if (bSelected && !bDisabled) {
        SkinFillRect(painter, item, m_pSkin->GetHotItemColor());
        SkinFrameRect(painter, item, m_pSkin->GetHotItemBorderColor());
        return;
    }
    SkinFillRect(painter, item, m_pSkin->GetMenuBackgroundColor());
    SkinFillRect(painter, CRect(item.left, item.top, nTextStart, item.bottom), m_pSkin->GetBarBackgroundColor());
}

void COXMenuSkinXP::DrawSeparator(QPainter& painter, const CRect& item, int nTextStart)
{
    DrawItemBackground(painter, item, nTextStart, FALSE, FALSE);
    const int y = item.top + item.Height() / 2;
    Line(painter, m_pSkin->GetSeparatorColor(), nTextStart, y, item.right, y);
}

void COXMenuSkinXP::DrawBorder(QPainter& painter, const CRect& rect)
{
    SkinFrameRect(painter, rect, m_pSkin->GetMenuBorderColor());
}

void COXDockbarSkinXP::DrawCaption(QPainter& painter, const CRect& rect, const CString& title)
{
    SkinFillRect(painter, rect, m_pSkin->GetBarBackgroundColor());
    painter.save();
    painter.setPen(AfxColorToQt(m_pSkin->GetTextColor()));
    CRect text = rect;
    text.left += 4;
    painter.drawText(AfxRectToQt(text), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromUtf8(title.GetString()));
    painter.restore();
}

void COXDockbarSkinXP::DrawSplitter(QPainter& painter, const CRect& rect, BOOL /*bVertical*/)
{
    SkinFillRect(painter, rect, m_pSkin->GetBarBackgroundColor());
}

void COXDockbarSkinXP::DrawCaptionButton(QPainter& painter, const CRect& rect, UINT nState)
{
    if (!(nState & OXItemHot) || (nState & OXItemDisabled)) {
        SkinFillRect(painter, rect, m_pSkin->GetBarBackgroundColor());
        return;
    }
    SkinFillRect(painter, rect,
             (nState & OXItemPressed) ? m_pSkin->GetHotSelectedItemColor() : m_pSkin->GetHotItemColor());
    SkinFrameRect(painter, rect, m_pSkin->GetHotItemBorderColor());
}

void COXTabSkinXP::DrawItem(QPainter& painter, const CRect& rect, BOOL bSelected, BOOL /*bTopTabs*/)
{
    SkinFillRect(painter, rect, bSelected ? AfxGetSysColor(COLOR_WINDOW) : m_pSkin->GetBarBackgroundColor());
    SkinFrameRect(painter, rect, m_pSkin->GetViewBorderColor());
}

void COXStatusbarSkinXP::DrawBackground(QPainter& painter, const CRect& rect)
{
    SkinFillRect(painter, rect, m_pSkin->GetBarBackgroundColor());
}

void COXStatusbarSkinXP::DrawPaneSeparator(QPainter& painter, const CRect& pane)
{
    Line(painter, m_pSkin->GetSeparatorColor(), pane.right, pane.top + 2, pane.right, pane.bottom - 2);
}

void COXStatusbarSkinXP::DrawSizeGrip(QPainter& painter, const CRect& rect)
{
    const COLORREF color = m_pSkin->GetGripperColor();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (i + j > 1)
                SkinFillRect(painter, CRect(rect.left + 4 + 4 * i, rect.top + 4 + 4 * j, rect.left + 6 + 4 * i,
                                        rect.top + 6 + 4 * j),
                         color);
}

void COXStatusbarSkinXP::DrawPaneText(QPainter& painter, const CRect& pane, const CString& text, BOOL bEnabled)
{
    if (!bEnabled)
        return;
    painter.save();
    painter.setPen(AfxColorToQt(m_pSkin->GetTextColor()));
    painter.drawText(AfxRectToQt(pane), Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(text.GetString()));
    painter.restore();
}

void COXMiniFrameSkinXP::DrawBorder(QPainter& painter, const CRect& rect)
{
    CRect frame = rect;
    for (int i = 0; i < kBorder; ++i) {
        SkinFrameRect(painter, frame, m_pSkin->GetMiniFrameBorderColor());
        frame.DeflateRect(1, 1);
    }
}

void COXShortcutBarSkinXP::FillBackground(QPainter& painter, const CRect& rect)
{
    SkinFillRect(painter, rect, m_pSkin->GetBackgroundColor());
}

void COXFrameSkinXP::DrawCheckBox(QPainter& painter, const CRect& rect, int nCheck, UINT nState)
{
    const BOOL bDisabled = (nState & OXItemDisabled) != 0;
    const BOOL bHot = !bDisabled && (nState & OXItemHot) != 0;
    SkinFillRect(painter, rect, bHot ? m_pSkin->GetHotItemColor() : AfxGetSysColor(COLOR_WINDOW));
    SkinFrameRect(painter, rect, bHot ? m_pSkin->GetHotItemBorderColor() : GetBorderColor());
    const COLORREF mark = bDisabled ? m_pSkin->GetDisabledTextColor() : m_pSkin->GetTextColor();
    CRect inner = rect;
    inner.DeflateRect(3, 3);
    if (nCheck == 2) {
        SkinFillRect(painter, inner, mark);
        return;
    }
    if (nCheck != 1 || inner.Width() < 3 || inner.Height() < 3)
        return;
    // A tick: down from the left middle to the lower third, then up to
    // the top right.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(AfxColorToQt(mark), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QPoint points[] = {QPoint(inner.left, inner.top + inner.Height() / 2),
                             QPoint(inner.left + inner.Width() / 3, inner.bottom - 2),
                             QPoint(inner.right - 1, inner.top)};
    painter.drawPolyline(points, 3);
    painter.restore();
}

COLORREF COXFrameSkinXP::GetBackgroundColor() const
{
    return m_pSkin->GetBarBackgroundColor();
}

COLORREF COXFrameSkinXP::GetBorderColor() const
{
    return m_pSkin->GetViewBorderColor();
}

// ---------------------------------------------------------------------------
// COXSkinXP

COXSkinXP::COXSkinXP(LPCTSTR lpszName, int nType)
    : COXSkin(lpszName, nType)
    , m_pToolbarSkin(std::make_unique<COXToolbarSkinXP>(this))
    , m_pMenuSkin(std::make_unique<COXMenuSkinXP>(this))
    , m_pDockbarSkin(std::make_unique<COXDockbarSkinXP>(this))
    , m_pTabSkin(std::make_unique<COXTabSkinXP>(this))
    , m_pStatusbarSkin(std::make_unique<COXStatusbarSkinXP>(this))
    , m_pFrameSkin(std::make_unique<COXFrameSkinXP>(this))
    , m_pMiniFrameSkin(std::make_unique<COXMiniFrameSkinXP>(this))
    , m_pShortcutBarSkin(std::make_unique<COXShortcutBarSkinXP>(this))
{
}

COXSkinXP::~COXSkinXP() = default;

QStyle* COXSkinXP::CreateStyle()
{
    return new COXSkinStyle(this);
}

COLORREF COXSkinXP::Blend3Colors(COLORREF c1, COLORREF c2, COLORREF c3, double w1, double w2, double w3)
{
    const auto channel = [&](BYTE (*get)(COLORREF)) {
        const double value = get(c1) * w1 + get(c2) * w2 + get(c3) * w3;
        return static_cast<BYTE>(std::clamp(static_cast<int>(std::lround(value)), 0, 255));
    };
    return RGB(channel(GetRValue), channel(GetGValue), channel(GetBValue));
}

COLORREF COXSkinXP::ModifyColor(COLORREF color, int nRed, int nGreen, int nBlue)
{
    const auto channel = [](int value, int delta) { return static_cast<BYTE>(std::clamp(value + delta, 0, 255)); };
    return RGB(channel(GetRValue(color), nRed), channel(GetGValue(color), nGreen), channel(GetBValue(color), nBlue));
}

namespace {

COLORREF Blend(COLORREF c1, double w1, COLORREF c2, double w2)
{
    return COXSkinXP::Blend3Colors(c1, c2, 0, w1, w2, 0.0);
}

} // namespace

COLORREF COXSkinXP::GetHotItemColor()
{
    return Blend(AfxGetSysColor(COLOR_HIGHLIGHT), 0.3, AfxGetSysColor(COLOR_WINDOW), 0.7);
}

COLORREF COXSkinXP::GetCheckedItemColor()
{
    return Blend(AfxGetSysColor(COLOR_HIGHLIGHT), 0.2, AfxGetSysColor(COLOR_WINDOW), 0.8);
}

COLORREF COXSkinXP::GetHotSelectedItemColor()
{
    return Blend(AfxGetSysColor(COLOR_HIGHLIGHT), 0.45, AfxGetSysColor(COLOR_WINDOW), 0.55);
}

COLORREF COXSkinXP::GetHotItemBorderColor()
{
    return AfxGetSysColor(COLOR_HIGHLIGHT);
}

COLORREF COXSkinXP::GetMenuBackgroundColor()
{
    return Blend(AfxGetSysColor(COLOR_WINDOW), 0.86, AfxGetSysColor(COLOR_BTNFACE), 0.14);
}

COLORREF COXSkinXP::GetMenuBorderColor()
{
    return AfxGetSysColor(COLOR_BTNSHADOW);
}

COLORREF COXSkinXP::GetBackgroundColor()
{
    return Blend(AfxGetSysColor(COLOR_BTNFACE), 0.8, AfxGetSysColor(COLOR_WINDOW), 0.2);
}

COLORREF COXSkinXP::GetBarBackgroundColor()
{
    return Blend(AfxGetSysColor(COLOR_BTNFACE), 0.8, AfxGetSysColor(COLOR_WINDOW), 0.2);
}

COLORREF COXSkinXP::GetTextColor()
{
    return AfxGetSysColor(COLOR_BTNTEXT);
}

COLORREF COXSkinXP::GetSeparatorColor()
{
    return Blend(AfxGetSysColor(COLOR_BTNSHADOW), 0.7, AfxGetSysColor(COLOR_WINDOW), 0.3);
}

COLORREF COXSkinXP::GetViewBorderColor()
{
    return AfxGetSysColor(COLOR_BTNSHADOW);
}

COLORREF COXSkinXP::GetGripperColor()
{
    return Blend(AfxGetSysColor(COLOR_BTNSHADOW), 0.75, AfxGetSysColor(COLOR_WINDOW), 0.25);
}

COLORREF COXSkinXP::GetMiniFrameCaptionColor()
{
    return AfxGetSysColor(COLOR_BTNSHADOW);
}

COLORREF COXSkinXP::GetMiniFrameCaptionTextColor()
{
    return AfxGetSysColor(COLOR_HIGHLIGHTTEXT);
}

COLORREF COXSkinXP::GetMiniFrameBorderColor()
{
    return AfxGetSysColor(COLOR_BTNSHADOW);
}

COLORREF COXSkinXP::GetSecondBarBackgroundColor()
{
    return GetBarBackgroundColor();
}

COLORREF COXSkinXP::GetDisabledTextColor()
{
    return AfxGetSysColor(COLOR_BTNSHADOW);
}

COLORREF COXSkinXP::GetDisabledMenuTextColor()
{
    return AfxGetSysColor(COLOR_BTNSHADOW);
}

COLORREF COXSkinXP::GetSplitterColor()
{
    return GetSeparatorColor();
}

BOOL COXSkinXP::GetButtonFill(UINT nState, COLORREF& crStart, COLORREF& crEnd)
{
    if (nState & OXItemDropped)
        return FALSE;
    const BOOL bHot = (nState & OXItemHot) != 0;
    if (bHot && (nState & (OXItemPressed | OXItemChecked)))
        crStart = crEnd = GetHotSelectedItemColor();
    else if (nState & OXItemChecked)
        crStart = crEnd = GetCheckedItemColor();
    else if (bHot)
        crStart = crEnd = GetHotItemColor();
    else
        return FALSE;
    return TRUE;
}

void COXSkinXP::FillGradient(QPainter& painter, const CRect& rect, COLORREF crStart, COLORREF /*crEnd*/,
                             BOOL /*bVertical*/)
{
    SkinFillRect(painter, rect, crStart);
}

// ---------------------------------------------------------------------------
// Office 2003 and Classic

COXSkin2003::COXSkin2003() : COXSkinXP("Office 2003", OXSkinOffice2003) {}

COLORREF COXSkin2003::GetBarBackgroundColor()
{
    return Blend(AfxGetSysColor(COLOR_HIGHLIGHT), 0.15, AfxGetSysColor(COLOR_WINDOW), 0.85);
}

COLORREF COXSkin2003::GetHotItemColor()
{
    return RGB(255, 244, 204);
}

COLORREF COXSkin2003::GetCheckedItemColor()
{
    return RGB(255, 213, 140);
}

COLORREF COXSkin2003::GetHotSelectedItemColor()
{
    return RGB(254, 145, 78);
}

COXSkinClassic::COXSkinClassic() : COXSkinXP("Classic", OXSkinClassic) {}

COLORREF COXSkinClassic::GetHotItemColor()
{
    return Blend(AfxGetSysColor(COLOR_BTNFACE), 0.6, AfxGetSysColor(COLOR_WINDOW), 0.4);
}

COLORREF COXSkinClassic::GetCheckedItemColor()
{
    return Blend(AfxGetSysColor(COLOR_BTNFACE), 0.4, AfxGetSysColor(COLOR_WINDOW), 0.6);
}

COLORREF COXSkinClassic::GetHotSelectedItemColor()
{
    return Blend(AfxGetSysColor(COLOR_BTNFACE), 0.85, AfxGetSysColor(COLOR_BTNSHADOW), 0.15);
}

COLORREF COXSkinClassic::GetHotItemBorderColor()
{
    return AfxGetSysColor(COLOR_BTNSHADOW);
}

COLORREF COXSkinClassic::GetMenuBackgroundColor()
{
    return AfxGetSysColor(COLOR_BTNFACE);
}

COLORREF COXSkinClassic::GetBarBackgroundColor()
{
    return AfxGetSysColor(COLOR_BTNFACE);
}
