#include "platform/ui/QtBridge.h"

#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// The part of the window's screen that windows may use.
QRect ScreenArea(const QWidget* widget)
{
    QScreen* screen = widget->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

constexpr const char* kKindProperty = "quorixKind";
constexpr const char* kIdProperty = "quorixId";
constexpr const char* kStyleProperty = "quorixStyle";
constexpr const char* kTextProperty = "quorixText";

using WidgetKey = const QObject*;

WidgetKey Key(const QWidget* widget)
{
    return static_cast<const QObject*>(widget);
}

std::unordered_map<WidgetKey, CWnd*>& Permanents()
{
    static std::unordered_map<WidgetKey, CWnd*> map;
    return map;
}

std::unordered_map<WidgetKey, std::unique_ptr<CWnd>>& WindowWrappers()
{
    static std::unordered_map<WidgetKey, std::unique_ptr<CWnd>> map;
    return map;
}

// A live window's kind and id, as its properties hold them: the lookups by
// id read them for every control they pass, and reading a property by name
// searches the widget's whole class chain first.
struct WindowMarks {
    AfxControlKind kind = AfxControlKind::None;
    int nID = 0;
};

std::unordered_map<WidgetKey, WindowMarks>& LiveWindows()
{
    static std::unordered_map<WidgetKey, WindowMarks> map;
    return map;
}

const WindowMarks* MarksOf(const QWidget* widget)
{
    const auto found = LiveWindows().find(Key(widget));
    return found != LiveWindows().end() ? &found->second : nullptr;
}


// Keeps the wrapper of a window that is gone until Qt's next deletion pass.
// The wrapper may be running one of its own functions when its window goes
// (DestroyWindow on a control got from GetDlgItem, a click whose handler
// destroys the button), so it must outlive that call, as the widget does.
class RetiredWrapper final : public QObject {
public:
    RetiredWrapper(std::unique_ptr<CWnd> wrapper, QObject* parent) : QObject(parent), m_wrapper(std::move(wrapper)) {}

private:
    std::unique_ptr<CWnd> m_wrapper;
};

void DropWrapper(WidgetKey key)
{
    auto it = WindowWrappers().find(key);
    if (it == WindowWrappers().end())
        return;
    std::unique_ptr<CWnd> wrapper = std::move(it->second);
    WindowWrappers().erase(it);
    wrapper->m_hWnd = nullptr;
    QObject* application = QCoreApplication::instance();
    if (application == nullptr) {
        // Windows deleted after the application: no deletion pass comes.
        static std::vector<std::unique_ptr<CWnd>> lateWrappers;
        lateWrappers.push_back(std::move(wrapper));
        return;
    }
    // A child of the application, so that one still waiting when the
    // application ends goes with it.
    auto* retired = new RetiredWrapper(std::move(wrapper), application);
    retired->deleteLater();
}

bool IsContainerForLookup(const QWidget* widget)
{
    if (widget->isWindow())
        return false;
    if (!afxui::IsWindowWidget(widget))
        return true;
    return afxui::KindOf(widget) == AfxControlKind::GroupBox;
}

void VisitControls(const QWidget* parent, const std::function<bool(QWidget*)>& visit)
{
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || child->isWindow())
            continue;
        if (afxui::IsWindowWidget(child) && !visit(child))
            return;
        if (IsContainerForLookup(child))
            VisitControls(child, visit);
    }
}

} // namespace

// Called by Qt when a widget of the layer is gone, whoever deleted it.
void AfxReleaseDestroyedWidget(QObject* object)
{
    LiveWindows().erase(object);
    DropWrapper(object);
    auto it = Permanents().find(object);
    if (it == Permanents().end())
        return;
    CWnd* wnd = it->second;
    Permanents().erase(it);
    if (static_cast<const QObject*>(wnd->m_hWnd) == object)
        wnd->ReleaseWindow(TRUE);
}

namespace afxui {

void MarkWindow(QWidget* widget, AfxControlKind kind, int nID, DWORD style)
{
    widget->setProperty(kKindProperty, static_cast<int>(kind));
    widget->setProperty(kIdProperty, nID);
    widget->setProperty(kStyleProperty, static_cast<uint>(style));
    if (LiveWindows().insert_or_assign(Key(widget), WindowMarks{kind, nID}).second)
        QObject::connect(widget, &QObject::destroyed, [](QObject* object) { AfxReleaseDestroyedWidget(object); });
}

bool IsWindowWidget(const QWidget* widget)
{
    return widget != nullptr && MarksOf(widget) != nullptr;
}

AfxControlKind KindOf(const QWidget* widget)
{
    const WindowMarks* marks = widget != nullptr ? MarksOf(widget) : nullptr;
    return marks != nullptr ? marks->kind : AfxControlKind::None;
}

int ControlId(const QWidget* widget)
{
    if (widget == nullptr)
        return 0;
    // A window marked dead keeps its id.
    if (const WindowMarks* marks = MarksOf(widget))
        return marks->nID;
    return widget->property(kIdProperty).toInt();
}

void SetControlId(QWidget* widget, int nID)
{
    widget->setProperty(kIdProperty, nID);
    if (auto found = LiveWindows().find(Key(widget)); found != LiveWindows().end())
        found->second.nID = nID;
}

DWORD StoredStyle(const QWidget* widget)
{
    return widget != nullptr ? static_cast<DWORD>(widget->property(kStyleProperty).toUInt()) : 0;
}

void SetStoredStyle(QWidget* widget, DWORD style)
{
    widget->setProperty(kStyleProperty, static_cast<uint>(style));
}

bool IsStyleChange(const QEvent* event)
{
    return event->type() == QEvent::DynamicPropertyChange &&
           static_cast<const QDynamicPropertyChangeEvent*>(event)->propertyName() == kStyleProperty;
}

void MarkDead(QWidget* widget)
{
    LiveWindows().erase(Key(widget));
    DropWrapper(Key(widget));
    Permanents().erase(Key(widget));
}

void Bind(QWidget* widget, CWnd* wnd)
{
    Permanents()[Key(widget)] = wnd;
}

void Unbind(QWidget* widget)
{
    Permanents().erase(Key(widget));
}

CWnd* PermanentWnd(const QWidget* widget)
{
    auto it = Permanents().find(Key(widget));
    return it != Permanents().end() ? it->second : nullptr;
}

CWnd* WrapperFor(QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    if (CWnd* permanent = PermanentWnd(widget))
        return permanent;
    if (!IsWindowWidget(widget))
        return nullptr;
    auto& wrappers = WindowWrappers();
    auto it = wrappers.find(Key(widget));
    if (it != wrappers.end())
        return it->second.get();
    std::unique_ptr<CWnd> wrapper(CreateWrapper(KindOf(widget)));
    wrapper->m_hWnd = widget;
    CWnd* result = wrapper.get();
    wrappers.emplace(Key(widget), std::move(wrapper));
    return result;
}

bool IsLiveWindow(const QWidget* widget)
{
    return IsWindowWidget(widget);
}

QWidget* LogicalParent(const QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above != nullptr; above = above->parentWidget()) {
        if (IsWindowWidget(above) && KindOf(above) != AfxControlKind::GroupBox)
            return above;
    }
    return nullptr;
}

QWidget* FindChildById(const QWidget* parent, int nID)
{
    QWidget* found = nullptr;
    VisitControls(parent, [&](QWidget* control) {
        if (ControlId(control) != nID)
            return true;
        found = control;
        return false;
    });
    return found;
}

void ForEachControl(const QWidget* parent, const std::function<void(QWidget*)>& visit)
{
    VisitControls(parent, [&](QWidget* control) {
        visit(control);
        return true;
    });
}

QString WindowText(const QWidget* widget)
{
    if (widget == nullptr)
        return {};
    if (widget->isWindow())
        return widget->windowTitle();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return text->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) {
        if (combo->isEditable())
            return combo->currentText();
        return combo->currentIndex() >= 0 ? combo->itemText(combo->currentIndex()) : QString();
    }
    if (auto* date = qobject_cast<const QDateTimeEdit*>(widget))
        return date->text();
    return widget->property(kTextProperty).toString();
}

void SetWindowText(QWidget* widget, const QString& text)
{
    if (widget == nullptr)
        return;
    if (widget->isWindow()) {
        widget->setWindowTitle(text);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
        return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        QString lines = text;
        lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        plain->setPlainText(lines);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->isEditable())
            combo->setEditText(text);
        return;
    }
    widget->setProperty(kTextProperty, text);
    widget->update();
}

void NotifyCommand(QWidget* control, int code)
{
    QWidget* parent = LogicalParent(control);
    CWnd* parentWnd = parent != nullptr ? PermanentWnd(parent) : nullptr;
    if (parentWnd == nullptr)
        return;
    WPARAM wParam = MAKEWPARAM(static_cast<WORD>(ControlId(control)), static_cast<WORD>(code));
    parentWnd->SendMessage(WM_COMMAND, wParam, reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(QWidget* control, NMHDR& header, int code)
{
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(static_cast<UINT>(ControlId(control)));
    header.code = static_cast<UINT>(code);
    QWidget* parent = LogicalParent(control);
    CWnd* parentWnd = parent != nullptr ? PermanentWnd(parent) : nullptr;
    if (parentWnd == nullptr)
        return 0;
    return parentWnd->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

WORD VirtualKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<WORD>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    default:
        return 0;
    }
}

QWidget* OwnerWidget(CWnd* parent)
{
    if (parent != nullptr && parent->m_hWnd != nullptr)
        return parent->m_hWnd->window();
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd != nullptr && mainWnd->m_hWnd != nullptr)
        return mainWnd->m_hWnd->window();
    return nullptr;
}

void CentreWindowOn(QWidget* window, const QWidget* owner)
{
    const QRect screen = ScreenArea(window);
    const QRect area = owner != nullptr && owner->isVisible() ? owner->window()->frameGeometry() : screen;
    QPoint topLeft = area.center() - QPoint(window->width() / 2, window->height() / 2);
    topLeft.setX(qBound(screen.left(), topLeft.x(), qMax(screen.left(), screen.right() - window->width())));
    topLeft.setY(qBound(screen.top(), topLeft.y(), qMax(screen.top(), screen.bottom() - window->height())));
    window->move(topLeft);
}

} // namespace afxui
