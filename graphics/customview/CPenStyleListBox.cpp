#include "graphics/customview/CPenStyleListBox.h"

#include "platform/ui/CGdiObject.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class CPenStyleDelegate : public QStyledItemDelegate {
public:
    explicit CPenStyleDelegate(const CPenStyleListBox& box) : m_box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        m_box.DrawItem(*painter, index.row(), option.rect, (option.state & QStyle::State_Selected) ? TRUE : FALSE);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), m_box.GetItemHeightPixels()};
    }

private:
    const CPenStyleListBox& m_box;
};

Qt::PenStyle QtPenStyleOf(int nStyle)
{
    switch (nStyle) {
    case PS_DASH:
        return Qt::DashLine;
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case PS_NULL:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CPenStyleListBox, CListBox)

CPenStyleListBox::CPenStyleListBox() = default;

CPenStyleListBox::~CPenStyleListBox()
{
    if (auto* list = qobject_cast<QListWidget*>(m_hWnd))
        list->setItemDelegate(nullptr);
}

BOOL CPenStyleListBox::AttachToDialog(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (list == nullptr)
        return FALSE;
    list->setResizeMode(QListView::Adjust);
    auto delegate = std::make_unique<CPenStyleDelegate>(*this);
    list->setItemDelegate(delegate.get());
    m_delegate = std::move(delegate);
    return TRUE;
}

int CPenStyleListBox::GetItemHeightPixels() const
{
    CRect client;
    GetClientRect(&client);
    const int nHeight = client.Height() / kStyleCount;
    return nHeight > 0 ? nHeight : 1;
}

int CPenStyleListBox::AddStyle(int nStyle)
{
    // The items have no text; the style is all they carry.
    const int nIndex = AddString("");
    if (nIndex >= 0)
        SetItemData(nIndex, static_cast<DWORD_PTR>(nStyle));
    return nIndex;
}

void CPenStyleListBox::DrawItem(QPainter& painter, int nIndex, const QRect& item, BOOL bSelected) const
{
    painter.fillRect(item, Qt::white);
    const int nStyle = static_cast<int>(GetItemData(nIndex));
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setStyle(QtPenStyleOf(nStyle));
    painter.setPen(pen);
    const int y = item.top() + item.height() / 2;
    painter.drawLine(item.left() + 5, y, item.right() - 5, y);
    if (bSelected) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(item, Qt::white);
    }
}
