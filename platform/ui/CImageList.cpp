#include "platform/ui/CImageList.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <utility>
#include <vector>

// Each picture with its icon, made once: a tree of thousands of items
// shows the same few icons, and a shared icon costs an item no memory.
struct CImageList::Images {
    struct Image {
        QPixmap pixmap;
        QIcon icon;
    };
    std::vector<Image> entries;
};

CImageList::CImageList() : m_images(std::make_unique<Images>()) {}

CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int, UINT, int, int)
{
    m_images->entries.clear();
    m_cx = cx > 0 ? cx : 16;
    m_bCreated = TRUE;
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    const CString path = AfxFindBitmapFile(nBitmapID);
    if (path.IsEmpty()) {
        TRACE("CImageList: bitmap %u is not in the resources\n", nBitmapID);
        return FALSE;
    }
    Create(cx, cx, ILC_MASK, 0, nGrow);
    return AddFile(path, crMask) >= 0 ? TRUE : FALSE;
}

int CImageList::AddFile(LPCTSTR lpszPath, COLORREF crMask)
{
    return AddImage(QImage(AfxToQt(lpszPath)), crMask);
}

int CImageList::AddNamedBitmap(LPCTSTR lpszName, COLORREF crMask)
{
    const CString path = AfxFindNamedBitmapFile(lpszName);
    return path.IsEmpty() ? -1 : AddFile(path, crMask);
}

int CImageList::AddImage(const QImage& strip, COLORREF crMask)
{
    if (strip.isNull())
        return -1;
    QPixmap whole = QPixmap::fromImage(strip);
    const QColor mask(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    whole.setMask(whole.createMaskFromColor(mask, Qt::MaskInColor));
    const int first = GetImageCount();
    for (int x = 0; x + m_cx <= whole.width(); x += m_cx) {
        QPixmap pixmap = whole.copy(x, 0, m_cx, whole.height());
        QIcon icon(pixmap);
        m_images->entries.push_back({std::move(pixmap), std::move(icon)});
    }
    return first;
}

BOOL CImageList::Remove(int nImage)
{
    if (nImage == -1) {
        m_images->entries.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    m_images->entries.erase(m_images->entries.begin() + nImage);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    m_images->entries.clear();
    m_bCreated = FALSE;
    return TRUE;
}

int CImageList::GetImageCount() const
{
    return static_cast<int>(m_images->entries.size());
}

QIcon CImageList::Icon(int nImage) const
{
    if (nImage < 0 || nImage >= GetImageCount())
        return QIcon();
    return m_images->entries[static_cast<size_t>(nImage)].icon;
}

BOOL CImageList::SetOverlayImage(int nImage, int nOverlay)
{
    if (nOverlay < 1 || nOverlay > 15 || nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    m_overlays[nOverlay] = nImage;
    return TRUE;
}

int CImageList::GetOverlayImage(int nOverlay) const
{
    return nOverlay >= 1 && nOverlay <= 15 ? m_overlays[nOverlay] : -1;
}

QIcon CImageList::OverlaidIcon(int nImage, int nOverlayImage) const
{
    if (nImage < 0 || nImage >= GetImageCount())
        return QIcon();
    if (nOverlayImage < 0 || nOverlayImage >= GetImageCount())
        return Icon(nImage);
    QPixmap combined = m_images->entries[static_cast<size_t>(nImage)].pixmap;
    QPainter painter(&combined);
    painter.drawPixmap(0, 0, m_images->entries[static_cast<size_t>(nOverlayImage)].pixmap);
    painter.end();
    return QIcon(combined);
}

// ---------------------------------------------------------------------------
// The image drag: one frameless window on the screen that follows the
// pointer, as the system's drag image does.

namespace {

struct CDragImageState {
    QPointer<QLabel> window;
    QPoint hotSpot;
    bool entered = false;
    bool shown = false;
};

CDragImageState& DragImage()
{
    static CDragImageState state;
    return state;
}

void PlaceDragImage(CPoint pt)
{
    CDragImageState& drag = DragImage();
    if (drag.window != nullptr)
        drag.window->move(QPoint(pt.x, pt.y) + drag.hotSpot);
}

} // namespace

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot)
{
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    EndDrag();
    CDragImageState& drag = DragImage();
    drag.window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    drag.window->setAttribute(Qt::WA_TransparentForMouseEvents);
    drag.window->setPixmap(m_images->entries[static_cast<size_t>(nImage)].pixmap);
    drag.window->adjustSize();
    // The hot spot is the point of the image that sits under the pointer.
    drag.hotSpot = QPoint(-ptHotSpot.x, -ptHotSpot.y);
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd*, CPoint point)
{
    CDragImageState& drag = DragImage();
    if (drag.window == nullptr)
        return FALSE;
    drag.entered = true;
    PlaceDragImage(point);
    return DragShowNolock(TRUE);
}

BOOL CImageList::DragMove(CPoint pt)
{
    if (DragImage().window == nullptr)
        return FALSE;
    PlaceDragImage(pt);
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL bShow)
{
    CDragImageState& drag = DragImage();
    if (drag.window == nullptr || !drag.entered)
        return FALSE;
    drag.shown = bShow != FALSE;
    drag.window->setVisible(drag.shown);
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*)
{
    CDragImageState& drag = DragImage();
    if (drag.window == nullptr)
        return FALSE;
    drag.window->hide();
    drag.entered = false;
    drag.shown = false;
    return TRUE;
}

void CImageList::EndDrag()
{
    CDragImageState& drag = DragImage();
    delete drag.window.data();
    drag.window = nullptr;
    drag.entered = false;
    drag.shown = false;
}

BOOL CImageList::IsDragImageShown()
{
    return DragImage().window != nullptr && DragImage().shown ? TRUE : FALSE;
}
