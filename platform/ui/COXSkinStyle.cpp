#include "platform/ui/COXSkinStyle.h"

#include "platform/ui/COXSkin.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDockWidget>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolBox>
#include <QTreeView>

namespace {

bool OnToolBar(const QWidget* widget)
{
    return widget != nullptr && qobject_cast<const QToolBar*>(widget->parentWidget()) != nullptr;
}

// A tool bar floating in a small window of its own.
bool IsFloatingBar(const QWidget* widget)
{
    return qobject_cast<const QToolBar*>(widget) != nullptr && widget->isWindow();
}

// The bar's rectangle in the coordinates of a control on it.
CRect BarBand(const QWidget* control)
{
    const QWidget* bar = control->parentWidget();
    return AfxRectFromQt(QRect(control->mapFrom(bar, QPoint(0, 0)), bar->size()));
}

bool InShortcutBar(const QWidget* widget)
{
    for (const QWidget* parent = widget->parentWidget(); parent != nullptr; parent = parent->parentWidget())
        if (qobject_cast<const QToolBox*>(parent) != nullptr)
            return true;
    return false;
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
        if (IsFloatingBar(widget))
            m_pSkin->GetMiniFrameSkin()->DrawBorder(*painter, rect);
        else
            m_pSkin->GetMenuSkin()->DrawBorder(*painter, rect);
        return;
    case PE_PanelLineEdit:
        if (OnToolBar(widget)) {
            const BOOL bHot = (option->state & (State_MouseOver | State_HasFocus)) ? TRUE : FALSE;
            m_pSkin->GetToolbarSkin()->DrawWndFrame(*painter, rect, BarBand(widget), bHot);
            return;
        }
        break;
    case PE_IndicatorItemViewItemCheck:
        if (qobject_cast<const QTreeView*>(widget) != nullptr) {
            const int nCheck = (option->state & State_On) ? 1 : (option->state & State_NoChange) ? 2 : 0;
            const UINT nState = !(option->state & State_Enabled) ? UINT(OXItemDisabled)
                                : (option->state & State_MouseOver) ? UINT(OXItemHot)
                                                                     : 0u;
            m_pSkin->GetFrameSkin()->DrawCheckBox(*painter, rect, nCheck, nState);
            return;
        }
        break;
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
    case CE_ShapedFrame:
        // The shortcut bar's frame is drawn over its background, which runs
        // under the pages it holds.
        if (qobject_cast<const QToolBox*>(widget) != nullptr) {
            m_pSkin->GetShortcutBarSkin()->FillBackground(*painter, AfxRectFromQt(widget->rect()));
            break;
        }
        if (widget != nullptr && InShortcutBar(widget))
            return;
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void COXSkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (control == CC_ComboBox && OnToolBar(widget)) {
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            DrawToolBarComboBox(combo, painter, widget);
            return;
        }
    }
    if (control == CC_ToolButton && OnToolBar(widget)) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            DrawToolButton(button, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// The combo box draws its current text itself, over what the skin draws.
void COXSkinStyle::DrawToolBarComboBox(const QStyleOptionComboBox* option, QPainter* painter,
                                       const QWidget* widget) const
{
    UINT nState = 0;
    if (!(option->state & State_Enabled))
        nState = OXItemDisabled;
    else if (option->state & State_On)
        nState = OXItemDropped;
    else if (option->state & (State_MouseOver | State_HasFocus))
        nState = OXItemHot;
    const CRect edit = AfxRectFromQt(subControlRect(CC_ComboBox, option, SC_ComboBoxEditField, widget));
    const CRect button = AfxRectFromQt(subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget));
    m_pSkin->GetToolbarSkin()->DrawComboBox(*painter, AfxRectFromQt(option->rect), edit, button, BarBand(widget),
                                            nState);
}

// The pages of a shortcut bar and their scroll areas let its background
// show through.
void COXSkinStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area != nullptr && InShortcutBar(area)) {
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
    }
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

// A floating tool bar keeps its buttons clear of its border.
int COXSkinStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_ToolBarFrameWidth && IsFloatingBar(widget))
        return std::max(COXMiniFrameSkinXP::kBorder, QProxyStyle::pixelMetric(metric, option, widget));
    return QProxyStyle::pixelMetric(metric, option, widget);
}

bool COXSkinStyle::DrawLockPaneText(const QWidget* widget, QPainter& painter, const QString& text, bool bEnabled)
{
    const auto* style = dynamic_cast<const COXSkinStyle*>(widget->style());
    if (style == nullptr)
        return false;
    style->m_pSkin->GetStatusbarSkin()->DrawPaneText(painter, AfxRectFromQt(widget->rect()),
                                                     CString(text.toUtf8().constData()), bEnabled ? TRUE : FALSE);
    return true;
}
