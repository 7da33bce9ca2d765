#include "widgets/CImageListBox.h"

#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QStyledItemDelegate>

IMPLEMENT_DYNAMIC(CImageListBox, CListBox)

namespace {

// Hands the list's item painting and sizes to the image list box.
class CPictureDelegate : public QStyledItemDelegate {
public:
    explicit CPictureDelegate(const CImageListBox& box) : m_box(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        m_box.DrawPicture(*painter, index.row(), option.rect, (option.state & QStyle::State_Selected) ? TRUE : FALSE);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        const CThumbnailDim& dim = m_box.GetThumbnailDim();
        return {dim.ItemWidth(), dim.ItemHeight()};
    }

private:
    const CImageListBox& m_box;
};

PictureLoader g_bitmapPictureLoader = nullptr;
PictureLoader g_metafilePictureLoader = nullptr;

} // namespace

void SetBitmapPictureLoader(PictureLoader loader)
{
    g_bitmapPictureLoader = loader;
}

void SetMetafilePictureLoader(PictureLoader loader)
{
    g_metafilePictureLoader = loader;
}

CImageListBox::CImageListBox() = default;

CImageListBox::~CImageListBox()
{
    if (auto* list = qobject_cast<QListWidget*>(m_hWnd))
        list->setItemDelegate(nullptr);
}

BOOL CImageListBox::AttachToDialog(UINT nID, CWnd* pParent, const CThumbnailDim& dim, BOOL bBitmapPictures)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    auto* list = qobject_cast<QListWidget*>(m_hWnd);
    if (list == nullptr)
        return FALSE;
    m_dim = dim;
    m_bBitmapPictures = bBitmapPictures;
    // Thumbnails run down a column and wrap into the next.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setUniformItemSizes(true);
    list->setGridSize(QSize(m_dim.ItemWidth(), m_dim.ItemHeight()));
    auto delegate = std::make_unique<CPictureDelegate>(*this);
    list->setItemDelegate(delegate.get());
    m_delegate = std::move(delegate);
    return TRUE;
}

int CImageListBox::AddPicture(LPCTSTR lpszPath)
{
    std::unique_ptr<CListPicture> picture = LoadPicture(lpszPath, m_bBitmapPictures);
    if (picture == nullptr)
        return kPictureNotLoaded;
    const int nIndex = AddString("");
    if (nIndex < 0)
        return kPictureNotLoaded;
    SetItemDataPtr(nIndex, picture.get());
    m_pictures.insert(m_pictures.begin() + nIndex, std::move(picture));
    return nIndex;
}

int CImageListBox::DeletePicture(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_pictures.size()))
        return LB_ERR;
    const int nLeft = DeleteString(static_cast<UINT>(nIndex));
    m_pictures.erase(m_pictures.begin() + nIndex);
    return nLeft;
}

void CImageListBox::DeleteAllPictures()
{
    ResetContent();
    m_pictures.clear();
}

const CListPicture* CImageListBox::GetPicture(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_pictures.size()))
        return nullptr;
    return m_pictures[static_cast<std::size_t>(nIndex)].get();
}

void CImageListBox::DrawPicture(QPainter& painter, int nIndex, const QRect& item, BOOL bSelected) const
{
    if (const CListPicture* picture = GetPicture(nIndex))
        picture->Draw(painter, item.adjusted(m_dim.nMarginX, m_dim.nMarginY, -m_dim.nMarginX, -m_dim.nMarginY));
    painter.setPen(QPen(bSelected ? Qt::black : Qt::white));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(item.adjusted(0, 0, -1, -1));
}

std::unique_ptr<CListPicture> CImageListBox::LoadPicture(LPCTSTR lpszPath, BOOL bBitmap)
{
    const PictureLoader loader = bBitmap ? g_bitmapPictureLoader : g_metafilePictureLoader;
    return loader != nullptr ? loader(lpszPath) : nullptr;
}
