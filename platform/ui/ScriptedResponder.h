#pragma once
// A modal responder for tests, and the user's actions it performs.
//
// Each modal window the code under test opens takes the next queued action;
// the action works on the window as a user would (CUserInput) and must end
// it. A modal window with no action left is a fault of the test and throws.
// Message boxes are recorded with their texts and answered from a queue of
// answers, or with the box's default button when the queue is empty.

#include "platform/ui/ModalResponder.h"

#include <deque>
#include <functional>
#include <vector>

class CScriptedResponder : public CModalResponder {
public:
    using WindowAction = std::function<void(CWnd& window)>;
    using CommonDialogAction = std::function<int(CCommonDialog& dialog)>;

    struct ShownMessageBox {
        CString text;
        CString caption;
        UINT nType = 0;
        int nAnswer = 0;
    };

    // Installs itself; the destructor restores the responder it replaced.
    CScriptedResponder();
    ~CScriptedResponder() override;
    CScriptedResponder(const CScriptedResponder&) = delete;
    CScriptedResponder& operator=(const CScriptedResponder&) = delete;

    void ExpectWindow(WindowAction action);
    void ExpectCommonDialog(CommonDialogAction action);
    void AnswerMessageBox(int nAnswer);
    // The command the next pop-up menu chooses (0 to dismiss it); a chosen
    // command that is disabled in the menu is a fault of the test.
    void ChoosePopupCommand(UINT nID);

    const std::vector<ShownMessageBox>& MessageBoxes() const { return m_shown; }
    // The texts of the message boxes shown so far, in order.
    std::vector<CString> MessageTexts() const;
    void ClearMessageBoxes() { m_shown.clear(); }
    int PendingWindowActions() const { return static_cast<int>(m_windowActions.size()); }
    int PendingCommonDialogs() const { return static_cast<int>(m_commonActions.size()); }

    void OnModalWindow(CWnd& window) override;
    int OnMessageBox(const AfxMessageBoxRequest& request) override;
    int OnCommonDialog(CCommonDialog& dialog) override;
    UINT OnPopupMenu(CMenu& menu) override;

private:
    CModalResponder* m_pPrevious;
    std::deque<WindowAction> m_windowActions;
    std::deque<CommonDialogAction> m_commonActions;
    std::deque<int> m_answers;
    std::deque<UINT> m_menuChoices;
    std::vector<ShownMessageBox> m_shown;
};

// What a user does to the controls of a window, with the notifications a
// user's action sends. Each throws std::logic_error when the window has no
// control of that id or the control is of another kind.
class CUserInput {
public:
    // Clicks a button; an id without a button (a property sheet's
    // standard buttons included) is sent as a command from the keyboard.
    static void Press(CWnd& window, int nID);
    // Replaces an edit field's text (or a combo box's edit text) as typing.
    static void Type(CWnd& window, int nID, LPCTSTR lpszText);
    // Sets a check box or radio button by clicking it until it shows the
    // state (BST_CHECKED, BST_UNCHECKED).
    static void SetCheck(CWnd& window, int nID, int nCheck);
    // Chooses an item of a combo box, list box, tab control or list control.
    static void Choose(CWnd& window, int nID, int nIndex);
    // Presses Enter or Escape in the window.
    static void PressEnter(CWnd& window);
    static void PressEscape(CWnd& window);
    // Clicks the window's close box.
    static void CloseWindow(CWnd& window);
};
