#include "platform/ui/CStdCtrls.h"

#include "platform/ui/QtBridge.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include <cstring>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {

AfxControlKind ButtonKind(DWORD style)
{
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return AfxControlKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return AfxControlKind::RadioButton;
    case BS_GROUPBOX:
        return AfxControlKind::GroupBox;
    default:
        return AfxControlKind::Button;
    }
}

// Win32 edits use CR LF between lines; the character positions of a
// multi-line edit count them as two characters.
QString TextWithCrLf(const QPlainTextEdit* edit)
{
    return edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

// ---------------------------------------------------------------------------

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::Static, lpszText, dwStyle, rect, pParentWnd, nID);
}

// ---------------------------------------------------------------------------

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(ButtonKind(dwStyle), lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const
{
    return static_cast<int>(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int nCheck)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

UINT CButton::GetState() const
{
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    if (button == nullptr)
        return 0;
    UINT state = static_cast<UINT>(GetCheck());
    if (button->isDown())
        state |= 0x0004;
    if (button->hasFocus())
        state |= 0x0008;
    return state;
}

void CButton::SetState(BOOL bHighlight)
{
    if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd))
        button->setDown(bHighlight != FALSE);
}

UINT CButton::GetButtonStyle() const
{
    return afxui::StoredStyle(m_hWnd) & 0xFF;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL)
{
    if (m_hWnd == nullptr)
        return;
    afxui::SetStoredStyle(m_hWnd, (afxui::StoredStyle(m_hWnd) & ~0xFFu) | (nStyle & 0xFF));
    if (auto* push = qobject_cast<QPushButton*>(m_hWnd))
        push->setDefault((nStyle & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
}

// ---------------------------------------------------------------------------

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::Edit, "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    if (qobject_cast<QLineEdit*>(m_hWnd) != nullptr) {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
        return;
    }
    auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd);
    if (text == nullptr)
        return;
    QTextCursor cursor = text->textCursor();
    const int length = static_cast<int>(text->toPlainText().size());
    if (nStartChar < 0) {
        cursor.clearSelection();
    } else {
        int end = nEndChar < 0 || nEndChar > length ? length : nEndChar;
        cursor.setPosition(qMin(nStartChar, length));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
    }
    text->setTextCursor(cursor);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    SetSel(static_cast<SHORT>(LOWORD(dwSelection)), static_cast<SHORT>(HIWORD(dwSelection)), bNoScroll);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd)) {
        if (edit->hasSelectedText()) {
            nStartChar = edit->selectionStart();
            nEndChar = edit->selectionEnd();
        } else {
            nStartChar = nEndChar = edit->cursorPosition();
        }
        return;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd)) {
        nStartChar = text->textCursor().selectionStart();
        nEndChar = text->textCursor().selectionEnd();
    }
}

DWORD CEdit::GetSel() const
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL)
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        edit->insert(AfxToQt(lpszNewText));
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        text->insertPlainText(AfxToQt(lpszNewText).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void CEdit::SetLimitText(UINT nMax)
{
    SendMessage(EM_LIMITTEXT, nMax);
}

UINT CEdit::GetLimitText() const
{
    auto* edit = qobject_cast<QLineEdit*>(m_hWnd);
    return edit != nullptr ? static_cast<UINT>(edit->maxLength()) : 0;
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly));
    if (m_hWnd != nullptr) {
        DWORD style = afxui::StoredStyle(m_hWnd);
        afxui::SetStoredStyle(m_hWnd, bReadOnly ? (style | ES_READONLY) : (style & ~ES_READONLY));
    }
    return m_hWnd != nullptr ? TRUE : FALSE;
}

void CEdit::SetPasswordChar(TCHAR ch)
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        edit->setEchoMode(ch == 0 ? QLineEdit::Normal : QLineEdit::Password);
}

TCHAR CEdit::GetPasswordChar() const
{
    auto* edit = qobject_cast<QLineEdit*>(m_hWnd);
    return edit != nullptr && edit->echoMode() == QLineEdit::Password ? '*' : 0;
}

int CEdit::GetLineCount() const
{
    if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        return text->document()->blockCount();
    return m_hWnd != nullptr ? 1 : 0;
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    if (lpszBuffer == nullptr || nMaxLength <= 0)
        return 0;
    QString line;
    if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd)) {
        QTextBlock block = text->document()->findBlockByNumber(nIndex);
        if (block.isValid())
            line = block.text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd); edit != nullptr && nIndex == 0) {
        line = edit->text();
    }
    // Like EM_GETLINE, the copy is not terminated.
    const CString bytes = AfxFromQt(line);
    const int count = qMin(bytes.GetLength(), nMaxLength);
    std::memcpy(lpszBuffer, bytes.GetString(), static_cast<size_t>(count));
    return count;
}

int CEdit::LineIndex(int nLine) const
{
    auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd);
    if (text == nullptr)
        return nLine <= 0 ? 0 : -1;
    QTextBlock block = nLine < 0 ? text->textCursor().block() : text->document()->findBlockByNumber(nLine);
    if (!block.isValid())
        return -1;
    // Each earlier line ends with CR LF, two characters.
    return block.position() + block.blockNumber();
}

int CEdit::LineLength(int nLine) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        return static_cast<int>(edit->text().size());
    auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd);
    if (text == nullptr)
        return 0;
    if (nLine < 0)
        return text->textCursor().block().length() - 1;
    const QString all = TextWithCrLf(text);
    int start = static_cast<int>(all.lastIndexOf(QLatin1String("\r\n"), qMax(0, nLine - 1)));
    start = start < 0 ? 0 : start + 2;
    int end = static_cast<int>(all.indexOf(QLatin1String("\r\n"), start));
    if (end < 0)
        end = static_cast<int>(all.size());
    return end - start;
}

void CEdit::LineScroll(int nLines, int)
{
    if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd)) {
        QTextCursor cursor = text->textCursor();
        cursor.movePosition(nLines >= 0 ? QTextCursor::Down : QTextCursor::Up, QTextCursor::MoveAnchor,
                            nLines >= 0 ? nLines : -nLines);
        text->setTextCursor(cursor);
        text->ensureCursorVisible();
    }
}

BOOL CEdit::GetModify() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        return edit->isModified() ? TRUE : FALSE;
    if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        return text->document()->isModified() ? TRUE : FALSE;
    return FALSE;
}

void CEdit::SetModify(BOOL bModified)
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        edit->setModified(bModified != FALSE);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        text->document()->setModified(bModified != FALSE);
}

void CEdit::Clear()
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        edit->del();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        text->textCursor().removeSelectedText();
}

void CEdit::Copy()
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        edit->copy();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        text->copy();
}

void CEdit::Cut()
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        edit->cut();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        text->cut();
}

void CEdit::Paste()
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        edit->paste();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        text->paste();
}

BOOL CEdit::Undo()
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd)) {
        edit->undo();
        return TRUE;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd)) {
        text->undo();
        return TRUE;
    }
    return FALSE;
}

BOOL CEdit::CanUndo() const
{
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        return edit->isUndoAvailable() ? TRUE : FALSE;
    if (auto* text = qobject_cast<QPlainTextEdit*>(m_hWnd))
        return text->document()->isUndoAvailable() ? TRUE : FALSE;
    return FALSE;
}
