#pragma once
// CMetaFileDC: a device context that records what is drawn into it as an
// enhanced metafile (EMF) in memory. It records the grid's cell drawing
// (filled rectangles, lines, text and pictures); coordinates are the
// pixels of the metafile's reference device, whose size of a pixel in
// hundredths of a millimetre HiMetricPerPixelX/Y give.
//
// The clipboard holds a metafile as "image/emf" beside a picture of the
// same drawing, for programs that take no metafiles.

#include "platform/ui/CDC.h"

#include <memory>
#include <vector>

class CEmfRecorder;

class CMetaFileDC : public CDC {
public:
    CMetaFileDC();
    ~CMetaFileDC() override;

    static int HiMetricPerPixelX();
    static int HiMetricPerPixelY();

    // Begins the metafile with the bounds in hundredths of a millimetre and
    // the description; FALSE when it cannot be made.
    BOOL CreateEnhanced(const RECT& bounds, LPCTSTR lpszDescription);
    // Ends the metafile: its bytes, empty when it could not be completed.
    std::vector<BYTE> CloseEnhanced();

    void FillSolidRect(const RECT& rect, COLORREF color) override;
    BOOL DrawCellText(LPCTSTR lpszText, const RECT& rect, UINT nFormat, const CDCFont& font,
                      COLORREF color) override;
    void DrawCellLine(int x1, int y1, int x2, int y2, COLORREF color) override;
    void DrawPicture(const RECT& rect, const QImage& image) override;

private:
    std::unique_ptr<CEmfRecorder> m_pRecorder;
    BOOL m_bOpen = FALSE;
};

// Puts the metafile on the clipboard as "image/emf", with the picture as
// its image; FALSE without a clipboard.
BOOL AfxSetClipboardMetafile(const std::vector<BYTE>& metafile, const QImage& picture);
