#pragma once
// A list of equal-sized images that list and tree controls, tool bars and
// tab controls show by index.

#include "platform/afx/CObject.h"
#include "platform/ui/UiTypes.h"

#include <memory>

class QIcon;
class QImage;

class CImageList : public CObject {
public:
    CImageList();
    ~CImageList() override;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Cuts bitmap resource nBitmapID into images cx pixels wide; pixels of
    // colour crMask become transparent.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    // Adds the images of an image file cut the same way; the index of the
    // first one added, or -1 when the file cannot be read.
    int AddFile(LPCTSTR lpszPath, COLORREF crMask);
    // The same for a picture in memory.
    int AddImage(const QImage& strip, COLORREF crMask);
    BOOL Remove(int nImage);
    BOOL DeleteImageList();
    int GetImageCount() const;
    BOOL GetSafeHandle() const { return m_bCreated ? TRUE : FALSE; }

    // The image as a Qt icon; an empty icon for a bad index.
    QIcon Icon(int nImage) const;

private:
    struct Images;
    std::unique_ptr<Images> m_images;
    int m_cx = 16;
    BOOL m_bCreated = FALSE;
};

constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;
constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;
