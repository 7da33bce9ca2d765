#include "platform/ui/ScriptedResponder.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/QtBridge.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Refuse(const char* what, int nID)
{
    throw std::logic_error(std::string(what) + " " + std::to_string(nID));
}

QWidget* ControlOf(CWnd& window, int nID)
{
    QWidget* control = window.m_hWnd != nullptr ? afxui::FindChildById(window.m_hWnd, nID) : nullptr;
    if (control == nullptr) {
        // A property sheet's pages hold the controls the user sees.
        if (window.m_hWnd != nullptr) {
            for (QWidget* child : window.m_hWnd->findChildren<QWidget*>()) {
                if (afxui::KindOf(child) == AfxControlKind::Dialog && child->isVisible()) {
                    control = afxui::FindChildById(child, nID);
                    if (control != nullptr)
                        break;
                }
            }
        }
    }
    return control;
}

QWidget* RequireControl(CWnd& window, int nID)
{
    QWidget* control = ControlOf(window, nID);
    if (control == nullptr)
        Refuse("the window has no control", nID);
    return control;
}

void SendKey(CWnd& window, int key)
{
    QWidget* target = window.m_hWnd->focusWidget();
    if (target == nullptr || !window.m_hWnd->isAncestorOf(target))
        target = window.m_hWnd;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

} // namespace

CScriptedResponder::CScriptedResponder() : m_pPrevious(AfxGetModalResponder())
{
    AfxSetModalResponder(this);
}

CScriptedResponder::~CScriptedResponder()
{
    if (AfxGetModalResponder() == this)
        AfxSetModalResponder(m_pPrevious);
}

void CScriptedResponder::ExpectWindow(WindowAction action)
{
    m_windowActions.push_back(std::move(action));
}

void CScriptedResponder::ExpectCommonDialog(CommonDialogAction action)
{
    m_commonActions.push_back(std::move(action));
}

void CScriptedResponder::AnswerMessageBox(int nAnswer)
{
    m_answers.push_back(nAnswer);
}

void CScriptedResponder::ChoosePopupCommand(UINT nID)
{
    m_menuChoices.push_back(nID);
}

UINT CScriptedResponder::OnPopupMenu(CMenu& menu)
{
    if (m_menuChoices.empty())
        throw std::logic_error("unexpected pop-up menu");
    const UINT chosen = m_menuChoices.front();
    m_menuChoices.pop_front();
    if (chosen != 0 && (menu.GetMenuState(chosen, MF_BYCOMMAND) & MF_GRAYED))
        throw std::logic_error("the pop-up menu command is disabled: " + std::to_string(chosen));
    return chosen;
}

std::vector<CString> CScriptedResponder::MessageTexts() const
{
    std::vector<CString> texts;
    for (const ShownMessageBox& shown : m_shown)
        texts.push_back(shown.text);
    return texts;
}

void CScriptedResponder::OnModalWindow(CWnd& window)
{
    if (m_windowActions.empty()) {
        CString caption;
        window.GetWindowText(caption);
        throw std::logic_error(std::string("unexpected modal window: ") + caption.GetString());
    }
    WindowAction action = std::move(m_windowActions.front());
    m_windowActions.pop_front();
    action(window);
}

int CScriptedResponder::OnMessageBox(const AfxMessageBoxRequest& request)
{
    int answer = AfxDefaultMessageBoxAnswer(request.nType);
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_shown.push_back(ShownMessageBox{request.text, request.caption, request.nType, answer});
    return answer;
}

int CScriptedResponder::OnCommonDialog(CCommonDialog& dialog)
{
    if (m_commonActions.empty())
        throw std::logic_error("unexpected file, colour or font dialog");
    CommonDialogAction action = std::move(m_commonActions.front());
    m_commonActions.pop_front();
    return action(dialog);
}

// ---------------------------------------------------------------------------

void CUserInput::Press(CWnd& window, int nID)
{
    QWidget* control = ControlOf(window, nID);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (!button->isEnabled())
            Refuse("the button is disabled:", nID);
        button->click();
        return;
    }
    window.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(BN_CLICKED)), 0);
}

void CUserInput::Type(CWnd& window, int nID, LPCTSTR lpszText)
{
    QWidget* control = RequireControl(window, nID);
    const QString text = AfxToQt(lpszText);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(text);
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit() != nullptr) {
        combo->lineEdit()->setText(text);
        Q_EMIT combo->lineEdit()->textEdited(text);
        return;
    }
    Refuse("the control is not an edit field:", nID);
}

void CUserInput::SetCheck(CWnd& window, int nID, int nCheck)
{
    auto* button = qobject_cast<QAbstractButton*>(RequireControl(window, nID));
    if (button == nullptr || !button->isCheckable())
        Refuse("the control is not a check box or radio button:", nID);
    auto state = [button] {
        auto* box = qobject_cast<QCheckBox*>(button);
        if (box != nullptr && box->checkState() == Qt::PartiallyChecked)
            return BST_INDETERMINATE;
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    };
    // A three-state box cycles through its states; three clicks reach any.
    for (int clicks = 0; clicks < 3 && state() != nCheck; ++clicks)
        button->click();
    if (state() != nCheck)
        Refuse("the button cannot show the state asked for:", nID);
}

void CUserInput::Choose(CWnd& window, int nID, int nIndex)
{
    QWidget* control = RequireControl(window, nID);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentIndex(nIndex);
        Q_EMIT combo->activated(nIndex);
        return;
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->setCurrentRow(nIndex, QItemSelectionModel::ClearAndSelect);
        return;
    }
    if (auto* tab = dynamic_cast<CAfxTabWidget*>(control)) {
        tab->bar->setCurrentIndex(nIndex);
        return;
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(control); tree != nullptr && nIndex < tree->topLevelItemCount()) {
        tree->setCurrentItem(tree->topLevelItem(nIndex));
        return;
    }
    Refuse("the control has no items to choose from:", nID);
}

void CUserInput::PressEnter(CWnd& window)
{
    SendKey(window, Qt::Key_Return);
}

void CUserInput::PressEscape(CWnd& window)
{
    SendKey(window, Qt::Key_Escape);
}

void CUserInput::CloseWindow(CWnd& window)
{
    if (window.m_hWnd != nullptr)
        window.m_hWnd->close();
}
