#pragma once
// The layout state of one PDF report run: the cursor, the column and row
// units, the fonts and the pages started, handed from section to section.
// Lengths in inches, font sizes in points; y runs downward from the top
// margin.

#include "reports/model/CPDFReptProp.h"

class CPDFReptLayout {
public:
    // Data-table columns before the first parameter column (sample number,
    // date, time).
    int nLeadingColumns = 3;
    float fColumnWidth = 0.75f;
    float fRowHeight = 0.3f;
    float y = 0.0f;
    float fFontSize = 7.0f;
    float fFooterFontSize = 7.0f;
    // The data-table bands start this far (points) above their text line.
    float fBandOffset = 2.0f;
    // Alternates the data-table band fill between gray 0.8 and 0.9.
    bool bBandShade = false;
    // Space after the summary section and after the graphs.
    float fSectionGap = 0.375f;
    int nPageCount = 0;
    CPDFReptProp pageProp;

    // The initial values, with the report's PDF page properties.
    void Init(const CPDFReptProp& prop);
    // Scales the column width, row height, fonts and section gap by the
    // page properties' Scale (%), unless that is 0 or 100.
    void ApplyScale();
    // The gray of the next data-table band; each call alternates it.
    float NextBandGray();
};
