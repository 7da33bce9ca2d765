#pragma once

// The pictures of the data component picker: the 36 pictures of the
// picture strip, 24 pixels wide, drawn transparently.

#include "platform/ui/CImageList.h"

class QPainter;
class QPoint;

class CBasemapCompPickerCtrl {
public:
    static constexpr UINT kStripID = 675;
    static constexpr int kButtonCount = 36;

    CBasemapCompPickerCtrl();

    // FALSE when the strip could not be read (the buttons stay empty).
    BOOL HasImages() const { return m_bLoaded; }
    // Image i at the point, the frame deflated by one pixel vertically.
    void PaintButtonImage(QPainter& painter, int nIndex, const QPoint& at) const;

private:
    CImageList m_images;
    BOOL m_bLoaded = FALSE;
};
