#pragma once
// What a view hears of one print run: the pages, the page being printed and
// whether the run is a preview. The grid views print through Qt's printer;
// the page rectangle is in the printer's device pixels.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CGeometry.h"

class CPrintInfo {
public:
    BOOL m_bPreview = FALSE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    CRect m_rectDraw;

    void SetMinPage(UINT nPage) { m_nMinPage = nPage; }
    void SetMaxPage(UINT nPage) { m_nMaxPage = nPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
};
