#pragma once
// CBitmap: a picture in memory at its own size, loaded from an image file
// (BMP and the other formats Qt reads). DeleteObject frees it; a bitmap
// without a picture has no handle.

#include "platform/afx/CObject.h"
#include "platform/ui/UiTypes.h"

#include <memory>

class QImage;

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
};

class CBitmap : public CObject {
public:
    CBitmap();
    ~CBitmap() override;

    // Replaces the picture by the one in the file; FALSE (and no picture)
    // when the file cannot be read as an image.
    BOOL LoadFromFile(LPCTSTR lpszPath);
    BOOL Attach(const QImage& image);
    BOOL DeleteObject();
    BOOL GetSafeHandle() const;
    // The description of the picture; 0 when there is none.
    int GetBitmap(BITMAP* pBitmap) const;

    // The picture; an empty image when there is none.
    const QImage& Image() const;

private:
    std::unique_ptr<QImage> m_image;
};
