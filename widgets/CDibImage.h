#pragma once
// A picture held in memory for drawing behind windows: the background of
// the bitmap form views. It is read from a BMP or PNG file and drawn
// rectangle by rectangle (SRCCOPY) into a painter.
//
// Qt paints in true colour, so the image carries no palette; the drawing
// flag is kept for the views that set it and changes nothing here.

#include "platform/afx/AfxTypes.h"

#include <QImage>

class QPainter;
class QRect;

class CDibImage {
public:
    // Reads the image of a file; FALSE, leaving the image empty, when the
    // file cannot be read as an image.
    BOOL LoadFile(LPCTSTR lpszPath);

    BOOL IsEmpty() const { return m_image.isNull() ? TRUE : FALSE; }
    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    // The number of colours of the image's colour table (0 for a true-colour
    // image): what a palette display would have to realise.
    WORD QueryPalette() const { return static_cast<WORD>(m_image.colorCount()); }

    void SetDrawFlag(int nFlag) { m_nDrawFlag = nFlag; }
    int GetDrawFlag() const { return m_nDrawFlag; }

    // Copies the source rectangle of the image to the destination rectangle
    // of the painter, scaled when their sizes differ.
    void Draw(QPainter& painter, const QRect& dest, const QRect& source) const;

private:
    QImage m_image;
    int m_nDrawFlag = 0;
};
