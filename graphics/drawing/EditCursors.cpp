#include "graphics/drawing/EditCursors.h"

#include "graphics/drawing/CMetaWnd.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CommandIcons.h"

#include <QIcon>
#include <QPixmap>


namespace {

constexpr UINT kFreehandCommand = 32832;
constexpr int kCursorSize = 24;
constexpr int kPicturesPerRow = 6;

} // namespace

Qt::CursorShape HandleSizingCursor(int nHandle)
{
    static constexpr Qt::CursorShape kShapes[4] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                    Qt::SizeHorCursor};
    return kShapes[(nHandle - 1) & 3];
}

QCursor FreehandCursor()
{
    const QPixmap pencil = AfxCommandIcon(kFreehandCommand).pixmap(kCursorSize, kCursorSize);
    if (pencil.isNull())
        return QCursor(Qt::CrossCursor);
    return QCursor(pencil, 0, kCursorSize - 1);
}

QCursor ComponentPictureCursor(int nPictureIndex)
{
    CImageList pictures;
    const bool bLoaded =
        pictures.Create(CMetaWnd::kPictureStripID, CMetaWnd::kPictureSize, 0, CMetaWnd::kPictureMaskColor) != FALSE;
    const int nFirstOfRow = (nPictureIndex / kPicturesPerRow) * kPicturesPerRow;
    if (!bLoaded || nPictureIndex < 0 || nFirstOfRow >= pictures.GetImageCount())
        return QCursor(Qt::CrossCursor);
    const QPixmap picture = pictures.Icon(nFirstOfRow).pixmap(CMetaWnd::kPictureSize, CMetaWnd::kPictureSize);
    return QCursor(picture, CMetaWnd::kPictureSize / 2, CMetaWnd::kPictureSize / 2);
}
