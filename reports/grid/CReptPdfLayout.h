#pragma once
// The layout state the report grid's PDF sections share while one PDF is
// written: the cursor and the sizes of the tables, in inches unless a field
// says points, and the page properties of this run.

#include "platform/afx/AfxTypes.h"

class CPDFReptProp;

class CReptPdfLayout {
public:
    // Data-table columns before the first item: sample, date, time.
    static constexpr int kLeadingColumns = 3;
    // A condensed report has no time column.
    static constexpr int kLeadingColumnsCondensed = 2;

    explicit CReptPdfLayout(CPDFReptProp* pProp);

    // Multiplies the sizes (not the cursor) by the page properties' zoom /
    // 100, unless the zoom is 0 or 100.
    void Rescale();
    // The zoom as a factor: 1 for a zoom of 0.
    float ZoomFactor() const;

    int m_nLeadingColumns = kLeadingColumns;
    float m_fColumnWidth = 0.75f;
    float m_fRowHeight = 0.3f;
    // Three sizes the sections keep for their inner spacing.
    float m_fInset = 0.25f;
    float m_fCursor = 0.0f;
    float m_fWideSize = 15.0f;
    float m_fFontSize = 7.0f;         // points
    float m_fFooterFontSize = 7.0f;   // points
    float m_fLineSpacing = 2.0f;      // points
    float m_fSectionGap = 0.375f;
    BOOL m_bBandToggle = FALSE;
    int m_nPageCount = 0;
    // The page properties of this run; not owned.
    CPDFReptProp* m_pProp = nullptr;
};
