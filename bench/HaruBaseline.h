#pragma once
// The PDF benchmarks' baseline: libharu alone drawing on Letter pages what
// our writers draw, so that a run compares the writers with the library
// underneath them. The graphs are stacked down the page as the writers lay
// them out: a 0.4 inch title band, the plot, 0.7 inch below it.

#include "reports/output/PdfTracePoints.h"

#include <hpdf.h>

#include <string>
#include <vector>

namespace haru_baseline {

constexpr float kLeft = 36;
constexpr float kTop = 756;
constexpr float kPlotWidth = (7.5f - 1.35f) * 72;
constexpr float kPlotHeight = (9.75f - 3.4f) / 3 * 72;

class CHaruLetterPdf {
public:
    CHaruLetterPdf() : m_pdf(HPDF_New(nullptr, nullptr))
    {
        if (m_pdf == nullptr)
            return;
        HPDF_SetCompressionMode(m_pdf, HPDF_COMP_ALL);
        m_font = HPDF_GetFont(m_pdf, "Helvetica", "WinAnsiEncoding");
    }
    ~CHaruLetterPdf()
    {
        if (m_pdf != nullptr)
            HPDF_Free(m_pdf);
    }
    CHaruLetterPdf(const CHaruLetterPdf&) = delete;
    CHaruLetterPdf& operator=(const CHaruLetterPdf&) = delete;

    bool IsOpen() const { return m_pdf != nullptr; }
    HPDF_Font Font() const { return m_font; }

    HPDF_Page NewPage()
    {
        HPDF_Page page = HPDF_AddPage(m_pdf);
        HPDF_Page_SetWidth(page, 612);
        HPDF_Page_SetHeight(page, 792);
        return page;
    }

    bool Save(const std::string& path) { return HPDF_SaveToFile(m_pdf, path.c_str()) == HPDF_OK; }

private:
    HPDF_Doc m_pdf = nullptr;
    HPDF_Font m_font = nullptr;
};

// One graph per item, item i's values plotted from 10 i - 4 to 10 i + 4
// over span seconds from start; pointsOf(i) gives the item's points. Starts
// on a new page and returns the page of the last graph.
template <class PointsOf>
HPDF_Page StrokeHaruGraphs(CHaruLetterPdf& pdf, int nItems, double start, double span, PointsOf pointsOf)
{
    HPDF_Page page = pdf.NewPage();
    float y = 0;
    for (int i = 0; i < nItems; ++i) {
        if (y > (9.75f - 3.0f) * 72) {
            page = pdf.NewPage();
            y = 0;
        }
        const std::vector<CPdfTracePoint>& points = pointsOf(i);
        const float bottom = kTop - y - 0.4f * 72 - kPlotHeight;
        HPDF_Page_SetLineWidth(page, 1);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const auto x = static_cast<float>(kLeft + 72 + (points[k].time - start) / span * kPlotWidth);
            const auto v = static_cast<float>(bottom + (points[k].value - (10.0 * i - 4.0)) / 8.0 * kPlotHeight);
            if (k == 0)
                HPDF_Page_MoveTo(page, x, v);
            else
                HPDF_Page_LineTo(page, x, v);
        }
        HPDF_Page_Stroke(page);
        y += 0.4f * 72 + kPlotHeight + 0.7f * 72;
    }
    return page;
}

} // namespace haru_baseline
