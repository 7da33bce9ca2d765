#include "programming/radio/CRadioProgConnPg.h"

#include "programming/radio/CRadioProgSheet.h"

namespace {

// Direct, the 7340 spread-spectrum radio, Kesta80 direct and by radio.
constexpr int kRadioConnKinds[] = {0, 8, 34, 38, -1};

} // namespace

IMPLEMENT_DYNAMIC(CRadioProgConnPg, CPelkProgConnPg)

CRadioProgConnPg::CRadioProgConnPg() : CPelkProgConnPg(IDD, kRadioConnKinds)
{
}

void CRadioProgConnPg::RefreshSiblings()
{
    if (CRadioProgSheet* pSheet = CRadioProgSheet::FromPage(this))
        pSheet->QuerySiblings(1, 1);
}
