#include "reports/grid/CReptPdfLayout.h"

#include "reports/model/CPDFReptProp.h"

CReptPdfLayout::CReptPdfLayout(CPDFReptProp* pProp) : m_pProp(pProp) {}

float CReptPdfLayout::ZoomFactor() const
{
    const int zoom = m_pProp != nullptr ? m_pProp->GetScale() : 0;
    return zoom != 0 ? static_cast<float>(zoom) / 100.0f : 1.0f;
}

void CReptPdfLayout::Rescale()
{
    if (m_pProp == nullptr)
        return;
    const int zoom = m_pProp->GetScale();
    if (zoom == 0 || zoom == 100)
        return;
    const float factor = ZoomFactor();
    for (float* size : {&m_fColumnWidth, &m_fRowHeight, &m_fFontSize, &m_fFooterFontSize, &m_fInset, &m_fWideSize,
                        &m_fSectionGap})
        *size *= factor;
}
