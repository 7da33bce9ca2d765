#include "programming/hoistrel/CHoistrelProgConnPg.h"

#include "programming/hoistrel/CHoistrelProgSheet.h"

IMPLEMENT_DYNAMIC(CHoistrelProgConnPg, CPelkProgConnPg)

CHoistrelProgConnPg::CHoistrelProgConnPg() = default;

void CHoistrelProgConnPg::RefreshSiblings()
{
    if (CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this))
        pSheet->QuerySiblings(1, 1);
}
