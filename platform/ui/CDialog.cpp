#include "platform/ui/CDialog.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/WndWidgets.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// DM_GETDEFID marks a valid answer with this word in the high half.
constexpr WORD DC_HASDEFID = 0x534B;

bool CanTakeFocus(const QWidget* control)
{
    return (afxui::StoredStyle(control) & WS_TABSTOP) && control->isEnabled() && !control->isHidden();
}

void FocusControl(QWidget* control)
{
    control->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate)
{
}

CDialog::~CDialog()
{
    if (m_hWnd != nullptr && afxui::PermanentWnd(m_hWnd) == this)
        DestroyWindow();
}

BOOL CDialog::CreateDialogWindow(CWnd* pParentWnd, BOOL bChild)
{
    const CDialogTemplate* dialogTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    if (dialogTemplate == nullptr) {
        const CString error = AfxDialogTemplateError(m_nIDTemplate);
        if (!error.IsEmpty()) {
            // A template that failed to parse when first asked for is a
            // damaged resource file: the user learns why the window does
            // not open.
            TRACE("CDialog: dialog template %u: %s\n", m_nIDTemplate, error.GetString());
            CString text;
            text.Format("This window cannot be shown: its layout in the program's resources is damaged (%s).",
                        error.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        } else
            TRACE("CDialog: dialog template %u is not in the resources\n", m_nIDTemplate);
        return FALSE;
    }
    QWidget* widget = nullptr;
    if (bChild) {
        widget = new CAfxWidget;
        if (pParentWnd != nullptr && pParentWnd->m_hWnd != nullptr)
            afxui::PlaceChildWindow(pParentWnd->m_hWnd, widget);
    } else {
        widget = new CAfxDialogWidget(afxui::OwnerWidget(pParentWnd));
    }
    afxui::MarkWindow(widget, AfxControlKind::Dialog, 0, dialogTemplate->style);
    // The controls are built before the dialog hears from them: filling a
    // combo box from the template is not a choice of the user.
    afxui::BuildTemplateControls(*dialogTemplate, widget);
    AttachCreatedWidget(widget);
    if (!bChild)
        widget->setWindowTitle(AfxToQt(dialogTemplate->caption));
    else
        widget->setProperty("quorixText", AfxToQt(dialogTemplate->caption));

    m_nDefID = 0;
    afxui::ForEachControl(widget, [this](QWidget* control) {
        auto* button = qobject_cast<QPushButton*>(control);
        if (m_nDefID == 0 && button != nullptr && button->isDefault())
            m_nDefID = static_cast<UINT>(afxui::ControlId(control));
    });
    if (!bChild) {
        widget->adjustSize();
        CenterWindow();
    }

    BOOL focusFirst = OnInitDialog();
    if (m_hWnd != widget)
        return FALSE; // OnInitDialog destroyed the window
    if (focusFirst)
        FocusFirstControl();
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd != nullptr)
        return -1;
    m_bEnded = false;
    m_nModalResult = -1;
    m_bInModal = true;
    // Whatever way the modal run ends, the window goes with it.
    struct ModalScope {
        CDialog* dialog;
        ~ModalScope()
        {
            dialog->m_bInModal = false;
            dialog->m_pModalLoop = nullptr;
            if (dialog->m_hWnd != nullptr)
                dialog->DestroyWindow();
        }
    } scope{this};

    if (!CreateDialogWindow(GetSafeOwner(m_pParentWnd), FALSE))
        return -1;
    if (!m_bEnded)
        afxui::RunModalLoop(*this, m_bEnded, m_pModalLoop);
    return m_nModalResult;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (m_hWnd != nullptr)
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
    const CDialogTemplate* dialogTemplate = AfxFindDialogTemplate(nIDTemplate);
    const BOOL child = dialogTemplate != nullptr && (dialogTemplate->style & WS_CHILD) != 0;
    if (!CreateDialogWindow(child ? pParentWnd : GetSafeOwner(pParentWnd), child))
        return FALSE;
    if (dialogTemplate->style & WS_VISIBLE)
        ShowWindow(SW_SHOW);
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    if (m_pModalLoop != nullptr) {
        afxui::ExitModalLoop(m_pModalLoop);
        return;
    }
    if (!m_bInModal && m_hWnd != nullptr)
        m_hWnd->hide();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::SetDefID(UINT nID)
{
    if (m_hWnd != nullptr) {
        if (auto* old = qobject_cast<QPushButton*>(afxui::FindChildById(m_hWnd, static_cast<int>(m_nDefID))))
            old->setDefault(false);
        if (auto* now = qobject_cast<QPushButton*>(afxui::FindChildById(m_hWnd, static_cast<int>(nID))))
            now->setDefault(true);
    }
    m_nDefID = nID;
}

DWORD CDialog::GetDefID() const
{
    if (m_nDefID == 0)
        return 0;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m_nDefID), DC_HASDEFID));
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl != nullptr && pWndCtrl->m_hWnd != nullptr)
        FocusControl(pWndCtrl->m_hWnd);
}

void CDialog::NextDlgCtrl() const
{
    if (m_hWnd == nullptr)
        return;
    QWidget* start = m_hWnd->focusWidget() != nullptr ? m_hWnd->focusWidget() : m_hWnd;
    for (QWidget* next = start->nextInFocusChain(); next != nullptr && next != start; next = next->nextInFocusChain()) {
        if (afxui::IsWindowWidget(next) && m_hWnd->isAncestorOf(next) && CanTakeFocus(next)) {
            FocusControl(next);
            return;
        }
    }
}

void CDialog::PrevDlgCtrl() const
{
    if (m_hWnd == nullptr)
        return;
    QWidget* start = m_hWnd->focusWidget() != nullptr ? m_hWnd->focusWidget() : m_hWnd;
    for (QWidget* prev = start->previousInFocusChain(); prev != nullptr && prev != start;
         prev = prev->previousInFocusChain()) {
        if (afxui::IsWindowWidget(prev) && m_hWnd->isAncestorOf(prev) && CanTakeFocus(prev)) {
            FocusControl(prev);
            return;
        }
    }
}

void CDialog::FocusFirstControl()
{
    QWidget* first = nullptr;
    afxui::ForEachControl(m_hWnd, [&first](QWidget* control) {
        if (first == nullptr && CanTakeFocus(control))
            first = control;
    });
    if (first != nullptr)
        FocusControl(first);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: {
        if (m_nCloseBoxID != 0) {
            // A disabled button (an operation under way) leaves the close
            // box without effect, as it leaves the user's click.
            QWidget* control =
                m_hWnd != nullptr ? afxui::FindChildById(m_hWnd, static_cast<int>(m_nCloseBoxID)) : nullptr;
            auto* button = qobject_cast<QAbstractButton*>(control);
            if (button != nullptr && button->isEnabled())
                button->click();
            return 0;
        }
        // The close box of a dialog is its Cancel.
        QWidget* cancel = m_hWnd != nullptr ? afxui::FindChildById(m_hWnd, IDCANCEL) : nullptr;
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), static_cast<WORD>(BN_CLICKED)),
                    reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_GETDEFID:
        return GetDefID();
    case DM_SETDEFID:
        SetDefID(static_cast<UINT>(wParam));
        return TRUE;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

BOOL CDialog::HandleEnter()
{
    QWidget* focus = m_hWnd->focusWidget();
    if (auto* button = qobject_cast<QPushButton*>(focus); button != nullptr && afxui::IsWindowWidget(button)) {
        button->click();
        return TRUE;
    }
    const int target = m_nDefID != 0 ? static_cast<int>(m_nDefID) : IDOK;
    QWidget* control = afxui::FindChildById(m_hWnd, target);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // A disabled default button leaves Enter without effect.
        if (button->isEnabled())
            button->click();
        return TRUE;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(target), static_cast<WORD>(BN_CLICKED)),
                reinterpret_cast<LPARAM>(control));
    return TRUE;
}

BOOL CDialog::OnQtEvent(QEvent* event)
{
    // Keys in a child dialog (a property page, a form view) belong to the
    // window around it.
    if (event->type() == QEvent::KeyPress && m_hWnd->isWindow()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && key->key() == Qt::Key_Escape) {
            QWidget* cancel = afxui::FindChildById(m_hWnd, IDCANCEL);
            SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), static_cast<WORD>(BN_CLICKED)),
                        reinterpret_cast<LPARAM>(cancel));
            return TRUE;
        }
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            return HandleEnter();
    }
    return CWnd::OnQtEvent(event);
}
