// Turns the Qt signals of controls into the notifications a Win32 parent
// window receives: WM_COMMAND with a notification code for buttons, edits,
// combo and list boxes and statics, WM_NOTIFY with a record for list, tree,
// tab and date controls.
//
// Notifications that Win32 sends only for the user's own actions (a combo
// or list selection, a tab change) are tied to Qt signals that also fire
// for programmatic changes; the control classes block their widget's
// signals while they change it on the program's behalf.

#include "platform/ui/ControlWidgets.h"
#include "platform/ui/ControlWiring.h"
#include "platform/ui/CWnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>

namespace {

// Focus and click events of controls, which Qt has no signals for.
class CControlEventFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = qobject_cast<QWidget*>(watched);
        if (control == nullptr || !afxui::IsWindowWidget(control))
            return false;
        const AfxControlKind kind = afxui::KindOf(control);
        switch (event->type()) {
        case QEvent::FocusIn:
            Notify(control, FocusCode(kind, true));
            break;
        case QEvent::FocusOut:
            Notify(control, FocusCode(kind, false));
            break;
        case QEvent::MouseButtonRelease:
            if (kind == AfxControlKind::Static && (afxui::StoredStyle(control) & SS_NOTIFY))
                afxui::NotifyCommand(control, STN_CLICKED);
            break;
        case QEvent::MouseButtonDblClick:
            if (kind == AfxControlKind::Static && (afxui::StoredStyle(control) & SS_NOTIFY))
                afxui::NotifyCommand(control, STN_DBLCLK);
            if (kind == AfxControlKind::ComboBox)
                afxui::NotifyCommand(control, CBN_DBLCLK);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static int FocusCode(AfxControlKind kind, bool in)
    {
        switch (kind) {
        case AfxControlKind::Edit:
            return in ? EN_SETFOCUS : EN_KILLFOCUS;
        case AfxControlKind::ComboBox:
            return in ? CBN_SETFOCUS : CBN_KILLFOCUS;
        case AfxControlKind::ListBox:
            return in ? LBN_SETFOCUS : LBN_KILLFOCUS;
        case AfxControlKind::Button:
        case AfxControlKind::CheckBox:
        case AfxControlKind::RadioButton:
            return in ? BN_SETFOCUS : BN_KILLFOCUS;
        default:
            return -1;
        }
    }

    static void Notify(QWidget* control, int code)
    {
        if (code >= 0)
            afxui::NotifyCommand(control, code);
    }
};

QObject* ControlEvents()
{
    static CControlEventFilter* filter = new CControlEventFilter;
    return filter;
}

void WireButton(QWidget* control)
{
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button == nullptr)
        return;
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { afxui::NotifyCommand(button, BN_CLICKED); });
}

void WireEdit(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
            afxui::NotifyCommand(edit, EN_UPDATE);
            afxui::NotifyCommand(edit, EN_CHANGE);
        });
        return;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        QObject::connect(text, &QPlainTextEdit::textChanged, text, [text] {
            afxui::NotifyCommand(text, EN_UPDATE);
            afxui::NotifyCommand(text, EN_CHANGE);
        });
    }
}

void WireCombo(QWidget* control)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo == nullptr)
        return;
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] {
        afxui::NotifyCommand(combo, CBN_SELCHANGE);
    });
    QObject::connect(combo, &QComboBox::activated, combo, [combo] { afxui::NotifyCommand(combo, CBN_SELENDOK); });
    if (QLineEdit* edit = combo->lineEdit()) {
        QObject::connect(edit, &QLineEdit::textEdited, combo, [combo] {
            afxui::NotifyCommand(combo, CBN_EDITUPDATE);
            afxui::NotifyCommand(combo, CBN_EDITCHANGE);
        });
    }
}

void WireList(QWidget* control)
{
    auto* list = qobject_cast<QListWidget*>(control);
    if (list == nullptr)
        return;
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        if (afxui::StoredStyle(list) & LBS_NOTIFY)
            afxui::NotifyCommand(list, LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] {
        if (afxui::StoredStyle(list) & LBS_NOTIFY)
            afxui::NotifyCommand(list, LBN_DBLCLK);
    });
}

void WireTab(QWidget* control)
{
    auto* tab = dynamic_cast<CAfxTabWidget*>(control);
    if (tab == nullptr)
        return;
    QObject::connect(tab->bar, &QTabBar::currentChanged, tab, [tab] {
        NMHDR header;
        afxui::NotifyParent(tab, header, TCN_SELCHANGE);
    });
}

// A slider tells its parent of the user's moves as a scroll bar does.
void WireSlider(QWidget* control)
{
    auto* slider = qobject_cast<QSlider*>(control);
    if (slider == nullptr)
        return;
    auto report = [slider](UINT code) {
        QWidget* parent = afxui::LogicalParent(slider);
        CWnd* parentWnd = parent != nullptr ? afxui::PermanentWnd(parent) : nullptr;
        if (parentWnd == nullptr)
            return;
        const UINT message = slider->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
        parentWnd->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(slider->value())),
                               reinterpret_cast<LPARAM>(afxui::WrapperFor(slider)));
    };
    QObject::connect(slider, &QSlider::valueChanged, slider, [report] { report(SB_THUMBPOSITION); });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [report] { report(SB_ENDSCROLL); });
}

void WireDateTime(QWidget* control)
{
    auto* edit = qobject_cast<QDateTimeEdit*>(control);
    if (edit == nullptr)
        return;
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit, [edit] {
        NMHDR header;
        afxui::NotifyParent(edit, header, DTN_DATETIMECHANGE);
    });
}

} // namespace

namespace afxui {

void WireControl(QWidget* control, AfxControlKind kind)
{
    control->installEventFilter(ControlEvents());
    switch (kind) {
    case AfxControlKind::Button:
    case AfxControlKind::CheckBox:
    case AfxControlKind::RadioButton:
        WireButton(control);
        break;
    case AfxControlKind::Edit:
        WireEdit(control);
        break;
    case AfxControlKind::ComboBox:
        WireCombo(control);
        break;
    case AfxControlKind::ListBox:
        WireList(control);
        break;
    case AfxControlKind::ListCtrl:
        WireListCtrl(control);
        break;
    case AfxControlKind::TreeCtrl:
        WireTreeCtrl(control);
        break;
    case AfxControlKind::Tab:
        WireTab(control);
        break;
    case AfxControlKind::Slider:
        WireSlider(control);
        break;
    case AfxControlKind::DateTime:
        WireDateTime(control);
        break;
    default:
        break;
    }
}

} // namespace afxui
