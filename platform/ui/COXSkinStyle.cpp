#include "platform/ui/COXSkinStyle.h"

#include "platform/ui/COXSkin.h"

#include <QDockWidget>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>

namespace {

bool OnToolBar(const QWidget* widget)
{
    return widget != nullptr && qobject_cast<const QToolBar*>(widget->parentWidget()) != nullptr;
}

// The close and float buttons in a docking bar's caption.
bool OnDockCaption(const QWidget* widget)
{
    return widget != nullptr && qobject_cast<const QDockWidget*>(widget->parentWidget()) != nullptr;
}

UINT ToolButtonState(QStyle::State state)
{
    UINT nState = 0;
    if (!(state & QStyle::State_Enabled))
        return OXItemDisabled;
    if (state & QStyle::State_MouseOver)
        nState |= OXItemHot;
    if (state & QStyle::State_On)
        nState |= OXItemChecked;
    if (state & QStyle::State_Sunken)
        nState |= OXItemPressed;
    return nState;
}

// A tool bar runs across the frame when it is wider than high.
BOOL IsHorizontalBar(const QStyleOption* option, const QWidget* widget)
{
    if (const auto* bar = qobject_cast<const QToolBar*>(widget))
        return bar->orientation() == Qt::Horizontal ? TRUE : FALSE;
    return option->rect.width() >= option->rect.height() ? TRUE : FALSE;
}

} // namespace

COXSkinStyle::COXSkinStyle(COXSkinXP* pSkin)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    , m_pSkin(pSkin)
{
}

void COXSkinStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const CRect rect = AfxRectFromQt(option->rect);
    switch (element) {
    case PE_PanelToolBar:
        m_pSkin->GetToolbarSkin()->DrawBackground(*painter, rect, IsHorizontalBar(option, widget), FALSE);
        return;
    case PE_IndicatorToolBarHandle:
        m_pSkin->GetToolbarSkin()->DrawGripper(*painter, rect, (option->state & State_Horizontal) ? TRUE : FALSE);
        return;
    case PE_IndicatorToolBarSeparator:
        m_pSkin->GetToolbarSkin()->DrawSeparator(*painter, rect);
        return;
    case PE_PanelMenu:
        painter->fillRect(option->rect, AfxColorToQt(m_pSkin->GetMenuBackgroundColor()));
        return;
    case PE_FrameMenu:
        m_pSkin->GetMenuSkin()->DrawBorder(*painter, rect);
        return;
    case PE_PanelButtonTool:
        if (OnDockCaption(widget)) {
            m_pSkin->GetDockbarSkin()->DrawCaptionButton(*painter, rect, ToolButtonState(option->state));
            return;
        }
        break;
    case PE_PanelStatusBar:
        m_pSkin->GetStatusbarSkin()->DrawBackground(*painter, rect);
        return;
    case PE_FrameStatusBarItem:
        m_pSkin->GetStatusbarSkin()->DrawPaneSeparator(*painter, rect);
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void COXSkinStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const CRect rect = AfxRectFromQt(option->rect);
    switch (element) {
    case CE_ToolBar:
        m_pSkin->GetToolbarSkin()->DrawBackground(*painter, rect, IsHorizontalBar(option, widget), FALSE);
        return;
    case CE_MenuBarEmptyArea:
        m_pSkin->GetToolbarSkin()->DrawBackground(*painter, rect, FALSE, TRUE);
        return;
    case CE_MenuBarItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            DrawMenuBarItem(item, painter, widget);
            return;
        }
        break;
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            DrawMenuItem(item, painter, widget);
            return;
        }
        break;
    case CE_DockWidgetTitle:
        if (const auto* title = qstyleoption_cast<const QStyleOptionDockWidget*>(option)) {
            m_pSkin->GetDockbarSkin()->DrawCaption(*painter, rect, CString(title->title.toUtf8().constData()));
            return;
        }
        break;
    case CE_Splitter:
        m_pSkin->GetDockbarSkin()->DrawSplitter(*painter, rect, (option->state & State_Horizontal) ? TRUE : FALSE);
        return;
    case CE_TabBarTabShape:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            const BOOL bTop = tab->shape == QTabBar::RoundedNorth || tab->shape == QTabBar::TriangularNorth;
            m_pSkin->GetTabSkin()->DrawItem(*painter, rect, (tab->state & State_Selected) ? TRUE : FALSE, bTop);
            return;
        }
        break;
    case CE_SizeGrip:
        m_pSkin->GetStatusbarSkin()->DrawSizeGrip(*painter, rect);
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void COXSkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (control == CC_ToolButton && OnToolBar(widget)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            DrawToolButton(button, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// The skin's fill for the button's state, then Fusion's icon and text.
void COXSkinStyle::DrawToolButton(const QStyleOptionToolButton* option, QPainter* painter,
                                  const QWidget* widget) const
{
    m_pSkin->GetToolbarSkin()->DrawItem(*painter, AfxRectFromQt(option->rect), ToolButtonState(option->state));
    QStyleOptionToolButton label = *option;
    label.rect = subControlRect(CC_ToolButton, option, SC_ToolButton, widget).adjusted(2, 2, -2, -2);
    label.palette.setColor(QPalette::ButtonText, AfxColorToQt((option->state & State_Enabled)
                                                                  ? m_pSkin->GetTextColor()
                                                                  : m_pSkin->GetDisabledTextColor()));
    proxy()->drawControl(CE_ToolButtonLabel, &label, painter, widget);
}

void COXSkinStyle::DrawMenuItem(const QStyleOptionMenuItem* option, QPainter* painter, const QWidget* widget) const
{
    const CRect rect = AfxRectFromQt(option->rect);
    const int nTextStart = rect.left + std::max(option->maxIconWidth, 16) + 8;
    if (option->menuItemType == QStyleOptionMenuItem::Separator) {
        m_pSkin->GetMenuSkin()->DrawSeparator(*painter, rect, nTextStart);
        return;
    }
    const BOOL bDisabled = (option->state & State_Enabled) ? FALSE : TRUE;
    const BOOL bSelected = (option->state & State_Selected) ? TRUE : FALSE;
    m_pSkin->GetMenuSkin()->DrawItemBackground(*painter, rect, nTextStart, bSelected, bDisabled);
    // Fusion draws the check, icon, text and arrow over the skin's
    // background, in the skin's text colours.
    QStyleOptionMenuItem text = *option;
    text.state &= ~State_Selected;
    const QColor color = AfxColorToQt(bDisabled ? m_pSkin->GetDisabledMenuTextColor() : m_pSkin->GetTextColor());
    text.palette.setColor(QPalette::Text, color);
    text.palette.setColor(QPalette::WindowText, color);
    text.palette.setColor(QPalette::ButtonText, color);
    text.palette.setBrush(QPalette::Window, Qt::transparent);
    text.palette.setBrush(QPalette::Base, Qt::transparent);
    QProxyStyle::drawControl(CE_MenuItem, &text, painter, widget);
}

void COXSkinStyle::DrawMenuBarItem(const QStyleOptionMenuItem* option, QPainter* painter,
                                   const QWidget* widget) const
{
    const CRect rect = AfxRectFromQt(option->rect);
    m_pSkin->GetToolbarSkin()->DrawBackground(*painter, rect, FALSE, TRUE);
    const BOOL bActive = (option->state & State_Enabled) && (option->state & (State_Selected | State_Sunken));
    if (bActive)
        m_pSkin->GetToolbarSkin()->DrawItem(*painter, rect,
                                            (option->state & State_Sunken) ? (OXItemHot | OXItemPressed) : OXItemHot);
    const uint alignment = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
    painter->save();
    painter->setPen(AfxColorToQt((option->state & State_Enabled) ? m_pSkin->GetTextColor()
                                                                  : m_pSkin->GetDisabledTextColor()));
    painter->drawText(option->rect, static_cast<int>(alignment), option->text);
    painter->restore();
    (void)widget;
}
