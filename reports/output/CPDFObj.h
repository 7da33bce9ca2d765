#pragma once
// The program's PDF writer: one libharu document and a small drawing
// vocabulary in inches for the PDF report layout. Pages take their size and
// margins from the report's PDF page properties; text is drawn in the
// base-14 fonts (Helvetica, Times, Courier) in WinAnsiEncoding, the UTF-8
// strings turned into that code page, anchored at one of the kit's anchor
// points; there are rectangles and the banded boxes of tables, JPEG
// and GIF images, a centred link, wrapped text boxes, and the time-series
// graph with its grid, axes, legend and time markers.
//
// Coordinates: x in inches to the right of the left margin, y in inches
// downward from the top margin. Every page keeps its own frame, so drawing
// may go back to an earlier page (the footers are written last).
//
// Errors of the kit (an image it cannot read, a file it cannot write) are
// written to the diagnostic output and the log file and returned as FALSE
// where an operation returns something; the document stays usable.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <string>
#include <vector>

class CAtomicReplace;
class CGraphData;
class CPDFReptProp;
struct CPdfPlotDomain;

typedef struct _HPDF_Doc_Rec* HPDF_Doc;
typedef struct _HPDF_Dict_Rec* HPDF_Page;
typedef struct _HPDF_Dict_Rec* HPDF_Font;

class CPDFObj {
public:
    // The kit's anchor codes of CPDFObj::Text.
    enum TextAnchor : int {
        kAnchorLowerMiddle = 1,
        kAnchorMiddleLeft = 3,
        kAnchorMiddleRight = 5,
        kAnchorUpperLeft = 6,
        kAnchorUpperMiddle = 7,
        kAnchorUpperRight = 8,
    };
    enum FontFamily : int { kHelvetica = 0, kTimes = 1, kCourier = 2 };
    enum ImageKind : int { kImageJpeg = 0, kImageGif = 4 };

    static constexpr const char* kWinAnsiEncodingName = "WinAnsiEncoding";

    // The kit's own page limit.
    static constexpr int MaxPages = 300;

    CPDFObj();
    virtual ~CPDFObj();
    CPDFObj(const CPDFObj&) = delete;
    CPDFObj& operator=(const CPDFObj&) = delete;

    // Page size, margins, font size and Y-axis number orientation of prop.
    void ApplyPageProp(CPDFReptProp& prop);
    // Creates the document that Finish writes to path; false when the kit
    // gives none.
    bool Open(const CString& path);
    void SetSubject(const CString& text);
    // Starts the next page; returns its number (from 1), or 0 when the page
    // limit is reached (drawing then stays on the last page).
    int NewPage(CPDFReptProp& prop);
    // Makes page n (from 1) current; FALSE for a page that does not exist.
    BOOL SetCurrentPage(int n);
    // Writes the document to the path given to Open. It is written beside
    // the old file and renamed over it, so FALSE (it cannot be written)
    // leaves a file of that name as it was, and so does a killed save.
    BOOL Finish();
    // Opens the written file in the desktop's PDF viewer.
    BOOL ViewFile();

    // Failures the layout keeps going after (the graph scale check), and a
    // desktop with no viewer for the file, go to a message box while
    // interactive, else to the log file and the diagnostic output.
    void SetInteractive(BOOL bInteractive) { m_bInteractive = bInteractive; }

    void SetFont(int nFamily, float fSize, BOOL bBold, BOOL bItalic);
    void SetTextAlign(int nAnchor) { m_nTextAnchor = nAnchor; }
    void Text(const CString& text, float x, float y, float fAngle = 0.0f);
    void CenteredLinkText(const CString& text, const CString& url, float y);
    // Text wrapped into the box whose bottom edge lies at y and which reaches
    // fHeight upward; lines that do not fit are left out.
    void TextBox(float x, float y, float fWidth, float fHeight, float fFontSize, const CString& text);
    // An image with its lower-left corner at (x, y) in the kit's upward
    // coordinates from the origin (points when bInPoints, else inches);
    // width and height in points, 0 for the image's own size. FALSE when the
    // file cannot be read as the kind says.
    BOOL ImportImage(const CString& path, int nKind, float x, float y, float fAngle, float& fWidth,
                     float& fHeight, float& fXScale, float& fYScale, int nFlags, BOOL bInPoints);

    void DrawRect(float x, float y, float w, float h);
    void DrawGrayBar(float x, float y, float w, float h);
    void DrawHeaderBand(float x, float y, float w, float h, int nColumns);
    void DrawRowBox(float x, float y, float w, float h, int nColumns);
    void DrawStripedBand(float x, float y, float w, float h, float fColumn, int nColumns, float fGray);
    void DrawFilledColumns(float x, float y, float w, float h, float fColumn, int nColumns, float fGray);
    void DrawColumnBox(float x, float y, float w, float h, float fColumn, int nColumns);

    // The time-series graph whose top lies at fTopY; returns the y below it.
    float DrawGraph(CGraphData& data, const CString& timeLabel, const CString& title1, const CString& title2,
                    const std::vector<CTime>& markerTimes, const std::vector<CString>& markerLabels, float fTopY);
    // One series of the graph in the current plot domain.
    void DrawTrace(CGraphData& data, int nTrace, double dStartTime);

    float GetContentWidth() const { return m_fPageWidth - m_fLeftMargin - m_fRightMargin; }
    float GetContentHeight() const { return m_fPageHeight - m_fTopMargin - m_fBottomMargin; }
    float GetPageFoot() const { return m_fPageHeight - m_fTopMargin; }
    float GetFooterStart() const { return GetPageFoot() - 0.5f; }
    float GetCentreColumn() const { return m_fLeftMargin + GetContentWidth() / 2.0f - 1.0f; }

    int GetPageCount() const { return m_nPageCount; }
    float GetPageWidth() const { return m_fPageWidth; }
    float GetPageHeight() const { return m_fPageHeight; }
    float GetFontSize() const { return m_fFontSize; }
    const CString& GetFontName() const { return m_strFontName; }
    int GetYAxisNumberOrientation() const { return m_nYNumberOrientation; }
    const CString& GetPath() const { return m_strPath; }

private:
    // Where a page's origin lies on its paper, in points from the paper's
    // lower-left corner.
    struct LoadedFont {
        std::string name;
        std::string encoding;
        HPDF_Font font = nullptr;
    };
    struct PageFrame {
        HPDF_Page page = nullptr;
        float fOriginX = 0.0f;
        float fOriginY = 0.0f;
    };

    HPDF_Font KitFont(const char* pszName, const char* pszEncoding);
    bool HasPage() const { return m_pPage != nullptr; }
    const PageFrame& CurrentFrame() const;
    // Page points of a writer position (inches right and down from the
    // origin).
    float PageX(float x) const;
    float PageY(float y) const;
    // Text at page points with the anchor, font and size given.
    void PlaceText(const CString& text, float fX, float fY, int nAnchor, float fAngle, HPDF_Font font, float fSize);
    // Every string the kit shows or measures: UTF-8 in the fonts' code
    // page (PdfWinAnsiText).
    static std::string KitText(const CString& text);
    float TextWidthPoints(const CString& text, HPDF_Font font, float fSize) const;
    float KitTextWidthPoints(const std::string& bytes, HPDF_Font font, float fSize) const;
    void StrokeBox(float x, float y, float w, float h, bool bFill);
    void DrawSeparators(float x, float y, float h, const std::vector<float>& xs);
    std::vector<float> BandSeparators(float x, float w, int nColumns) const;
    std::vector<float> EvenSeparators(float x, float fColumn, int nColumns) const;
    void SetStrokeColor(COLORREF color);
    void SetFillColor(COLORREF color);
    void ResetToBlack();

    void DrawGraphGrid(const CPdfPlotDomain& domain, const CGraphData& data, double dMajor, double dMinor);
    void DrawTimeAxis(const CPdfPlotDomain& domain, const CString& label);
    // nSlot counts the axes shown before this one: even slots stand left,
    // odd ones right.
    void DrawValueAxis(const CPdfPlotDomain& domain, const CGraphData& data, int i, int nSlot, bool bMultiScale,
                       double dMajor, double dMinor);
    void DrawLegendRow(const CPdfPlotDomain& domain, const CGraphData& data, int i, float fBottom);
    void DrawLegendFrame(const CPdfPlotDomain& domain, int nTraces, float fBottom);
    void DrawMarkers(const CPdfPlotDomain& domain, const std::vector<CTime>& times,
                     const std::vector<CString>& labels, double dMajor, double dMinor);
    void Line(float x0, float y0, float x1, float y1);

    // Shows or logs a failure the layout carries on after.
    void Report(const CString& text);
    // True when the kit raised no error since the last look; a raised error
    // is logged with what and cleared so that the document stays usable.
    bool KitOk(const char* pszWhat);
    // The whole document into the replacement's temporary file.
    bool WriteDocument(CAtomicReplace& replace);

    HPDF_Doc m_pdf = nullptr;
    HPDF_Page m_pPage = nullptr;
    std::vector<PageFrame> m_pages;
    std::size_t m_nCurrentPage = 0;
    std::vector<LoadedFont> m_fonts;
    // The plot domain of the graph being drawn, for CPDFObj::DrawTrace.
    const CPdfPlotDomain* m_pDomain = nullptr;

    CString m_strFontName = "Helvetica";
    CString m_strEncoding = "WinAnsiEncoding";
    int m_nTextAnchor = kAnchorUpperLeft;
    float m_fFontSize = 12.0f;
    float m_fLeftMargin = 1.0f;
    float m_fRightMargin = 0.5f;
    float m_fTopMargin = 1.0f;
    float m_fBottomMargin = 0.75f;
    int m_nPageCount = 0;
    int m_nFontFamily = kHelvetica;
    int m_nStyle = 0;
    float m_fPageWidth = 8.5f;
    float m_fPageHeight = 11.0f;
    int m_nYNumberOrientation = 1;

    CString m_strPath;
    BOOL m_bInteractive = TRUE;
    unsigned long m_nKitError = 0;
    unsigned long m_nKitDetail = 0;

    friend void CPDFObjKitError(unsigned long, unsigned long, void*);
};
