#include "shell/COXSkinMarlo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QImage>
#include <QRect>

#include <algorithm>

namespace {

// The button fills with visual styles: start colour at the top, end colour
// at the bottom.
constexpr COLORREF kHotFillStart = 0xCCF4FF;
constexpr COLORREF kHotFillEnd = 0x91D0FF;
constexpr COLORREF kCheckedFillStart = 0x8CD5FF;
constexpr COLORREF kCheckedFillEnd = 0x55ADFF;
constexpr COLORREF kPressedFillStart = 0x4E91FE;
constexpr COLORREF kPressedFillEnd = 0x8ED3FF;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

COLORREF Blend(COLORREF c1, double w1, COLORREF c2, double w2)
{
    return COXSkinXP::Blend3Colors(c1, c2, 0, w1, w2, 0.0);
}


// A line from (x1, y1) up to, not including, (x2, y2); horizontal or
// vertical only.
void Line(QPainter& painter, COLORREF color, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    if (y1 == y2)
        SkinFillRect(painter, CRect(std::min(x1, x2 + 1), y1, std::max(x1 + 1, x2), y1 + 1), color);
    else
        SkinFillRect(painter, CRect(x1, std::min(y1, y2 + 1), x1 + 1, std::max(y1 + 1, y2)), color);
}

// ---------------------------------------------------------------------------
// Window skins

class COXToolbarSkinMarlo : public COXToolbarSkinXP {
public:
    explicit COXToolbarSkinMarlo(COXSkinMarlo* pSkin) : COXToolbarSkinXP(pSkin), m_pMarlo(pSkin) {}

    void DrawBackground(QPainter& painter, const CRect& rect, BOOL bVertical, BOOL bMenuBar) override
    {
        if (!bMenuBar) {
            m_pMarlo->FillGradient(painter, rect, m_pMarlo->GetBarBackgroundColor(),
                                   m_pMarlo->GetSecondBarBackgroundColor(), bVertical);
            return;
        }
        // Menu bars: the left half a gradient between the two bar
        // backgrounds, the right half solid.
        const int nMiddle = rect.left + rect.Width() / 2;
        m_pMarlo->FillGradient(painter, CRect(rect.left, rect.top, nMiddle, rect.bottom),
                               m_pMarlo->GetBarBackgroundColor(), m_pMarlo->GetSecondBarBackgroundColor(), FALSE);
        SkinFillRect(painter, CRect(nMiddle, rect.top, rect.right, rect.bottom), m_pMarlo->GetSecondBarBackgroundColor());
    }

    void DrawGripper(QPainter& painter, const CRect& rect, BOOL bHorizontal) override
    {
        CRect grip = rect;
        if (bHorizontal) {
            grip.DeflateRect(2, 6, 2, 5);
            grip.OffsetRect(1, 0);
            m_pMarlo->DrawGripLines(painter, CRect(grip.left, grip.top, grip.left + 2, grip.bottom), TRUE);
            return;
        }
        grip.DeflateRect(3, 4, 7, 4);
        grip.OffsetRect(0, 1);
        grip.right += 2;
        m_pMarlo->DrawGripLines(painter, CRect(grip.left, grip.top, grip.right, grip.top + 2), FALSE);
    }

    void DrawSeparator(QPainter& painter, const CRect& rect) override
    {
        const COLORREF color = m_pMarlo->GetSeparatorColor();
        if (rect.Height() > rect.Width()) {
            const int x = rect.left + rect.Width() / 2;
            Line(painter, color, x, rect.top + 4, x, rect.bottom - 4);
            Line(painter, kWhite, x + 1, rect.top + 5, x + 1, rect.bottom - 3);
            return;
        }
        const int y = rect.top + rect.Height() / 2;
        Line(painter, color, rect.left + 4, y, rect.right - 4, y);
        Line(painter, kWhite, rect.left + 5, y + 1, rect.right - 3, y + 1);
    }

protected:
    // Behind combo boxes and edit controls: the pair-B gradient, dark at
    // the bar's top to light at its bottom, so that it runs on from the
    // bar's own fill.
    void DrawControlBand(QPainter& painter, const CRect& rect, const CRect& band) override
    {
        COLORREF crLight = 0;
        COLORREF crDark = 0;
        m_pMarlo->GetGradientPair(COXSkinMarlo::kPairB, crLight, crDark);
        painter.save();
        painter.setClipRect(AfxRectToQt(rect), Qt::IntersectClip);
        m_pMarlo->FillGradient(painter, band, crDark, crLight, TRUE);
        painter.restore();
    }

private:
    COXSkinMarlo* m_pMarlo;
};

class COXMenuSkinMarlo : public COXMenuSkinXP {
public:
    explicit COXMenuSkinMarlo(COXSkinMarlo* pSkin) : COXMenuSkinXP(pSkin), m_pMarlo(pSkin) {}

    void DrawItemBackground(QPainter& painter, const CRect& item, int nTextStart, BOOL bSelected,
                            BOOL bDisabled) override
    {
        if (bSelected && !bDisabled) {
            SkinFillRect(painter, item, m_pMarlo->GetHotItemColor());
            SkinFrameRect(painter, item, m_pMarlo->GetHotItemBorderColor());
            return;
        }
        SkinFillRect(painter, item, m_pMarlo->GetMenuBackgroundColor());
        DrawImageColumn(painter, item, nTextStart);
    }

    void DrawSeparator(QPainter& painter, const CRect& item, int nTextStart) override
    {
        SkinFillRect(painter, item, m_pMarlo->GetMenuBackgroundColor());
        DrawImageColumn(painter, item, nTextStart);
        const int y = item.top + item.Height() / 2;
        Line(painter, m_pMarlo->GetSeparatorColor(), nTextStart, y, item.right, y);
    }

private:
    void DrawImageColumn(QPainter& painter, const CRect& item, int nTextStart)
    {
        COLORREF crLight = 0;
        COLORREF crDark = 0;
        m_pMarlo->GetGradientPair(COXSkinMarlo::kPairA, crLight, crDark);
        m_pMarlo->FillGradient(painter, CRect(item.left - 2, item.top, nTextStart, item.bottom), crLight, crDark,
                               FALSE);
    }

    COXSkinMarlo* m_pMarlo;
};

class COXDockbarSkinMarlo : public COXDockbarSkinXP {
public:
    explicit COXDockbarSkinMarlo(COXSkinMarlo* pSkin) : COXDockbarSkinXP(pSkin), m_pMarlo(pSkin) {}

    static constexpr int kTitleLeft = 13;
    static constexpr int kTitleTop = 2;

    // The caption strip in the bar background, grip marks along its left
    // edge, and the title after them.
    void DrawCaption(QPainter& painter, const CRect& rect, const CString& title) override
    {
        SkinFillRect(painter, rect, m_pMarlo->GetBarBackgroundColor());
        m_pMarlo->DrawGripLines(painter, CRect(rect.left + 4, rect.top + 3, rect.left + 6, rect.bottom - 3), TRUE);
        CRect text(rect.left + kTitleLeft, rect.top + kTitleTop, rect.right - 1, rect.bottom);
        painter.save();
        painter.setPen(AfxColorToQt(m_pMarlo->GetTextColor()));
        const QString shown = painter.fontMetrics().elidedText(QString::fromUtf8(title.GetString()), Qt::ElideRight,
                                                               std::max(0, text.Width()));
        painter.drawText(AfxRectToQt(text), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        painter.restore();
    }

    void DrawSplitter(QPainter& painter, const CRect& rect, BOOL bVertical) override
    {
        SkinFillRect(painter, rect, m_pMarlo->GetBarBackgroundColor());
        const COLORREF color = m_pMarlo->GetSplitterColor();
        if (bVertical) {
            const int x = rect.left + rect.Width() / 2;
            const int nLength = std::min(rect.Height(), COXSkinMarlo::kMaxSplitterLength);
            Line(painter, color, x, rect.top, x, rect.top + nLength);
            return;
        }
        const int y = rect.top + rect.Height() / 2;
        const int nLength = std::min(rect.Width(), COXSkinMarlo::kMaxSplitterLength);
        Line(painter, color, rect.left, y, rect.left + nLength, y);
    }

private:
    COXSkinMarlo* m_pMarlo;
};

class COXTabSkinMarlo : public COXTabSkinXP {
public:
    explicit COXTabSkinMarlo(COXSkinMarlo* pSkin) : COXTabSkinXP(pSkin), m_pMarlo(pSkin) {}

    // The dark end of the gradient lies towards the display area.
    void DrawItem(QPainter& painter, const CRect& rect, BOOL bSelected, BOOL bTopTabs) override
    {
        COLORREF crLight = 0;
        COLORREF crDark = 0;
        m_pMarlo->GetGradientPair(bSelected ? COXSkinMarlo::kPairC : COXSkinMarlo::kPairB, crLight, crDark);
        if (bTopTabs)
            m_pMarlo->FillGradient(painter, rect, crLight, crDark, TRUE);
        else
            m_pMarlo->FillGradient(painter, rect, crDark, crLight, TRUE);
        if (bSelected) {
            Line(painter, kWhite, rect.left, rect.bottom - 1, rect.left, rect.top);
            Line(painter, kWhite, rect.left, rect.top, rect.right - 1, rect.top);
            Line(painter, kBlack, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
            return;
        }
        Line(painter, m_pMarlo->GetViewBorderColor(), rect.right - 1, rect.top + 3, rect.right - 1, rect.bottom - 3);
    }

private:
    COXSkinMarlo* m_pMarlo;
};

class COXStatusbarSkinMarlo : public COXStatusbarSkinXP {
public:
    explicit COXStatusbarSkinMarlo(COXSkinMarlo* pSkin) : COXStatusbarSkinXP(pSkin), m_pMarlo(pSkin) {}

    static constexpr int kTopBand = 3;
    static constexpr int kBottomBand = 5;

    void DrawBackground(QPainter& painter, const CRect& rect) override
    {
        const COLORREF face = AfxGetSysColor(COLOR_BTNFACE);
        const int nTop = std::min(rect.top + kTopBand, rect.bottom);
        const int nBottom = std::max(rect.bottom - kBottomBand, nTop);
        m_pMarlo->FillGradient(painter, CRect(rect.left, rect.top, rect.right, nTop), face, face, TRUE);
        SkinFillRect(painter, CRect(rect.left, nTop, rect.right, nBottom), face);
        m_pMarlo->FillGradient(painter, CRect(rect.left, nBottom, rect.right, rect.bottom), face, face, TRUE);
    }

    // An etched line at the pane's right edge.
    void DrawPaneSeparator(QPainter& painter, const CRect& pane) override
    {
        Line(painter, m_pMarlo->GetSeparatorColor(), pane.right, pane.top + 2, pane.right, pane.bottom - 2);
        Line(painter, kWhite, pane.right + 1, pane.top + 3, pane.right + 1, pane.bottom - 1);
    }

    // Six dots, each a window-coloured dot with a gripper-coloured one up
    // and to the left.
    void DrawSizeGrip(QPainter& painter, const CRect& rect) override
    {
        DrawBackground(painter, rect);
        const COLORREF window = AfxGetSysColor(COLOR_WINDOW);
        const COLORREF gripper = m_pMarlo->GetGripperColor();
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                if (i + j <= 1)
                    continue;
                const int x = rect.left + 7 + 4 * i;
                const int y = rect.top + 7 + 4 * j;
                SkinFillRect(painter, CRect(x, y, x + 2, y + 2), window);
                SkinFillRect(painter, CRect(x - 1, y - 1, x + 1, y + 1), gripper);
            }
        }
    }

private:
    COXSkinMarlo* m_pMarlo;
};

// The background runs from the light end of pair E at the top-left corner
// to its dark end at the other three.
class COXShortcutBarSkinMarlo : public COXShortcutBarSkinXP {
public:
    explicit COXShortcutBarSkinMarlo(COXSkinMarlo* pSkin) : COXShortcutBarSkinXP(pSkin), m_pMarlo(pSkin) {}

    void FillBackground(QPainter& painter, const CRect& rect) override
    {
        COLORREF crLight = 0;
        COLORREF crDark = 0;
        m_pMarlo->GetGradientPair(COXSkinMarlo::kPairE, crLight, crDark);
        COXSkinMarlo::FillGradient4(painter, rect, crLight, crDark, crDark, crDark);
    }

private:
    COXSkinMarlo* m_pMarlo;
};

class COXFrameSkinMarlo : public COXFrameSkinXP {
public:
    explicit COXFrameSkinMarlo(COXSkinMarlo* pSkin) : COXFrameSkinXP(pSkin) {}
    COLORREF GetBackgroundColor() const override { return m_pSkin->GetBarBackgroundColor(); }
    COLORREF GetBorderColor() const override { return m_pSkin->GetViewBorderColor(); }
};

} // namespace

// ---------------------------------------------------------------------------
// COXSkinMarlo

COXSkinMarlo::COXSkinMarlo() : COXSkinXP(kName, OXSkinOfficeXP)
{
    m_pToolbarSkin = std::make_unique<COXToolbarSkinMarlo>(this);
    m_pMenuSkin = std::make_unique<COXMenuSkinMarlo>(this);
    m_pDockbarSkin = std::make_unique<COXDockbarSkinMarlo>(this);
    m_pTabSkin = std::make_unique<COXTabSkinMarlo>(this);
    m_pShortcutBarSkin = std::make_unique<COXShortcutBarSkinMarlo>(this);
    m_pStatusbarSkin = std::make_unique<COXStatusbarSkinMarlo>(this);
    m_pFrameSkin = std::make_unique<COXFrameSkinMarlo>(this);
}

COXSkinMarlo::~COXSkinMarlo() = default;

// The desktop's highlight stands for the visual style's highlight and
// caption colours.
COLORREF COXSkinMarlo::ThemeHighlight()
{
    return AfxGetSysColor(COLOR_HIGHLIGHT);
}

COLORREF COXSkinMarlo::ThemeCaption()
{
    return AfxGetSysColor(COLOR_ACTIVECAPTION);
}

COLORREF COXSkinMarlo::GetHotItemColor()
{
    return 0xC2EEFF;
}

COLORREF COXSkinMarlo::GetCheckedItemColor()
{
    return 0x6FC0FF;
}

COLORREF COXSkinMarlo::GetHotSelectedItemColor()
{
    return 0x3E80FE;
}

COLORREF COXSkinMarlo::GetHotItemBorderColor()
{
    return ModifyColor(ThemeCaption(), 0, -84, -99);
}

COLORREF COXSkinMarlo::GetMenuBackgroundColor()
{
    return 0xF6F6F6;
}

COLORREF COXSkinMarlo::GetMenuBorderColor()
{
    return Blend(ThemeCaption(), 0.55, kBlack, 0.45);
}

COLORREF COXSkinMarlo::GetBarBackgroundColor()
{
    return AfxGetSysColor(COLOR_BTNFACE);
}

COLORREF COXSkinMarlo::GetTextColor()
{
    return AfxGetSysColor(COLOR_BTNTEXT);
}

COLORREF COXSkinMarlo::GetSeparatorColor()
{
    return Blend(AfxGetSysColor(COLOR_WINDOW), 0.2, ThemeHighlight(), 0.8);
}

COLORREF COXSkinMarlo::GetViewBorderColor()
{
    return Blend(ThemeHighlight(), 0.5, kBlack, 0.5);
}

COLORREF COXSkinMarlo::GetGripperColor()
{
    return Blend(ThemeHighlight(), 0.7, kBlack, 0.3);
}

COLORREF COXSkinMarlo::GetMiniFrameCaptionColor()
{
    return ThemeHighlight();
}

COLORREF COXSkinMarlo::GetMiniFrameBorderColor()
{
    return ThemeHighlight();
}

COLORREF COXSkinMarlo::GetSecondBarBackgroundColor()
{
    return GetBarBackgroundColor();
}

COLORREF COXSkinMarlo::GetDisabledTextColor()
{
    return 0x8D8D8D;
}

COLORREF COXSkinMarlo::GetDisabledMenuTextColor()
{
    return 0x8D8D8D;
}

COLORREF COXSkinMarlo::GetSplitterColor()
{
    COLORREF crLight = 0;
    COLORREF crDark = 0;
    GetGradientPair(kPairE, crLight, crDark);
    return crDark;
}

void COXSkinMarlo::GetGradientPair(GradientPair pair, COLORREF& crLight, COLORREF& crDark)
{
    const COLORREF window = AfxGetSysColor(COLOR_WINDOW);
    const COLORREF highlight = ThemeHighlight();
    crLight = Blend(window, 0.95, highlight, 0.05);
    switch (pair) {
    case kPairC:
        crDark = AfxGetSysColor(COLOR_BTNFACE);
        return;
    case kPairE:
        crDark = Blend(window, 0.5, highlight, 0.5);
        return;
    case kPairA:
    case kPairB:
    case kPairD:
        crDark = Blend(window, 0.2, highlight, 0.8);
        return;
    }
}

// Tested in the order a button shows them: a dropped button has no fill,
// a hot one that is pressed or checked the pressed fill.
BOOL COXSkinMarlo::GetButtonFill(UINT nState, COLORREF& crStart, COLORREF& crEnd)
{
    if (nState & OXItemDropped)
        return FALSE;
    const BOOL bHot = (nState & OXItemHot) != 0;
    if (bHot && (nState & (OXItemPressed | OXItemChecked))) {
        crStart = kPressedFillStart;
        crEnd = kPressedFillEnd;
    } else if (nState & OXItemChecked) {
        crStart = kCheckedFillStart;
        crEnd = kCheckedFillEnd;
    } else if (bHot) {
        crStart = kHotFillStart;
        crEnd = kHotFillEnd;
    } else {
        return FALSE;
    }
    return TRUE;
}

void COXSkinMarlo::FillGradient(QPainter& painter, const CRect& rect, COLORREF crStart, COLORREF crEnd,
                                BOOL bVertical)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    const int nLength = bVertical ? rect.Height() : rect.Width();
    if (nLength == 1 || crStart == crEnd) {
        SkinFillRect(painter, rect, crStart);
        return;
    }
    // Pixel centres of the first and the last line carry the two colours.
    const QPointF from(rect.left + 0.5, rect.top + 0.5);
    const QPointF to =
        bVertical ? QPointF(rect.left + 0.5, rect.bottom - 0.5) : QPointF(rect.right - 0.5, rect.top + 0.5);
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0.0, AfxColorToQt(crStart));
    gradient.setColorAt(1.0, AfxColorToQt(crEnd));
    painter.fillRect(AfxRectToQt(rect), gradient);
}

void COXSkinMarlo::FillGradientLines(QPainter& painter, const CRect& rect, COLORREF crStart, COLORREF crEnd,
                                     BOOL bVertical)
{
    const int nLength = bVertical ? rect.Height() : rect.Width();
    const auto channel = [nLength](int start, int end, int i) { return start + (end - start) * i / nLength; };
    for (int i = 0; i < nLength; ++i) {
        const COLORREF color = RGB(static_cast<BYTE>(channel(GetRValue(crStart), GetRValue(crEnd), i)),
                                   static_cast<BYTE>(channel(GetGValue(crStart), GetGValue(crEnd), i)),
                                   static_cast<BYTE>(channel(GetBValue(crStart), GetBValue(crEnd), i)));
        if (bVertical)
            Line(painter, color, rect.left, rect.top + i, rect.right, rect.top + i);
        else
            Line(painter, color, rect.left + i, rect.top, rect.left + i, rect.bottom);
    }
}

void COXSkinMarlo::FillGradient4(QPainter& painter, const CRect& rect, COLORREF crTopLeft, COLORREF crTopRight,
                                 COLORREF crBottomLeft, COLORREF crBottomRight)
{
    const int w = rect.Width();
    const int h = rect.Height();
    if (w <= 0 || h <= 0)
        return;
    // Two triangles split by the diagonal from the top-right to the
    // bottom-left corner; inside each, every pixel mixes its three corners'
    // colours by its barycentric weights.
    const double du = w > 1 ? w - 1 : 1;
    const double dv = h > 1 ? h - 1 : 1;
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double u = x / du;
            const double v = y / dv;
            COLORREF color = 0;
            if (u + v <= 1.0)
                color = Blend3Colors(crTopLeft, crTopRight, crBottomLeft, 1.0 - u - v, u, v);
            else
                color = Blend3Colors(crBottomRight, crTopRight, crBottomLeft, u + v - 1.0, 1.0 - v, 1.0 - u);
            image.setPixelColor(x, y, AfxColorToQt(color));
        }
    }
    painter.drawImage(rect.left, rect.top, image);
}

void COXSkinMarlo::DrawGripLines(QPainter& painter, const CRect& rect, BOOL bHorizontal)
{
    const COLORREF gripper = GetGripperColor();
    const COLORREF window = AfxGetSysColor(COLOR_WINDOW);
    if (bHorizontal) {
        for (int y = rect.top; y <= rect.bottom; y += 4) {
            Line(painter, gripper, rect.left, y, rect.right, y);
            Line(painter, gripper, rect.left, y + 1, rect.right, y + 1);
            Line(painter, window, rect.left + 1, y + 2, rect.right + 1, y + 2);
        }
        return;
    }
    for (int x = rect.left; x <= rect.right; x += 4) {
        Line(painter, gripper, x, rect.top, x, rect.bottom);
        Line(painter, gripper, x + 1, rect.top, x + 1, rect.bottom);
        Line(painter, window, x + 2, rect.top + 1, x + 2, rect.bottom + 1);
    }
}
