#pragma once
// The picture list of the device picker: a multi-column list box whose
// items are device pictures drawn as thumbnails. Each item owns its
// picture; removing the item deletes it.

#include "platform/ui/CComboBox.h"

#include <memory>
#include <vector>

class QObject;
class QPainter;
class QRect;

// A picture a list item owns and paints.
class CListPicture {
public:
    virtual ~CListPicture() = default;
    // Paints the picture scaled into rect.
    virtual void Draw(QPainter& painter, const QRect& rect) const = 0;
};

// The thumbnail size and the margins around it, in pixels.
struct CThumbnailDim {
    int nWidth = 64;
    int nHeight = 64;
    int nMarginX = 2;
    int nMarginY = 2;

    int ItemWidth() const { return nWidth + 2 * nMarginX; }
    int ItemHeight() const { return nHeight + 2 * nMarginY; }
};

// Makes the picture of a file, or null when it does not load. The graphics
// layer, which reads bitmap files and metafiles, registers one loader for
// each at start-up.
using PictureLoader = std::unique_ptr<CListPicture> (*)(LPCTSTR lpszPath);
using BitmapPictureLoader = PictureLoader;
void SetBitmapPictureLoader(PictureLoader loader);
void SetMetafilePictureLoader(PictureLoader loader);

class CImageListBox : public CListBox {
    DECLARE_DYNAMIC(CImageListBox)
public:
    static constexpr int kPictureNotLoaded = -2;

    CImageListBox();
    ~CImageListBox() override;

    // Takes over the dialog's list box and lays its items out in columns
    // of thumbnails.
    BOOL AttachToDialog(UINT nID, CWnd* pParent, const CThumbnailDim& dim, BOOL bBitmapPictures);

    // Adds the picture of a file: a bitmap file or a metafile, as the
    // list was attached. The new item's index, or kPictureNotLoaded.
    int AddPicture(LPCTSTR lpszPath);
    // Removes one item or all, deleting their pictures.
    int DeletePicture(int nIndex);
    void DeleteAllPictures();
    const CListPicture* GetPicture(int nIndex) const;

    // Paints item nIndex into its rectangle: the picture inside the
    // margins, then a black frame when selected, else a white one.
    void DrawPicture(QPainter& painter, int nIndex, const QRect& item, BOOL bSelected) const;

    const CThumbnailDim& GetThumbnailDim() const { return m_dim; }

protected:
    // The picture of a file through the registered loader of its kind
    // (bitmap or metafile), or null when it cannot be loaded.
    virtual std::unique_ptr<CListPicture> LoadPicture(LPCTSTR lpszPath, BOOL bBitmap);

private:
    CThumbnailDim m_dim;
    BOOL m_bBitmapPictures = TRUE;
    std::vector<std::unique_ptr<CListPicture>> m_pictures;
    std::unique_ptr<QObject> m_delegate;
};
