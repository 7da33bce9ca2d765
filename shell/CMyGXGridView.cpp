#include "shell/CMyGXGridView.h"

IMPLEMENT_DYNCREATE(CMyGXGridView, CGXGridView)
IMPLEMENT_DYNCREATE(CMyDataGXGridView, CGXGridView)

namespace {

// Data of a file are shown, not edited here.
CGXStyle DataCellStyle()
{
    CGXStyle style;
    style.SetReadOnly(TRUE).SetHorizontalAlignment(DT_RIGHT).SetInterior(RGB(255, 255, 255));
    return style;
}

CGXStyle DataHeaderStyle()
{
    CGXStyle style;
    style.SetReadOnly(TRUE).SetHorizontalAlignment(DT_CENTER).SetBold(TRUE).SetInterior(RGB(212, 208, 200));
    return style;
}

CGXStyle DataNoteStyle()
{
    CGXStyle style;
    style.SetReadOnly(TRUE).SetHorizontalAlignment(DT_LEFT).SetInterior(RGB(255, 255, 224));
    return style;
}

} // namespace

// The grid and its styles map may come from elsewhere (a view sharing
// them); only what is missing is made here.
void CMyDataGXGridView::OnInitialUpdate()
{
    if (GetParam() == nullptr)
        SetParam(new CGXGridParam, TRUE);
    if (GetParam()->GetStylesMap() == nullptr) {
        auto* pStylesMap = new CGXStylesMap;
        pStylesMap->CreateStandardStyles();
        const CGXStyle cell = DataCellStyle();
        pStylesMap->RegisterStyle(kStyleDataCell, cell);
        pStylesMap->RegisterStyle(kStyleDataValue, cell);
        pStylesMap->RegisterStyle(kStyleDataHeader, DataHeaderStyle());
        pStylesMap->RegisterStyle(kStyleDataTime, cell);
        pStylesMap->RegisterStyle(kStyleDataFlag, cell);
        pStylesMap->RegisterStyle(kStyleDataNote, DataNoteStyle());
        pStylesMap->ReadProfile();
        GetParam()->SetStylesMap(pStylesMap, TRUE);
    }
    CGXGridView::OnInitialUpdate();
}
