#include "platform/ui/CWnd.h"

#include "platform/afx/CException.h"
#include "platform/afx/StateChangeCount.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CFillingControls.h"
#include "platform/ui/CIdleMessageFilter.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/DDX.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WndWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <cctype>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Win32 never fires a window timer faster than this; a 0 ms QTimer would
// run at every pass of the event loop and keep a core busy.
constexpr UINT kMinimumTimerMs = 10;

// Records whether a command is enabled without showing anything.
class CTestCmdUI : public CCmdUI {
public:
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
};

RECT ToRect(const QRect& rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// GetDlgItemInt: blanks around an optional sign and decimal digits; anything
// else, or a value out of range, is not a number.
bool ParseDialogInt(const CString& text, BOOL bSigned, long long& value)
{
    const char* p = text.GetString();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (bSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    long long result = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        result = result * 10 + (*p - '0');
        if (result > 0xFFFFFFFFLL)
            return false;
        ++p;
    }
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p != '\0')
        return false;
    if (negative)
        result = -result;
    if (bSigned && (result < INT_MIN || result > INT_MAX))
        return false;
    value = result;
    return true;
}

// The offscreen platform of the tests cannot raise windows and says so
// each time; activation alone is what it can do.
void BringToFront(QWidget* widget)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        widget->raise();
    widget->activateWindow();
}

UINT MouseFlags(const QMouseEvent* event)
{
    UINT flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event->buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event->buttons() & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

UINT MouseMessage(const QMouseEvent* event)
{
    bool right = event->button() == Qt::RightButton;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease:
        return right ? WM_RBUTTONUP : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick:
        return right ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK;
    default:
        return WM_MOUSEMOVE;
    }
}

} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    for (auto& entry : m_timers)
        delete entry.second;
    m_timers.clear();
    if (m_hWnd != nullptr && afxui::PermanentWnd(m_hWnd) == this)
        DestroyWindow();
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    return afxui::WrapperFor(hWnd);
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd != nullptr ? afxui::PermanentWnd(hWnd) : nullptr;
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (hWnd == nullptr || m_hWnd != nullptr)
        return FALSE;
    CWnd* owner = afxui::PermanentWnd(hWnd);
    if (owner != nullptr && owner != this)
        return FALSE;
    if (!afxui::IsWindowWidget(hWnd))
        afxui::MarkWindow(hWnd, AfxControlKind::Window, 0, 0);
    AttachCreatedWidget(hWnd);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    for (auto& entry : m_timers)
        delete entry.second;
    m_timers.clear();
    if (hWnd != nullptr && afxui::PermanentWnd(hWnd) == this)
        afxui::Unbind(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    return Attach(hWnd);
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr || pParent->m_hWnd == nullptr)
        return FALSE;
    QWidget* control = afxui::FindChildById(pParent->m_hWnd, static_cast<int>(nID));
    if (control == nullptr) {
        TRACE("SubclassDlgItem: no control %u in the window\n", nID);
        return FALSE;
    }
    return SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    return Detach();
}

void CWnd::AttachCreatedWidget(QWidget* widget)
{
    m_hWnd = widget;
    afxui::Bind(widget, this);
}

BOOL CWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                  void* pContext)
{
    if (m_hWnd != nullptr)
        return FALSE;
    QWidget* parentWidget = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
    auto* widget = new CAfxWidget(parentWidget);
    afxui::MarkWindow(widget, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    AttachCreatedWidget(widget);
    const CRect area(rect);
    widget->setGeometry(area.left, area.top, area.Width(), area.Height());
    if (lpszWindowName != nullptr)
        afxui::SetWindowText(widget, AfxToQt(lpszWindowName));

    CREATESTRUCT create;
    create.lpCreateParams = pContext;
    create.lpszName = lpszWindowName;
    create.style = dwStyle;
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (dwStyle & WS_DISABLED)
        widget->setEnabled(false);
    if (dwStyle & WS_VISIBLE)
        widget->show();
    return TRUE;
}

BOOL CWnd::CreateControl(AfxControlKind kind, LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                         UINT nID)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    QWidget* parent = afxui::ClientArea(pParentWnd->m_hWnd);
    QWidget* widget = afxui::CreateControl(kind, static_cast<int>(nID), dwStyle, AfxToQt(lpszText), parent);
    AttachCreatedWidget(widget);
    const CRect area(rect);
    if (!area.IsRectEmpty())
        widget->setGeometry(area.left, area.top, area.Width(), area.Height());
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    CWnd* permanent = afxui::PermanentWnd(m_hWnd);
    if (permanent != nullptr && permanent != this)
        return permanent->DestroyWindow();
    ReleaseWidgetTree();
    PostNcDestroy();
    return TRUE;
}

void CWnd::ReleaseWidgetTree()
{
    QWidget* widget = m_hWnd;
    SendMessage(WM_DESTROY);
    if (m_hWnd != widget)
        return; // a WM_DESTROY handler already let go of the window

    std::vector<QPointer<QWidget>> inner;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (afxui::IsWindowWidget(child))
            inner.emplace_back(child);
    }
    for (const QPointer<QWidget>& child : inner) {
        CWnd* wnd = child ? afxui::PermanentWnd(child) : nullptr;
        if (wnd != nullptr)
            wnd->SendMessage(WM_DESTROY);
    }

    afxui::MarkDead(widget);
    for (auto& entry : m_timers)
        delete entry.second;
    m_timers.clear();
    m_hWnd = nullptr;
    NoteWindowGone();

    for (const QPointer<QWidget>& child : inner) {
        if (!child)
            continue;
        CWnd* wnd = afxui::PermanentWnd(child);
        afxui::MarkDead(child);
        if (wnd != nullptr && wnd->m_hWnd == child)
            wnd->ReleaseWindow(TRUE);
    }

    // Deleting now could pull the widget from under a Qt event handler that
    // is still running (a button click that closes its dialog); Qt deletes
    // it once control is back in the event loop.
    widget->hide();
    widget->deleteLater();
}

void CWnd::ReleaseWindow(BOOL bCallPostNcDestroy)
{
    for (auto& entry : m_timers)
        delete entry.second;
    m_timers.clear();
    if (m_hWnd != nullptr && afxui::PermanentWnd(m_hWnd) == this)
        afxui::Unbind(m_hWnd);
    m_hWnd = nullptr;
    NoteWindowGone();
    if (bCallPostNcDestroy)
        PostNcDestroy();
}

void CWnd::NoteWindowGone()
{
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd == this)
        app->OnMainWindowDestroyed();
}

void CWnd::PostNcDestroy()
{
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd == nullptr)
        return 0;
    CWnd* target = afxui::PermanentWnd(m_hWnd);
    if (target == nullptr)
        target = this;
    return target->WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    if (m_hWnd == nullptr)
        return;
    std::vector<QPointer<QWidget>> targets;
    if (bDeep) {
        for (QWidget* child : m_hWnd->findChildren<QWidget*>())
            if (afxui::IsWindowWidget(child) && !child->isWindow())
                targets.emplace_back(child);
    } else {
        afxui::ForEachControl(m_hWnd, [&](QWidget* child) { targets.emplace_back(child); });
    }
    for (const QPointer<QWidget>& child : targets)
        if (child)
            ::SendMessage(child, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Commands and notifications are how the user's edits reach what
    // documents store: each may change it, before or after its handler
    // saves.
    struct CNoteAround {
        explicit CNoteAround(bool bNote) : m_bNote(bNote) { Note(); }
        ~CNoteAround() { Note(); }
        void Note() const
        {
            if (m_bNote)
                AfxNoteStateChange();
        }
        bool m_bNote;
    } note((message == WM_COMMAND && (lParam == 0 || !CFillingControls::IsActive())) ||
           (message == WM_NOTIFY && !CFillingControls::IsActive()));
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message);
    if (entry == nullptr)
        return FALSE;
    AfxMsgCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    if (!entry->pfn(this, call))
        return FALSE;
    *pResult = call.result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(static_cast<DWORD>(wParam));
    int nCode = HIWORD(static_cast<DWORD>(wParam));
    if (lParam == 0) {
        // A menu, accelerator or posted command: refuse it when its source
        // would show it disabled by now.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr)
        return FALSE;
    *pResult = 0;
    CWnd* control = header->hwndFrom != nullptr ? afxui::PermanentWnd(header->hwndFrom) : nullptr;
    if (control != nullptr && control != this && control->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, header};
    int nCode = MAKELONG(static_cast<WORD>(header->code), static_cast<WORD>(WM_NOTIFY));
    return OnCmdMsg(static_cast<UINT>(header->idFrom), nCode, &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* widget = m_hWnd;
    if (widget == nullptr)
        return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SETTEXT:
        SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
        return TRUE;
    case WM_GETTEXTLENGTH:
        return GetWindowTextLength();
    case WM_GETTEXT:
        return GetWindowText(reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
    case BM_GETCHECK:
        if (auto* button = qobject_cast<QCheckBox*>(widget))
            return button->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE
                   : button->isChecked()                       ? BST_CHECKED
                                                               : BST_UNCHECKED;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        return 0;
    case BM_SETCHECK:
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            if (static_cast<int>(wParam) == BST_INDETERMINATE) {
                box->setTristate(true);
                box->setCheckState(Qt::PartiallyChecked);
            } else {
                box->setCheckState(wParam != 0 ? Qt::Checked : Qt::Unchecked);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->isCheckable())
                button->setChecked(wParam != 0);
        }
        return 0;
    case BM_CLICK:
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->click();
        return 0;
    case EM_SETSEL:
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            int length = static_cast<int>(edit->text().size());
            int start = static_cast<int>(wParam);
            int end = static_cast<int>(lParam);
            if (start < 0) {
                edit->deselect();
                return 0;
            }
            if (end < 0 || end > length)
                end = length;
            edit->setSelection(start, end - start);
        }
        return 0;
    case EM_LIMITTEXT:
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setMaxLength(wParam == 0 ? 32767 : static_cast<int>(wParam));
        return 0;
    case EM_SETREADONLY:
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setReadOnly(wParam != 0);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            plain->setReadOnly(wParam != 0);
        return TRUE;
    case EM_SCROLLCARET:
        return TRUE;
    default:
        return 0;
    }
}

BOOL CWnd::OnQtEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
        event->ignore();
        SendMessage(WM_CLOSE);
        return TRUE;
    case QEvent::Resize:
        if (FindMessageEntry(WM_SIZE) != nullptr) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            SendMessage(WM_SIZE, SIZE_RESTORED,
                        MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
        }
        return FALSE;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        UINT message = MouseMessage(mouse);
        if (FindMessageEntry(message) == nullptr)
            return FALSE;
        const QPoint at = mouse->position().toPoint();
        SendMessage(message, MouseFlags(mouse), MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CWnd::OnClose()
{
    DefWindowProc(WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------------------
// Text, visibility, state

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    afxui::SetWindowText(m_hWnd, AfxToQt(lpszString));
}

void CWnd::GetWindowText(CString& rString) const
{
    rString = AfxFromQt(afxui::WindowText(m_hWnd));
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    if (lpszStringBuf == nullptr || nMaxCount <= 0)
        return 0;
    CString text;
    GetWindowText(text);
    int count = text.GetLength() < nMaxCount - 1 ? text.GetLength() : nMaxCount - 1;
    std::memcpy(lpszStringBuf, text.GetString(), static_cast<size_t>(count));
    lpszStringBuf[count] = '\0';
    return count;
}

int CWnd::GetWindowTextLength() const
{
    CString text;
    GetWindowText(text);
    return text.GetLength();
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (m_hWnd == nullptr)
        return FALSE;
    BOOL wasVisible = m_hWnd->isHidden() ? FALSE : TRUE;
    switch (nCmdShow) {
    case SW_HIDE:
        m_hWnd->hide();
        break;
    case SW_SHOWMAXIMIZED:
        m_hWnd->isWindow() ? m_hWnd->showMaximized() : m_hWnd->show();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        m_hWnd->isWindow() ? m_hWnd->showMinimized() : m_hWnd->hide();
        break;
    case SW_RESTORE:
        m_hWnd->isWindow() ? m_hWnd->showNormal() : m_hWnd->show();
        break;
    default:
        m_hWnd->show();
        if (m_hWnd->isWindow() && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
            BringToFront(m_hWnd);
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_hWnd != nullptr && m_hWnd->isVisible() ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (m_hWnd == nullptr)
        return FALSE;
    BOOL wasDisabled = m_hWnd->testAttribute(Qt::WA_ForceDisabled) ? TRUE : FALSE;
    m_hWnd->setEnabled(bEnable != FALSE);
    // Qt disables a widget's child windows with it; Win32 leaves the
    // windows a disabled window owns (a progress box over it) enabled.
    if (!bEnable) {
        for (QObject* child : m_hWnd->children()) {
            auto* owned = qobject_cast<QWidget*>(child);
            if (owned != nullptr && owned->isWindow() && !owned->testAttribute(Qt::WA_ForceDisabled))
                owned->setEnabled(true);
        }
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    if (m_hWnd == nullptr)
        return FALSE;
    return m_hWnd->testAttribute(Qt::WA_ForceDisabled) ? FALSE : TRUE;
}

DWORD CWnd::GetStyle() const
{
    if (m_hWnd == nullptr)
        return 0;
    DWORD style = afxui::StoredStyle(m_hWnd) & ~(WS_VISIBLE | WS_DISABLED);
    if (!m_hWnd->isHidden())
        style |= WS_VISIBLE;
    if (m_hWnd->testAttribute(Qt::WA_ForceDisabled))
        style |= WS_DISABLED;
    return style;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    if (m_hWnd == nullptr)
        return FALSE;
    DWORD before = GetStyle();
    DWORD after = (before & ~dwRemove) | dwAdd;
    afxui::SetStoredStyle(m_hWnd, after);
    if ((before ^ after) & WS_VISIBLE)
        m_hWnd->setVisible((after & WS_VISIBLE) != 0);
    if ((before ^ after) & WS_DISABLED)
        m_hWnd->setEnabled((after & WS_DISABLED) == 0);
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd)) {
        edit->setReadOnly((after & ES_READONLY) != 0);
        edit->setEchoMode((after & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    }
    return before != after ? TRUE : FALSE;
}

int CWnd::GetDlgCtrlID() const
{
    return afxui::ControlId(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    int previous = GetDlgCtrlID();
    if (m_hWnd != nullptr)
        afxui::SetControlId(m_hWnd, nID);
    return previous;
}

// ---------------------------------------------------------------------------
// Children by id

CWnd* CWnd::GetDlgItem(int nID) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return FromHandle(afxui::FindChildById(m_hWnd, nID));
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
{
    CWnd* item = GetDlgItem(nID);
    if (item == nullptr) {
        if (lpStr != nullptr && nMaxCount > 0)
            lpStr[0] = '\0';
        return 0;
    }
    return item->GetWindowText(lpStr, nMaxCount);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    if (lpTrans != nullptr)
        *lpTrans = FALSE;
    CWnd* item = GetDlgItem(nID);
    if (item == nullptr)
        return 0;
    CString text;
    item->GetWindowText(text);
    long long value = 0;
    if (!ParseDialogInt(text, bSigned, value))
        return 0;
    if (lpTrans != nullptr)
        *lpTrans = TRUE;
    return static_cast<UINT>(value);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString text;
    if (bSigned)
        text.Format("%d", static_cast<int>(nValue));
    else
        text.Format("%u", nValue);
    SetDlgItemText(nID, text);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (CWnd* item = GetDlgItem(nIDButton))
        item->SendMessage(BM_SETCHECK, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    CWnd* item = GetDlgItem(nIDButton);
    return item != nullptr ? static_cast<UINT>(item->SendMessage(BM_GETCHECK)) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (IsDlgButtonChecked(id) != 0)
            return id;
    return 0;
}

// ---------------------------------------------------------------------------
// Family

CWnd* CWnd::GetParent() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return FromHandle(afxui::LogicalParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    if (m_hWnd == nullptr)
        return nullptr;
    CWnd* previous = GetParent();
    bool visible = !m_hWnd->isHidden();
    m_hWnd->setParent(pWndNewParent != nullptr ? pWndNewParent->m_hWnd : nullptr, m_hWnd->windowFlags());
    if (visible)
        m_hWnd->show();
    return previous;
}

CWnd* CWnd::GetOwner() const
{
    return GetParent();
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return FromHandle(m_hWnd->window());
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    if (m_hWnd == nullptr || pWnd == nullptr || pWnd->m_hWnd == nullptr)
        return FALSE;
    return m_hWnd->isAncestorOf(pWnd->m_hWnd) ? TRUE : FALSE;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent)
{
    if (pParent != nullptr && pParent->m_hWnd != nullptr)
        return FromHandle(pParent->m_hWnd->window());
    return AfxGetMainWnd();
}

BOOL CWnd::IsTopLevel() const
{
    return m_hWnd != nullptr && m_hWnd->isWindow() ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Focus

CWnd* CWnd::SetFocus()
{
    CWnd* previous = GetFocus();
    if (m_hWnd != nullptr)
        m_hWnd->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus()
{
    QWidget* focus = QApplication::focusWidget();
    while (focus != nullptr && !afxui::IsWindowWidget(focus))
        focus = focus->parentWidget();
    return FromHandle(focus);
}

// ---------------------------------------------------------------------------
// Timers

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    if (m_hWnd == nullptr)
        return 0;
    if (lpfnTimer != nullptr) {
        TRACE("SetTimer: timer callbacks are not supported; handle WM_TIMER instead\n");
        return 0;
    }
    QTimer*& timer = m_timers[nIDEvent];
    if (timer == nullptr) {
        timer = afxui::MakeWindowTimer(m_hWnd, [this, nIDEvent] { FireTimer(nIDEvent); });
    }
    timer->start(static_cast<int>(nElapse < kMinimumTimerMs ? kMinimumTimerMs : nElapse));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end())
        return FALSE;
    delete it->second;
    m_timers.erase(it);
    return TRUE;
}

void CWnd::FireTimer(UINT_PTR nIDEvent)
{
    afxui::NoteLoopMessage(m_hWnd, WM_TIMER, nIDEvent, 0);
    SendMessage(WM_TIMER, nIDEvent, 0);
}

// ---------------------------------------------------------------------------
// Geometry

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    if (lpRect == nullptr || m_hWnd == nullptr)
        return;
    if (m_hWnd->isWindow()) {
        *lpRect = ToRect(m_hWnd->frameGeometry());
        return;
    }
    QPoint origin = m_hWnd->mapToGlobal(QPoint(0, 0));
    *lpRect = ToRect(QRect(origin, m_hWnd->size()));
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    if (lpRect == nullptr || m_hWnd == nullptr)
        return;
    *lpRect = ToRect(m_hWnd->rect());
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL)
{
    if (m_hWnd == nullptr)
        return;
    if (m_hWnd->isWindow()) {
        m_hWnd->resize(nWidth, nHeight);
        m_hWnd->move(x, y);
        return;
    }
    m_hWnd->setGeometry(x, y, nWidth, nHeight);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    if (lpRect == nullptr)
        return;
    CRect rect(lpRect);
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), bRepaint);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (lpPoint == nullptr || m_hWnd == nullptr)
        return;
    QPoint local = m_hWnd->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = local.x();
    lpPoint->y = local.y();
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    POINT topLeft{lpRect->left, lpRect->top};
    POINT bottomRight{lpRect->right, lpRect->bottom};
    ScreenToClient(&topLeft);
    ScreenToClient(&bottomRight);
    *lpRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (lpPoint == nullptr || m_hWnd == nullptr)
        return;
    QPoint global = m_hWnd->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = global.x();
    lpPoint->y = global.y();
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    if (lpRect == nullptr)
        return;
    POINT topLeft{lpRect->left, lpRect->top};
    POINT bottomRight{lpRect->right, lpRect->bottom};
    ClientToScreen(&topLeft);
    ClientToScreen(&bottomRight);
    *lpRect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    if (m_hWnd == nullptr)
        return;
    QWidget* widget = m_hWnd;
    if (!widget->isVisible())
        widget->adjustSize();
    if (!widget->isWindow()) {
        QWidget* parent = widget->parentWidget();
        if (parent != nullptr)
            widget->move((parent->width() - widget->width()) / 2, (parent->height() - widget->height()) / 2);
        return;
    }
    afxui::CentreWindowOn(widget, pAlternateOwner != nullptr ? pAlternateOwner->m_hWnd : widget->parentWidget());
}

// ---------------------------------------------------------------------------
// Painting and activation

void CWnd::Invalidate(BOOL)
{
    if (m_hWnd != nullptr)
        m_hWnd->update();
}

void CWnd::UpdateWindow()
{
    if (m_hWnd != nullptr && m_hWnd->isVisible())
        m_hWnd->repaint();
}

BOOL CWnd::RedrawWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    m_hWnd->update();
    return TRUE;
}

void CWnd::SetForegroundWindow()
{
    if (m_hWnd == nullptr)
        return;
    BringToFront(m_hWnd->window());
}

void CWnd::BringWindowToTop()
{
    if (m_hWnd != nullptr)
        BringToFront(m_hWnd->window());
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    return AfxShowMessageBox(this, lpszText, lpszCaption != nullptr ? lpszCaption : AfxGetAppName(), nType);
}

// ---------------------------------------------------------------------------
// Data exchange and command updates

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    std::optional<CFillingControls> filling;
    if (!bSaveAndValidate)
        filling.emplace();
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // The field's check has told the user already.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_hWnd == nullptr || pTarget == nullptr)
        return;
    std::vector<QPointer<QWidget>> controls;
    afxui::ForEachControl(m_hWnd, [&](QWidget* control) { controls.emplace_back(control); });
    for (const QPointer<QWidget>& control : controls) {
        if (!control)
            continue;
        int nID = afxui::ControlId(control);
        if (nID == 0 || nID == IDC_STATIC)
            continue;
        CCmdUI state;
        state.m_nID = static_cast<UINT>(nID);
        state.m_pOther = FromHandle(control);
        bool pushButton = qobject_cast<QPushButton*>(control.data()) != nullptr;
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton ? TRUE : FALSE);
    }
}

// ---------------------------------------------------------------------------
// Functions on window handles

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = afxui::WrapperFor(hWnd);
    return wnd != nullptr ? wnd->WindowProc(message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == nullptr || !afxui::IsLiveWindow(hWnd))
        return FALSE;
    QPointer<QWidget> target(hWnd);
    // The calls of all windows share one carrier, so that the idle filter
    // leaves them to the message they carry; a window gone meanwhile gets
    // nothing.
    QObject* pCarrier = afxui::PostedMessageCarrier();
    QMetaObject::invokeMethod(
        pCarrier != nullptr ? pCarrier : hWnd,
        [target, message, wParam, lParam] {
            if (!target || !afxui::IsLiveWindow(target))
                return;
            afxui::NoteLoopMessage(target, message, wParam, lParam);
            ::SendMessage(target, message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    return hWnd != nullptr && afxui::IsLiveWindow(hWnd) ? TRUE : FALSE;
}
