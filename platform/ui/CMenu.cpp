#include "platform/ui/CMenu.h"

#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MenuItems.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <map>
#include <memory>

namespace {

constexpr const char* kCommandProperty = "quorixCommand";

std::map<const QObject*, std::unique_ptr<CMenu>>& Wrappers()
{
    static std::map<const QObject*, std::unique_ptr<CMenu>> wrappers;
    return wrappers;
}

QAction* FindItem(QMenu* menu, UINT nPosition, UINT nFlags)
{
    if (menu == nullptr)
        return nullptr;
    const QList<QAction*> actions = menu->actions();
    if (nFlags & MF_BYPOSITION)
        return nPosition < static_cast<UINT>(actions.size()) ? actions[static_cast<int>(nPosition)] : nullptr;
    for (QAction* action : actions) {
        if (action->menu() != nullptr) {
            if (QAction* found = FindItem(action->menu(), nPosition, nFlags))
                return found;
            continue;
        }
        if (afxui::CommandOf(action) == nPosition && !action->isSeparator())
            return action;
    }
    return nullptr;
}

QAction* MakeItem(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem, QMenu* owner)
{
    if (nFlags & MF_SEPARATOR) {
        auto* separator = new QAction(owner);
        separator->setSeparator(true);
        return separator;
    }
    if (nFlags & MF_POPUP) {
        auto* sub = reinterpret_cast<QMenu*>(nIDNewItem);
        if (sub == nullptr)
            return nullptr;
        sub->setTitle(afxui::MenuText(AfxToQt(lpszNewItem)));
        return sub->menuAction();
    }
    QAction* action = afxui::MakeCommandAction(static_cast<UINT>(nIDNewItem), AfxToQt(lpszNewItem), owner);
    action->setEnabled(!(nFlags & (MF_GRAYED | MF_DISABLED)));
    if (nFlags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

void Build(QMenu* menu, const std::vector<CMenuItemTemplate>& items)
{
    for (const CMenuItemTemplate& item : items) {
        if (item.separator) {
            menu->addSeparator();
        } else if (!item.items.empty()) {
            QMenu* sub = menu->addMenu(afxui::MenuText(AfxToQt(item.text)));
            Build(sub, item.items);
        } else {
            menu->addAction(afxui::MakeCommandAction(item.nID, AfxToQt(item.text), menu));
        }
    }
}

// A command chosen from one of the menu's pop-ups may be what destroys the
// menu (File > Close takes the project's frame and its menu, Exit the main
// frame), while Qt is still inside that pop-up's handling of the click.
// The pop-ups leave every bar that shows them now; Qt deletes the menu once
// control is back in its event loop.
void RetireMenu(QMenu* menu)
{
    for (QAction* item : menu->actions()) {
        for (QObject* holder : item->associatedObjects()) {
            auto* widget = qobject_cast<QWidget*>(holder);
            if (widget != nullptr && widget != menu)
                widget->removeAction(item);
        }
    }
    if (QCoreApplication::instance() == nullptr) {
        delete menu;
        return;
    }
    menu->deleteLater();
}

} // namespace

namespace afxui {

UINT CommandOf(const QAction* action)
{
    return action != nullptr ? action->property(kCommandProperty).toUInt() : 0;
}

QString MenuText(const QString& text)
{
    return text.section(QLatin1Char('\t'), 0, 0);
}

QAction* MakeCommandAction(UINT nID, const QString& text, QObject* owner)
{
    auto* action = new QAction(MenuText(text), owner);
    action->setProperty(kCommandProperty, nID);
    const QString keys = text.section(QLatin1Char('\t'), 1);
    if (!keys.isEmpty())
        action->setShortcut(QKeySequence::fromString(keys, QKeySequence::PortableText));
    return action;
}

void UpdateAction(QAction* action, CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CActionCmdUI state(action);
    state.m_nID = CommandOf(action);
    state.DoUpdate(pTarget, bDisableIfNoHndler);
}

} // namespace afxui

CActionCmdUI::CActionCmdUI(QAction* action) : m_action(action) {}

void CActionCmdUI::Enable(BOOL bOn)
{
    m_bEnableChanged = TRUE;
    m_action->setEnabled(bOn != FALSE);
}

void CActionCmdUI::SetCheck(int nCheck)
{
    m_action->setCheckable(true);
    m_action->setChecked(nCheck != 0);
}

void CActionCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CActionCmdUI::SetText(LPCTSTR lpszText)
{
    m_action->setText(afxui::MenuText(AfxToQt(lpszText)));
}

// ---------------------------------------------------------------------------

CMenu::CMenu() = default;

CMenu::~CMenu()
{
    DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    auto* menu = static_cast<QMenu*>(hMenu);
    if (menu == nullptr)
        return nullptr;
    auto& wrappers = Wrappers();
    auto it = wrappers.find(menu);
    if (it != wrappers.end())
        return it->second.get();
    auto wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = menu;
    CMenu* result = wrapper.get();
    wrappers.emplace(menu, std::move(wrapper));
    QObject::connect(menu, &QObject::destroyed, [](QObject* object) {
        auto found = Wrappers().find(object);
        if (found == Wrappers().end())
            return;
        found->second->m_hMenu = nullptr;
        Wrappers().erase(found);
    });
    return result;
}

QMenu* CMenu::Menu() const
{
    return static_cast<QMenu*>(m_hMenu);
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const CMenuTemplate* menuTemplate = AfxFindMenuTemplate(nIDResource);
    if (menuTemplate == nullptr || m_hMenu != nullptr) {
        TRACE("CMenu::LoadMenu: menu %u is not in the resources\n", nIDResource);
        return FALSE;
    }
    auto* menu = new QMenu;
    Build(menu, menuTemplate->items);
    m_hMenu = menu;
    m_bOwns = TRUE;
    return TRUE;
}

BOOL CMenu::CreateMenu()
{
    return CreatePopupMenu();
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu != nullptr)
        return FALSE;
    m_hMenu = new QMenu;
    m_bOwns = TRUE;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    QMenu* menu = Menu();
    m_hMenu = nullptr;
    if (m_bOwns)
        RetireMenu(menu);
    m_bOwns = FALSE;
    return TRUE;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (m_hMenu != nullptr || hMenu == nullptr)
        return FALSE;
    m_hMenu = hMenu;
    m_bOwns = TRUE;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    m_hMenu = nullptr;
    m_bOwns = FALSE;
    return hMenu;
}

UINT CMenu::GetMenuItemCount() const
{
    QMenu* menu = Menu();
    return menu != nullptr ? static_cast<UINT>(menu->actions().size()) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    QAction* action = FindItem(Menu(), static_cast<UINT>(nPos), MF_BYPOSITION);
    if (action == nullptr)
        return 0;
    if (action->menu() != nullptr)
        return static_cast<UINT>(-1);
    return action->isSeparator() ? 0 : afxui::CommandOf(action);
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    QAction* action = FindItem(Menu(), static_cast<UINT>(nPos), MF_BYPOSITION);
    return action != nullptr && action->menu() != nullptr ? FromHandle(action->menu()) : nullptr;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    QAction* action = FindItem(Menu(), nIDItem, nFlags);
    rString = action != nullptr ? AfxFromQt(action->text()) : CString();
    return rString.GetLength();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    QAction* action = FindItem(Menu(), nID, nFlags);
    if (action == nullptr)
        return static_cast<UINT>(-1);
    UINT state = 0;
    if (!action->isEnabled())
        state |= MF_GRAYED;
    if (action->isChecked())
        state |= MF_CHECKED;
    if (action->isSeparator())
        state |= MF_SEPARATOR;
    if (action->menu() != nullptr)
        state |= MF_POPUP;
    return state;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    QAction* action = FindItem(Menu(), nIDEnableItem, nEnable);
    if (action == nullptr)
        return static_cast<UINT>(-1);
    const UINT previous = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    action->setEnabled(!(nEnable & (MF_GRAYED | MF_DISABLED)));
    return previous;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    QAction* action = FindItem(Menu(), nIDCheckItem, nCheck);
    if (action == nullptr)
        return static_cast<UINT>(-1);
    const UINT previous = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    action->setCheckable(true);
    action->setChecked((nCheck & MF_CHECKED) != 0);
    return previous;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    QMenu* menu = Menu();
    QAction* item = menu != nullptr ? MakeItem(nFlags, nIDNewItem, lpszNewItem, menu) : nullptr;
    if (item == nullptr)
        return FALSE;
    menu->addAction(item);
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    QMenu* menu = Menu();
    if (menu == nullptr)
        return FALSE;
    QAction* before = FindItem(menu, nPosition, nFlags & MF_BYPOSITION);
    QAction* item = MakeItem(nFlags, nIDNewItem, lpszNewItem, menu);
    if (item == nullptr)
        return FALSE;
    // A position past the end, or an id not in the menu, appends.
    menu->insertAction(before, item);
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    QAction* old = FindItem(Menu(), nPosition, nFlags & MF_BYPOSITION);
    if (old == nullptr)
        return FALSE;
    QMenu* container = nullptr;
    for (QObject* holder : old->associatedObjects())
        if (container == nullptr)
            container = qobject_cast<QMenu*>(holder);
    if (container == nullptr)
        return FALSE;
    QAction* item = MakeItem(nFlags, nIDNewItem, lpszNewItem, container);
    if (item == nullptr)
        return FALSE;
    container->insertAction(old, item);
    container->removeAction(old);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    QMenu* menu = Menu();
    QAction* item = FindItem(menu, nPosition, nFlags);
    if (item == nullptr)
        return FALSE;
    QMenu* sub = item->menu();
    for (QObject* holder : item->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(holder))
            widget->removeAction(item);
    if (sub != nullptr)
        sub->deleteLater();
    else if (item->parent() == menu)
        item->deleteLater();
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    QMenu* menu = Menu();
    QAction* item = FindItem(menu, nPosition, nFlags);
    if (item == nullptr)
        return FALSE;
    for (QObject* holder : item->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(holder))
            widget->removeAction(item);
    return TRUE;
}

void CMenu::UpdateItems(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    QMenu* menu = Menu();
    if (menu == nullptr || pTarget == nullptr)
        return;
    // An update may change the menu (a recent-file list fills in its
    // entries): the items are those of the menu before the pass, and an
    // item an earlier update removed is left alone.
    const QList<QAction*> before = menu->actions();
    for (QAction* action : before) {
        if (action->isSeparator() || action->menu() != nullptr)
            continue;
        const QList<QAction*> now = menu->actions();
        const qsizetype nIndex = now.indexOf(action);
        if (nIndex < 0)
            continue;
        CActionCmdUI state(action);
        state.m_nID = afxui::CommandOf(action);
        state.m_pMenu = this;
        state.m_nIndex = static_cast<UINT>(nIndex);
        state.m_nIndexMax = static_cast<UINT>(now.size());
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    QMenu* menu = Menu();
    if (menu == nullptr)
        return FALSE;
    CCmdTarget* route = pWnd;
    if (pWnd != nullptr && pWnd->GetParentFrame() != nullptr && !pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
        route = pWnd->GetParentFrame();
    UpdateItems(route, TRUE);

    UINT chosen = 0;
    if (CModalResponder* responder = AfxGetModalResponder()) {
        chosen = responder->OnPopupMenu(*this);
    } else {
        AfxCheckInteractive("pop-up menu");
        QAction* action = menu->exec(QPoint(x, y));
        chosen = afxui::CommandOf(action);
    }
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen != 0 && pWnd != nullptr)
        pWnd->PostMessage(WM_COMMAND, chosen);
    return chosen != 0 ? TRUE : FALSE;
}

void AfxTrackContextMenu(UINT nMenuID, CPoint ptScreen, CWnd* pOwner)
{
    CMenu menu;
    if (!menu.LoadMenu(nMenuID))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    const UINT nChosen =
        static_cast<UINT>(pPopup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RETURNCMD, ptScreen.x, ptScreen.y, pOwner));
    if (nChosen != 0 && pOwner != nullptr)
        pOwner->SendMessage(WM_COMMAND, nChosen);
}
