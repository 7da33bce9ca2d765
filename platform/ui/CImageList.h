#pragma once
// A list of equal-sized images that list and tree controls, tool bars and
// tab controls show by index.

#include "platform/afx/CGeometry.h"
#include "platform/afx/CObject.h"
#include "platform/ui/UiTypes.h"

#include <memory>

class CWnd;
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
    // The same for the named bitmap resource; -1 when there is none.
    int AddNamedBitmap(LPCTSTR lpszName, COLORREF crMask);
    // The same for a picture in memory.
    int AddImage(const QImage& strip, COLORREF crMask);
    BOOL Remove(int nImage);
    BOOL DeleteImageList();
    int GetImageCount() const;
    BOOL GetSafeHandle() const { return m_bCreated ? TRUE : FALSE; }

    // The image as a Qt icon; an empty icon for a bad index.
    QIcon Icon(int nImage) const;

    // Overlay nOverlay (1 to 15) of items that ask for one is image nImage.
    BOOL SetOverlayImage(int nImage, int nOverlay);
    // The image of an overlay index, or -1 when none was set.
    int GetOverlayImage(int nOverlay) const;
    // Image nImage with image nOverlayImage drawn over it.
    QIcon OverlaidIcon(int nImage, int nOverlayImage) const;

    // The image drag of the whole screen: one image of this list follows
    // the pointer from DragEnter to DragLeave; EndDrag forgets it.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragMove(CPoint pt);
    static BOOL DragShowNolock(BOOL bShow);
    static BOOL DragLeave(CWnd* pWndLock);
    static void EndDrag();
    // The drag image is up and shown.
    static BOOL IsDragImageShown();

private:
    struct Images;
    std::unique_ptr<Images> m_images;
    int m_overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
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
