#pragma once
// The grid views of the program. CMyGXGridView is the common base of the
// report grid views. CMyDataGXGridView shows a data file's records: read-only
// data cells and headers whose looks it registers as the base styles below
// when its grid has none yet.

#include "platform/ui/CGXGridView.h"

class CMyGXGridView : public CGXGridView {
    DECLARE_DYNCREATE(CMyGXGridView)
};

class CMyDataGXGridView : public CGXGridView {
    DECLARE_DYNCREATE(CMyDataGXGridView)
public:
    // The base styles, by the string ids of their names. The first four
    // share one look.
    static constexpr UINT kStyleDataCell = 51011;
    static constexpr UINT kStyleDataValue = 51012;
    static constexpr UINT kStyleDataHeader = 51013;
    static constexpr UINT kStyleDataTime = 51014;
    static constexpr UINT kStyleDataFlag = 51015;
    static constexpr UINT kStyleDataNote = 51016;

    void OnInitialUpdate() override;
};
