#include "platform/ui/CImageList.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <vector>

struct CImageList::Images {
    std::vector<QPixmap> pixmaps;
};

CImageList::CImageList() : m_images(std::make_unique<Images>()) {}

CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int, UINT, int, int)
{
    m_images->pixmaps.clear();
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

int CImageList::AddImage(const QImage& strip, COLORREF crMask)
{
    if (strip.isNull())
        return -1;
    QPixmap whole = QPixmap::fromImage(strip);
    const QColor mask(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    whole.setMask(whole.createMaskFromColor(mask, Qt::MaskInColor));
    const int first = GetImageCount();
    for (int x = 0; x + m_cx <= whole.width(); x += m_cx)
        m_images->pixmaps.push_back(whole.copy(x, 0, m_cx, whole.height()));
    return first;
}

BOOL CImageList::Remove(int nImage)
{
    if (nImage == -1) {
        m_images->pixmaps.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= GetImageCount())
        return FALSE;
    m_images->pixmaps.erase(m_images->pixmaps.begin() + nImage);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    m_images->pixmaps.clear();
    m_bCreated = FALSE;
    return TRUE;
}

int CImageList::GetImageCount() const
{
    return static_cast<int>(m_images->pixmaps.size());
}

QIcon CImageList::Icon(int nImage) const
{
    if (nImage < 0 || nImage >= GetImageCount())
        return QIcon();
    return QIcon(m_images->pixmaps[static_cast<size_t>(nImage)]);
}
