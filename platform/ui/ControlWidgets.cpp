#include "platform/ui/ControlWidgets.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/WndWidgets.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIconEngine>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QPointer>
#include <QStyle>
#include <QStackedLayout>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace {

constexpr const char* kClientAreaProperty = "quorixClientArea";

// Win32 measures dialogs in units of the dialog font: a quarter of the
// average character width across, an eighth of the character height down.
constexpr double kHorizontalUnitsPerChar = 4.0;
constexpr double kVerticalUnitsPerChar = 8.0;

Qt::Alignment CellAlignment(const CString& align)
{
    const QString name = AfxToQt(align);
    if (name == QLatin1String("left"))
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (name == QLatin1String("right"))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (name == QLatin1String("center"))
        return Qt::AlignCenter;
    if (name == QLatin1String("top"))
        return Qt::AlignTop;
    if (name == QLatin1String("bottom"))
        return Qt::AlignBottom;
    return {};
}

QWidget* CreateStatic(DWORD style, const QString& text, QWidget* parent)
{
    const DWORD type = style & 0x1F;
    if (type == SS_ETCHEDHORZ) {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    if (type == SS_ETCHEDFRAME || type == SS_BLACKFRAME) {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(type == SS_ETCHEDFRAME ? QFrame::Sunken : QFrame::Plain);
        return frame;
    }
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(type != SS_LEFTNOWORDWRAP);
    Qt::Alignment horizontal = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignVCenter);
    if (style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

QWidget* CreateEdit(DWORD style, const QString& text, QWidget* parent)
{
    if (style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        edit->setReadOnly((style & ES_READONLY) != 0);
        edit->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setTabChangesFocus(true);
        return edit;
    }
    auto* edit = new QLineEdit(text, parent);
    if (style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    edit->setReadOnly((style & ES_READONLY) != 0);
    if (style & ES_NUMBER)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (style & ES_CENTER)
        edit->setAlignment(Qt::AlignCenter);
    else if (style & ES_RIGHT)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (style & (ES_UPPERCASE | ES_LOWERCASE)) {
        const bool upper = (style & ES_UPPERCASE) != 0;
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, upper](const QString& typed) {
            const QString cased = upper ? typed.toUpper() : typed.toLower();
            if (cased == typed)
                return;
            const int cursor = edit->cursorPosition();
            edit->setText(cased);
            edit->setCursorPosition(cursor);
        });
    }
    return edit;
}

QWidget* CreateButton(AfxControlKind kind, DWORD style, const QString& text, QWidget* parent)
{
    switch (kind) {
    case AfxControlKind::CheckBox: {
        auto* box = new QCheckBox(text, parent);
        const DWORD type = style & BS_TYPEMASK;
        box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        return box;
    }
    case AfxControlKind::RadioButton: {
        auto* radio = new QRadioButton(text, parent);
        radio->setAutoExclusive(false);
        return radio;
    }
    case AfxControlKind::GroupBox: {
        auto* group = new QGroupBox(text, parent);
        new QGridLayout(group);
        return group;
    }
    default: {
        auto* button = new QPushButton(text, parent);
        button->setAutoDefault(false);
        button->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return button;
    }
    }
}

QWidget* CreateCombo(DWORD style, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable((style & 0x3) != CBS_DROPDOWNLIST);
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->isEditable())
        combo->setCompleter(nullptr);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    return combo;
}

QWidget* CreateList(DWORD style, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    if (style & LBS_EXTENDEDSEL)
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    else if (style & LBS_MULTIPLESEL)
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    else
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QWidget* CreateListView(DWORD style, QWidget* parent)
{
    auto* view = new QTreeWidget(parent);
    view->setColumnCount(0);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                   : QAbstractItemView::ExtendedSelection);
    view->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
    view->header()->setSectionsClickable((style & LVS_NOSORTHEADER) == 0);
    // A list without a header offers no way to widen a column: its last
    // column fills the list, so that no item is cut off.
    view->header()->setStretchLastSection((style & LVS_NOCOLUMNHEADER) != 0);
    view->setEditTriggers((style & LVS_EDITLABELS) ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                                    : QAbstractItemView::NoEditTriggers);
    return view;
}

QWidget* CreateTree(DWORD style, QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setEditTriggers((style & TVS_EDITLABELS) ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                                   : QAbstractItemView::NoEditTriggers);
    return tree;
}

QWidget* CreateProgress(DWORD style, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setOrientation((style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    return bar;
}

QWidget* CreateSlider(DWORD style, QWidget* parent)
{
    auto* slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    slider->setRange(0, 100);
    if (!(style & TBS_NOTICKS))
        slider->setTickPosition((style & TBS_VERT) ? QSlider::TicksRight : QSlider::TicksBelow);
    return slider;
}

// The check in front of a picker's field that Windows shows with
// DTS_SHOWNONE: it starts checked.
void AddDateTimeSetAction(QDateTimeEdit* edit)
{
    auto* field = edit->findChild<QLineEdit*>();
    if (field == nullptr)
        return;
    auto* set = new QAction(edit);
    set->setObjectName(QString::fromLatin1(afxui::kDateTimeSetAction));
    set->setCheckable(true);
    set->setChecked(true);
    QObject::connect(set, &QAction::toggled, edit, [edit](bool bChecked) { afxui::ShowDateTimeNone(edit, !bChecked); });
    afxui::ShowDateTimeNone(edit, false);
    field->addAction(set, QLineEdit::LeadingPosition);
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, set, [set] { set->setChecked(true); });
}

QWidget* CreateDateTime(DWORD style, QWidget* parent)
{
    auto* edit = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    const bool timeOnly = (style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    edit->setDisplayFormat(afxui::DefaultDateTimeFormat(style));
    edit->setCalendarPopup(!timeOnly && !(style & DTS_UPDOWN));
    if (style & DTS_SHOWNONE)
        AddDateTimeSetAction(edit);
    return edit;
}

QWidget* CreateWidget(AfxControlKind kind, DWORD style, const QString& text, QWidget* parent)
{
    switch (kind) {
    case AfxControlKind::Static:
        return CreateStatic(style, text, parent);
    case AfxControlKind::Edit:
        return CreateEdit(style, text, parent);
    case AfxControlKind::Button:
    case AfxControlKind::CheckBox:
    case AfxControlKind::RadioButton:
    case AfxControlKind::GroupBox:
        return CreateButton(kind, style, text, parent);
    case AfxControlKind::ComboBox:
        return CreateCombo(style, parent);
    case AfxControlKind::ListBox:
        return CreateList(style, parent);
    case AfxControlKind::ListCtrl:
        return CreateListView(style, parent);
    case AfxControlKind::TreeCtrl:
        return CreateTree(style, parent);
    case AfxControlKind::Spin:
        return new CAfxSpinWidget(style, parent);
    case AfxControlKind::Progress:
        return CreateProgress(style, parent);
    case AfxControlKind::Slider:
        return CreateSlider(style, parent);
    case AfxControlKind::Tab:
        return new CAfxTabWidget(parent);
    case AfxControlKind::DateTime:
        return CreateDateTime(style, parent);
    case AfxControlKind::Animate:
        return new CAfxAnimateWidget(style, parent);
    default:
        return new CAfxWidget(parent);
    }
}

void AddInitialItems(QWidget* widget, const CDialogControlTemplate& control)
{
    for (const CString& item : control.items) {
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->addItem(AfxToQt(item));
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            list->addItem(AfxToQt(item));
    }
    if (control.style & ((control.kind == AfxControlKind::ComboBox) ? CBS_SORT : LBS_SORT)) {
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->model()->sort(0);
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            list->sortItems();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QSignalBlocker quiet(combo);
        combo->setCurrentIndex(-1);
    }
}

void BuildInto(const std::vector<CDialogControlTemplate>& controls, QWidget* parent, QGridLayout* grid)
{
    for (const CDialogControlTemplate& control : controls) {
        QWidget* widget = afxui::CreateControl(control.kind, control.nID, control.style, AfxToQt(control.text), parent);
        AddInitialItems(widget, control);
        grid->addWidget(widget, control.row, control.col, control.rowSpan, control.colSpan, CellAlignment(control.align));
        if (control.kind == AfxControlKind::GroupBox)
            BuildInto(control.children, widget, static_cast<QGridLayout*>(widget->layout()));
    }
}

// Radio buttons form a group from a control with WS_GROUP up to the next
// one, as the dialog manager groups them; within a group one is checked.
void GroupRadioButtons(QWidget* window, const std::vector<QWidget*>& order)
{
    QButtonGroup* current = nullptr;
    for (QWidget* control : order) {
        if (afxui::StoredStyle(control) & WS_GROUP)
            current = nullptr;
        auto* radio = qobject_cast<QRadioButton*>(control);
        if (radio == nullptr)
            continue;
        if (current == nullptr) {
            current = new QButtonGroup(window);
            current->setExclusive(true);
        }
        current->addButton(radio);
    }
}

// A label's mnemonic moves the focus to the control after it; an up-down
// control with UDS_AUTOBUDDY takes the control before it as its buddy.
void LinkNeighbours(const std::vector<QWidget*>& order)
{
    for (size_t i = 0; i < order.size(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(order[i])) {
            const bool prefix = !(afxui::StoredStyle(label) & SS_NOPREFIX);
            if (!prefix || !label->text().contains(QLatin1Char('&')))
                continue;
            for (size_t j = i + 1; j < order.size(); ++j) {
                AfxControlKind kind = afxui::KindOf(order[j]);
                if (kind != AfxControlKind::Static && kind != AfxControlKind::GroupBox) {
                    label->setBuddy(order[j]);
                    break;
                }
            }
        }
        auto* spin = dynamic_cast<CAfxSpinWidget*>(order[i]);
        if (spin != nullptr && i > 0 && (afxui::StoredStyle(spin) & UDS_AUTOBUDDY))
            spin->buddy = order[i - 1];
    }
}

} // namespace

// ---------------------------------------------------------------------------

namespace afxui {

QString DefaultDateTimeFormat(DWORD style)
{
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        return QStringLiteral("h:mm:ss AP");
    if (style & DTS_LONGDATEFORMAT)
        return QStringLiteral("dddd, MMMM d, yyyy");
    return QStringLiteral("M/d/yyyy");
}

QWidget* CreateControl(AfxControlKind kind, int nID, DWORD style, const QString& text, QWidget* parent)
{
    QWidget* widget = CreateWidget(kind, style, text, parent);
    MarkWindow(widget, kind, nID, style);
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    if (!(style & WS_VISIBLE))
        widget->setHidden(true);
    else if (parent != nullptr && parent->isVisible())
        widget->show(); // Qt leaves a child created in a shown window hidden
    if (style & WS_DISABLED)
        widget->setEnabled(false);
    WireControl(widget, kind);
    return widget;
}

void BuildTemplateControls(const CDialogTemplate& dialogTemplate, QWidget* window)
{
    auto* grid = new QGridLayout(window);
    BuildInto(dialogTemplate.controls, window, grid);
    std::vector<QWidget*> order;
    ForEachControl(window, [&](QWidget* control) { order.push_back(control); });
    GroupRadioButtons(window, order);
    LinkNeighbours(order);
    if (dialogTemplate.width > 0 || dialogTemplate.height > 0)
        window->setMinimumSize(DialogUnitsToPixels(window, dialogTemplate.width, dialogTemplate.height));
}

QWidget* ClientArea(QWidget* window)
{
    if (window == nullptr)
        return nullptr;
    auto* area = qobject_cast<QWidget*>(qvariant_cast<QObject*>(window->property(kClientAreaProperty)));
    return area != nullptr ? area : window;
}

void SetClientArea(QWidget* window, QWidget* area)
{
    window->setProperty(kClientAreaProperty, QVariant::fromValue(static_cast<QObject*>(area)));
}

void PlaceChildWindow(QWidget* parent, QWidget* child)
{
    QWidget* area = ClientArea(parent);
    if (child->parentWidget() != area)
        child->setParent(area);
    if (area == parent)
        return;
    if (auto* grid = qobject_cast<QGridLayout*>(area->layout()))
        grid->addWidget(child, 0, 0);
}

QSize DialogUnitsToPixels(const QWidget* window, int width, int height)
{
    const QFontMetrics metrics(window->font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double charWidth = metrics.horizontalAdvance(alphabet) / 52.0;
    const double charHeight = metrics.height();
    return QSize(static_cast<int>(width * charWidth / kHorizontalUnitsPerChar + 0.5),
                 static_cast<int>(height * charHeight / kVerticalUnitsPerChar + 0.5));
}

// The icon of a picker's none check. A style makes its standard icons anew
// on each request, looking up every size of each in the icon theme; the
// report bars' pickers ask for them many times as the program starts.
// Kept for the style they came from.
namespace {

// A style's standard icon, asked of the style when it is first drawn or
// measured: the first lookup in the icon theme reads the theme's index,
// which a start whose pickers stay hidden need not pay.
class CDeferredStandardIconEngine : public QIconEngine {
public:
    CDeferredStandardIconEngine(QStyle* style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QString iconName() override { return Icon().name(); }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("CDeferredStandardIconEngine"); }
    QIconEngine* clone() const override
    {
        auto* copy = new CDeferredStandardIconEngine(m_style, m_which);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    const QIcon& Icon()
    {
        if (!m_icon) {
            QStyle* style = m_style != nullptr ? m_style.data() : QApplication::style();
            m_icon = style->standardIcon(m_which);
        }
        return *m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

QIcon DateTimeNoneIcon(QStyle* style, bool bNone)
{
    static QPointer<QStyle> iconsStyle;
    static QIcon none;
    static QIcon set;
    if (iconsStyle != style) {
        iconsStyle = style;
        none = QIcon(new CDeferredStandardIconEngine(style, QStyle::SP_DialogCancelButton));
        set = QIcon(new CDeferredStandardIconEngine(style, QStyle::SP_DialogApplyButton));
    }
    return bNone ? none : set;
}
} // namespace

void ShowDateTimeNone(QWidget* picker, bool bNone)
{
    auto* set = picker->findChild<QAction*>(QString::fromLatin1(kDateTimeSetAction));
    if (set == nullptr)
        return;
    {
        const QSignalBlocker quiet(set);
        set->setChecked(!bNone);
    }
    set->setIcon(DateTimeNoneIcon(picker->style(), bNone));
    set->setToolTip(bNone ? QStringLiteral("No time: click to set one") : QStringLiteral("Click for no time"));
    // The time of a picker in the none state is shown, greyed, but holds no
    // value.
    QPalette palette = picker->palette();
    palette.setColor(QPalette::Text, bNone ? picker->palette().color(QPalette::Disabled, QPalette::Text)
                                           : QApplication::palette(picker).color(QPalette::Text));
    picker->setPalette(palette);
}

} // namespace afxui

// ---------------------------------------------------------------------------

CAfxSpinWidget::CAfxSpinWidget(DWORD style, QWidget* parent) : QWidget(parent), m_style(style)
{
    const bool horizontal = (style & UDS_HORZ) != 0;
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                                    : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    layout->addWidget(horizontal ? down : up);
    layout->addWidget(horizontal ? up : down);
    QObject::connect(up, &QToolButton::clicked, this, [this] { Step(+1); });
    QObject::connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

int CAfxSpinWidget::CurrentPos() const
{
    if (buddy && (m_style & UDS_SETBUDDYINT)) {
        bool ok = false;
        int value = afxui::WindowText(buddy).remove(QLatin1Char(',')).trimmed().toInt(&ok, base);
        if (ok)
            return value;
    }
    return pos;
}

void CAfxSpinWidget::SetPos(int value)
{
    const int low = qMin(lower, upper);
    const int high = qMax(lower, upper);
    pos = qBound(low, value, high);
    if (buddy && (m_style & UDS_SETBUDDYINT))
        afxui::SetWindowText(buddy, QString::number(pos, base));
}

void CAfxSpinWidget::Step(int direction)
{
    // The up arrow moves towards the upper bound, which may be the smaller.
    const int delta = upper >= lower ? direction : -direction;
    const int current = CurrentPos();
    NMUPDOWN notify;
    notify.iPos = current;
    notify.iDelta = delta;
    if (afxui::NotifyParent(this, notify.hdr, UDN_DELTAPOS) != 0)
        return; // the parent refused the change
    const int low = qMin(lower, upper);
    const int high = qMax(lower, upper);
    int next = current + notify.iDelta;
    if (next < low || next > high) {
        if (!(m_style & UDS_WRAP))
            next = qBound(low, next, high);
        else
            next = next < low ? high : low;
    }
    SetPos(next);
    QWidget* parent = afxui::LogicalParent(this);
    CWnd* parentWnd = parent != nullptr ? afxui::PermanentWnd(parent) : nullptr;
    if (parentWnd == nullptr)
        return;
    const UINT message = (m_style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    parentWnd->SendMessage(message, MAKEWPARAM(static_cast<WORD>(SB_THUMBPOSITION), static_cast<WORD>(pos)),
                           reinterpret_cast<LPARAM>(afxui::WrapperFor(this)));
}

CAfxTabWidget::CAfxTabWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)), area(new QWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(area, 1);
    auto* pages = new QGridLayout(area);
    pages->setContentsMargins(4, 4, 4, 4);
    afxui::SetClientArea(this, area);
}

CAfxAnimateWidget::CAfxAnimateWidget(DWORD style, QWidget* parent) : QLabel(parent), m_style(style)
{
    if (style & ACS_CENTER)
        setAlignment(Qt::AlignCenter);
}

bool CAfxAnimateWidget::Open(const QString& path)
{
    Close();
    auto* movie = new QMovie(path, QByteArray(), this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    m_movie = movie;
    setMovie(m_movie);
    if (m_style & ACS_AUTOPLAY)
        m_movie->start();
    else
        m_movie->jumpToFrame(0);
    return true;
}

void CAfxAnimateWidget::Close()
{
    if (m_movie == nullptr)
        return;
    m_movie->stop();
    setMovie(nullptr);
    delete m_movie;
    m_movie = nullptr;
    clear();
}

bool CAfxAnimateWidget::Play()
{
    if (m_movie == nullptr)
        return false;
    m_movie->start();
    return true;
}

void CAfxAnimateWidget::Stop()
{
    if (m_movie != nullptr)
        m_movie->stop();
}
