#pragma once
// Chooses a command from a main window's menu bar with the mouse, as a user
// does: a click on the bar's title opens its pop-up (its update handlers
// run as it shows), a click on a sub-menu's item opens the sub-menu, and a
// click on the command's item chooses it. The command runs inside Qt's
// handling of that last click, as it does for a user.

#include "platform/ui/CMenu.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>

#include <string>
#include <vector>

namespace menuclicks {

// The items from a pop-up down to the command's item; false when neither
// the pop-up nor its sub-menus hold the command.
inline bool FindPath(QMenu* popup, UINT nID, std::vector<QAction*>& path)
{
    const QList<QAction*> actions = popup->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        path.push_back(action);
        if (action->menu() != nullptr ? FindPath(action->menu(), nID, path)
                                      : !action->isSeparator() && CMenu::FromHandle(popup)->GetMenuItemID(i) == nID)
            return true;
        path.pop_back();
    }
    return false;
}

// The item of the command on the window's menu bar, and in titles the
// titles of the pop-ups that lead to it ("&Advanced", "&Pelk"); null when
// no pop-up holds the command.
inline QAction* FindMenuBarItem(QWidget* window, UINT nID, QStringList& titles)
{
    QMenuBar* bar = static_cast<QMainWindow*>(window)->menuBar();
    for (QAction* top : bar->actions()) {
        std::vector<QAction*> path;
        if (top->menu() == nullptr || !FindPath(top->menu(), nID, path))
            continue;
        titles = QStringList{top->text()};
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            titles << path[i]->text();
        return path.back();
    }
    return nullptr;
}

// The same from the bar's titles.
inline bool FindPath(QMenuBar* bar, UINT nID, std::vector<QAction*>& path)
{
    for (QAction* title : bar->actions()) {
        path.push_back(title);
        if (title->menu() != nullptr && FindPath(title->menu(), nID, path))
            return true;
        path.pop_back();
    }
    return false;
}

inline void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Moves onto the point and clicks there.
inline void Click(QWidget* widget, const QPoint& at)
{
    SendMouse(widget, QEvent::MouseMove, at);
    SendMouse(widget, QEvent::MouseButtonPress, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at);
}

// Runs the event loop until the pop-up shows or the deadline passes.
inline bool WaitShown(QMenu* popup, int deadlineMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!popup->isVisible() && clock.elapsed() < deadlineMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return popup->isVisible();
}

// Chooses command nID from the window's menu bar; returns what stopped
// the choice, or an empty text once the command's item was clicked.
inline std::string ChooseFromMenuBar(QWidget* window, UINT nID, int deadlineMs = 10000)
{
    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    if (mainWindow == nullptr)
        return "not a main window";
    QMenuBar* bar = mainWindow->menuBar();
    std::vector<QAction*> path;
    if (!FindPath(bar, nID, path) || path.size() < 2)
        return "no item of command " + std::to_string(nID) + " in the menu bar";

    Click(bar, bar->actionGeometry(path[0]).center());
    for (size_t i = 1; i < path.size(); ++i) {
        QMenu* popup = path[i - 1]->menu();
        if (!WaitShown(popup, deadlineMs))
            return "the pop-up '" + path[i - 1]->text().toStdString() + "' did not show";
        QAction* item = path[i];
        if (!item->isEnabled())
            return "the item '" + item->text().toStdString() + "' is disabled";
        Click(popup, popup->actionGeometry(item).center());
    }
    return {};
}

} // namespace menuclicks
