#pragma once
// The device picker's metafile pictures: a metafile that the list item
// owns and plays into its thumbnail. RegisterMetafilePictures hands the
// loader to the shell's picture list at start-up.

#include "graphics/drawing/CMetaFile.h"
#include "widgets/CImageListBox.h"

class CMetaListPicture : public CListPicture {
public:
    // The picture of a metafile, or null when the file gives no picture.
    static std::unique_ptr<CListPicture> Load(LPCTSTR lpszPath);

    // Plays the metafile into the rectangle.
    void Draw(QPainter& painter, const QRect& rect) const override;

    const CMetaFile& GetMetaFile() const { return *m_pMetaFile; }

private:
    // Playing needs a non-const metafile; the picture itself does not change.
    std::unique_ptr<CMetaFile> m_pMetaFile = std::make_unique<CMetaFile>();
};

void RegisterMetafilePictures();
