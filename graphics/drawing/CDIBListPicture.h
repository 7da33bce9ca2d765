#pragma once
// The device picker's bitmap pictures: a bitmap file object that the list
// item owns and paints. RegisterBitmapPictures hands the loader to the
// shell's picture list at start-up.

#include "graphics/drawing/CDIBFileObj.h"
#include "widgets/CImageListBox.h"

class CDIBListPicture : public CListPicture {
public:
    // The picture of a bitmap file, or null when the file does not load.
    static std::unique_ptr<CListPicture> Load(LPCTSTR lpszPath);

    // Stretches the bitmap over the rectangle.
    void Draw(QPainter& painter, const QRect& rect) const override;

    const CDIBFileObj& GetBitmap() const { return m_bitmap; }

private:
    CDIBFileObj m_bitmap;
};

void RegisterBitmapPictures();
