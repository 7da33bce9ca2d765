#pragma once
// The page properties of a report's PDF output, and the page breaks of its
// HTML page. Lengths in thousandths of an inch.
//
// Archive (version 3): version, paper size, custom width and height as one
// raw 8-byte block, the four margins (left, top, right, bottom) as one raw
// 16-byte block, the three PDF breaks, font size, scale, orientation, the
// Y-axis scale orientation (from version 2), the three HTML breaks (from
// version 3).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

#include <array>

class CArchive;

class CPDFReptProp : public CObject {
    DECLARE_SERIAL(CPDFReptProp)
public:
    static constexpr int Version = 3;

    enum PaperSize : int {
        kPaperLetter = 0,     // 8.5 x 11 in
        kPaperLegal = 1,      // 8.5 x 14 in
        kPaperOversize = 2,   // 11 x 17 in
        kPaperCustom = 3,     // the custom width and height
    };
    enum Orientation : int { kPortrait = 0, kLandscape = 1 };
    enum YScaleOrientation : int { kYScaleVertical = 0, kYScaleHorizontal = 1 };
    enum Margin : int { kMarginLeft = 0, kMarginTop = 1, kMarginRight = 2, kMarginBottom = 3 };
    // The PDF layout tests its breaks after the statistics, after the graphs
    // and after the site section.
    enum PdfBreak : int { kBreakBeforeStat = 0, kBreakBeforeGraph = 1, kBreakBeforeData = 2 };
    enum HtmlBreak : int { kBreakAfterStat = 0, kBreakAfterGraph = 1, kBreakAfterSummary = 2 };

    CPDFReptProp();
    CPDFReptProp(const CPDFReptProp& other);
    CPDFReptProp& operator=(const CPDFReptProp& other);
    // Every field equal.
    bool operator==(const CPDFReptProp& other) const;
    bool operator!=(const CPDFReptProp& other) const { return !(*this == other); }

    // Page size in inches, swapped in landscape. A paper size outside the
    // table is first reset to Letter (the record changes).
    float GetPageWidth();
    float GetPageHeight();

    int GetPaperSize() const { return m_nPaperSize; }
    void SetPaperSize(int nSize);
    int GetCustomWidth() const { return m_nCustomWidth; }
    int GetCustomHeight() const { return m_nCustomHeight; }
    void SetCustomSize(int nWidth, int nHeight);
    int GetMargin(int nMargin) const;
    void SetMargin(int nMargin, int nValue);
    BOOL GetPdfBreak(int nBreak) const;
    void SetPdfBreak(int nBreak, BOOL bOn);
    BOOL GetHtmlBreak(int nBreak) const;
    void SetHtmlBreak(int nBreak, BOOL bOn);
    // Tenths of a point.
    int GetFontSize() const { return m_nFontSize; }
    void SetFontSize(int nSize);
    // Percent.
    int GetScale() const { return m_nScale; }
    void SetScale(int nScale);
    int GetOrientation() const { return m_nOrientation; }
    void SetOrientation(int nOrientation);
    int GetYScaleOrientation() const { return m_nYScaleOrientation; }
    void SetYScaleOrientation(int nOrientation);

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);
    // The paper size, reset to Letter when outside the table.
    int CheckedPaperSize();
    float PortraitWidth();
    float PortraitHeight();

    int m_nPaperSize = kPaperLetter;
    int m_nCustomWidth = 8500;
    int m_nCustomHeight = 11000;
    std::array<int, 4> m_margins{500, 500, 500, 750};
    std::array<BOOL, 3> m_pdfBreaks{TRUE, TRUE, TRUE};
    std::array<BOOL, 3> m_htmlBreaks{TRUE, TRUE, TRUE};
    int m_nFontSize = 120;
    int m_nScale = 100;
    int m_nOrientation = kPortrait;
    int m_nYScaleOrientation = kYScaleHorizontal;
};
