#include "widgets/CCheckComboBox.h"

#include "platform/ui/QtBridge.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <clocale>
#include <cstring>
#include <functional>

IMPLEMENT_DYNAMIC(CCheckComboBox, CComboBox)

namespace {

QComboBox* ComboOf(HWND hWnd)
{
    return qobject_cast<QComboBox*>(static_cast<QWidget*>(hWnd));
}

// Calls a handler for the events of the watched objects; the handler says
// whether it consumed the event.
class CEventHook : public QObject {
public:
    explicit CEventHook(std::function<bool(QObject*, QEvent*)> handler) : m_handler(std::move(handler)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_handler;
};

// Draws a list item as a check box square followed by the item's text.
class CCheckItemDelegate : public QStyledItemDelegate {
public:
    CCheckItemDelegate(CCheckComboBox& combo, QObject* parent) : QStyledItemDelegate(parent), m_pCombo(&combo) {}

    // The combo object is gone: its list draws plain items until it goes
    // too.
    void ForgetCombo() { m_pCombo = nullptr; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_pCombo == nullptr) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QPalette& palette = option.palette;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QFontMetrics metrics(option.font);
        const QRect item = option.rect;
        // The square spans the font's height and leading and 6 more pixels,
        // one pixel inside the item's top and bottom.
        const int squareRight = item.left() + metrics.height() + metrics.leading() + 6;
        const QRect square(QPoint(item.left(), item.top() + 1), QPoint(squareRight - 1, item.bottom() - 1));
        const QRect text(QPoint(squareRight, item.top()), item.bottomRight());

        painter->save();
        painter->fillRect(QRect(item.topLeft(), QPoint(squareRight - 1, item.bottom())), palette.base());
        QStyleOptionButton box;
        box.rect = square;
        box.state = QStyle::State_Enabled | (m_pCombo->GetCheck(index.row()) ? QStyle::State_On : QStyle::State_Off);
        box.palette = palette;
        QWidget* view = qobject_cast<QWidget*>(parent());
        QStyle* style = view != nullptr ? view->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, view);

        painter->fillRect(text, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->setFont(option.font);
        const QString label = QStringLiteral(" ") + index.data(Qt::DisplayRole).toString();
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          metrics.elidedText(label, Qt::ElideRight, text.width()));
        if (selected && (option.state & QStyle::State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.rect = item;
            focus.palette = palette;
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_pCombo != nullptr)
            size.setHeight(m_pCombo->GetItemHeight());
        return size;
    }

private:
    CCheckComboBox* m_pCombo;
};

bool IsSelectingKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

CCheckComboBox::CCheckComboBox() = default;
CCheckComboBox::~CCheckComboBox()
{
    if (m_itemDelegate != nullptr)
        static_cast<CCheckItemDelegate*>(m_itemDelegate.data())->ForgetCombo();
}

BOOL CCheckComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CComboBox::Create((dwStyle & ~0x3u) | CBS_DROPDOWNLIST, rect, pParentWnd, nID))
        return FALSE;
    TakeOverList();
    return TRUE;
}

BOOL CCheckComboBox::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CComboBox::SubclassDlgItem(nID, pParent))
        return FALSE;
    TakeOverList();
    return TRUE;
}

// The hooks are installed after the combo's own ones, so they see the
// list's events first.
void CCheckComboBox::TakeOverList()
{
    QComboBox* combo = ComboOf(m_hWnd);
    if (combo == nullptr)
        return;
    {
        QSignalBlocker quiet(combo);
        combo->setCurrentIndex(-1);
    }
    QAbstractItemView* list = combo->view();
    auto* delegate = new CCheckItemDelegate(*this, list);
    combo->setItemDelegate(delegate);
    m_itemDelegate = delegate;
    // Items added, removed or renamed change the joined text too.
    QAbstractItemModel* model = combo->model();
    auto invalidate = [this] { m_bTextValid = false; };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, invalidate);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, invalidate);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, invalidate);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, invalidate);

    // The viewport is taken now and only compared with: the list sends its
    // filters events (a child removed) while it is being destroyed, when it
    // can no longer be asked for its viewport.
    const QObject* viewport = list->viewport();
    m_listFilter = std::make_unique<CEventHook>([this, list, viewport](QObject* watched, QEvent* event) {
        if (watched == viewport) {
            if (event->type() == QEvent::MouseButtonPress) {
                const QModelIndex index = list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                if (index.isValid())
                    ToggleItemAt(index.row());
                return false;
            }
            // The list stays open while items are toggled.
            return event->type() == QEvent::MouseButtonRelease;
        }
        // The combo's own list handling picks the current item at the
        // shortcut check that comes before Enter's key press.
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            const QModelIndex current = list->currentIndex();
            if (current.isValid())
                ToggleItemAt(current.row());
            return true;
        }
        // Enter and Escape close the list without taking its item.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            ComboOf(m_hWnd)->hidePopup();
            return true;
        }
        return false;
    });
    list->installEventFilter(m_listFilter.get());
    list->viewport()->installEventFilter(m_listFilter.get());

    m_fieldFilter = std::make_unique<CEventHook>([this](QObject*, QEvent* event) {
        QComboBox* field = ComboOf(m_hWnd);
        switch (event->type()) {
        case QEvent::Paint: {
            QStylePainter painter(field);
            QStyleOptionComboBox option;
            option.initFrom(field);
            option.editable = false;
            option.frame = true;
            option.subControls = QStyle::SC_All;
            option.currentText = AfxToQt(GetJoinedText());
            painter.drawComplexControl(QStyle::CC_ComboBox, option);
            painter.drawControl(QStyle::CE_ComboBoxLabel, option);
            return true;
        }
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_Down)
                return false;
            return IsSelectingKey(key->key()) || (!key->text().isEmpty() && key->key() != Qt::Key_Space);
        }
        default:
            return false;
        }
    });
    combo->installEventFilter(m_fieldFilter.get());
}

int CCheckComboBox::SetCheck(int nIndex, BOOL bCheck)
{
    const int nResult = SetItemData(nIndex, static_cast<DWORD_PTR>(bCheck));
    if (nIndex >= 0 && nIndex < GetCount()) {
        m_bTextValid = false;
        if (QComboBox* combo = ComboOf(m_hWnd)) {
            combo->update();
            combo->view()->viewport()->update();
        }
    }
    return nResult;
}

BOOL CCheckComboBox::GetCheck(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    return GetItemData(nIndex) != 0 ? TRUE : FALSE;
}

BOOL CCheckComboBox::ToggleItemAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    SetCheck(nIndex, !GetCheck(nIndex));
    NotifySelChange();
    return TRUE;
}

void CCheckComboBox::NotifySelChange()
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(m_hWnd));
}

CString CCheckComboBox::MakeSeparator(const CString& localeSeparator)
{
    CString separator = localeSeparator.Left(kMaxLocaleSeparator);
    if (separator.IsEmpty())
        separator = ";";
    separator.TrimRight(' ');
    return separator + " ";
}

CString CCheckComboBox::LocaleListSeparator()
{
    const std::lconv* conventions = std::localeconv();
    const bool commaDecimal = conventions != nullptr && conventions->decimal_point != nullptr &&
                              CString(conventions->decimal_point) == ",";
    return commaDecimal ? ";" : ",";
}

void CCheckComboBox::BuildText()
{
    const CString separator = MakeSeparator(LocaleListSeparator());
    m_strText.Empty();
    bool first = true;
    for (int i = 0; i < GetCount(); ++i) {
        if (!GetCheck(i))
            continue;
        CString item;
        GetLBText(i, item);
        if (!first)
            m_strText += separator;
        m_strText += item;
        first = false;
    }
    m_bTextValid = true;
}

const CString& CCheckComboBox::GetJoinedText()
{
    if (!m_bTextValid)
        BuildText();
    return m_strText;
}

int CCheckComboBox::GetItemHeight() const
{
    if (m_hWnd == nullptr)
        return 0;
    const QFontMetrics metrics(m_hWnd->font());
    return metrics.height() + metrics.leading() + 2;
}

LRESULT CCheckComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETTEXTLENGTH)
        return GetJoinedText().GetLength();
    if (message != WM_GETTEXT)
        return CComboBox::WindowProc(message, wParam, lParam);
    auto* buffer = reinterpret_cast<LPTSTR>(lParam);
    const CString& text = GetJoinedText();
    if (buffer == nullptr)
        return 0;
    const int nMax = static_cast<int>(wParam);
    if (nMax > 0) {
        const int nCopy = text.GetLength() < nMax - 1 ? text.GetLength() : nMax - 1;
        std::memcpy(buffer, text.GetString(), static_cast<size_t>(nCopy));
        buffer[nCopy] = '\0';
    }
    return text.GetLength();
}
