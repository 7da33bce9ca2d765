#include "platform/ui/COXBitmapMenuOrganizer.h"

#include "platform/ui/CControlBar.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/MenuItems.h"

#include <QActionEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

// Sees items arrive in the frame's menu bar and in its menus.
class COXBitmapMenuOrganizer::CMenuWatcher : public QObject {
public:
    explicit CMenuWatcher(COXBitmapMenuOrganizer& organizer) : m_organizer(organizer) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ActionAdded)
            m_organizer.Apply(static_cast<QActionEvent*>(event)->action());
        return false;
    }

private:
    COXBitmapMenuOrganizer& m_organizer;
};

COXBitmapMenuOrganizer::COXBitmapMenuOrganizer() = default;

COXBitmapMenuOrganizer::~COXBitmapMenuOrganizer()
{
    DetachFrameWnd();
}

BOOL COXBitmapMenuOrganizer::AttachFrameWnd(CFrameWnd* pFrame)
{
    auto* window = pFrame != nullptr ? qobject_cast<QMainWindow*>(pFrame->m_hWnd) : nullptr;
    if (window == nullptr)
        return FALSE;
    DetachFrameWnd();
    m_pFrame = pFrame;
    m_pWatcher = std::make_unique<CMenuWatcher>(*this);
    window->menuBar()->installEventFilter(m_pWatcher.get());
    return TRUE;
}

void COXBitmapMenuOrganizer::DetachFrameWnd()
{
    // The watcher's filters go with it.
    m_pWatcher.reset();
    m_pFrame = nullptr;
    m_images.clear();
}

BOOL COXBitmapMenuOrganizer::AutoSetMenuImage()
{
    auto* window = m_pFrame != nullptr ? qobject_cast<QMainWindow*>(m_pFrame->m_hWnd) : nullptr;
    if (window == nullptr)
        return FALSE;
    m_images.clear();
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        for (QAction* button : bar->actions()) {
            const UINT nID = afxui::CommandOf(button);
            if (nID != 0 && !button->icon().isNull() && m_images.find(nID) == m_images.end())
                m_images.emplace(nID, button->icon());
        }
    }
    for (QAction* action : window->menuBar()->actions())
        Apply(action);
    return TRUE;
}

void COXBitmapMenuOrganizer::Apply(QAction* action)
{
    if (action == nullptr || m_pWatcher == nullptr)
        return;
    if (QMenu* menu = action->menu()) {
        menu->removeEventFilter(m_pWatcher.get());
        menu->installEventFilter(m_pWatcher.get());
        for (QAction* item : menu->actions())
            Apply(item);
        return;
    }
    auto found = m_images.find(afxui::CommandOf(action));
    if (found != m_images.end())
        action->setIcon(found->second);
}
