#include "reports/output/CPDFReptLayout.h"

void CPDFReptLayout::Init(const CPDFReptProp& prop)
{
    *this = CPDFReptLayout();
    pageProp = prop;
}

void CPDFReptLayout::ApplyScale()
{
    const int nScale = pageProp.GetScale();
    if (nScale == 0 || nScale == 100)
        return;
    const float factor = static_cast<float>(nScale) / 100.0f;
    fColumnWidth *= factor;
    fRowHeight *= factor;
    fFontSize *= factor;
    fFooterFontSize *= factor;
    fSectionGap *= factor;
}

float CPDFReptLayout::NextBandGray()
{
    bBandShade = !bBandShade;
    return bBandShade ? 0.8f : 0.9f;
}
