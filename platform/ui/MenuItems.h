#pragma once
// Inside the window layer only: menu items and tool bar buttons are Qt
// actions that carry their command id.

#include "platform/ui/CCmdTarget.h"

#include <QString>

class QAction;
class QObject;

namespace afxui {

UINT CommandOf(const QAction* action);
// The text of a menu item without its "\t" accelerator part.
QString MenuText(const QString& text);
// An action for a command; an accelerator after "\t" becomes its shortcut.
QAction* MakeCommandAction(UINT nID, const QString& text, QObject* owner);
// Asks the command route of pTarget for the state of the action's command.
void UpdateAction(QAction* action, CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

} // namespace afxui

// Updates a menu item or tool bar button.
class CActionCmdUI : public CCmdUI {
public:
    explicit CActionCmdUI(QAction* action);
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

private:
    QAction* m_action;
};
