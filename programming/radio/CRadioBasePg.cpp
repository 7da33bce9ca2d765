#include "programming/radio/CRadioBasePg.h"

#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "programming/radio/CRadioProgSheet.h"

IMPLEMENT_DYNAMIC(CRadioBasePg, CPelkBasePg)

CRadioBasePg::CRadioBasePg() = default;

CRadioBasePg::CRadioBasePg(UINT nIDTemplate, UINT nIDCaption) : CPelkBasePg(nIDTemplate, nIDCaption)
{
}

BOOL CRadioBasePg::IsConnected()
{
    CRadioProgSheet* pSheet = CRadioProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().IsConnected() : FALSE;
}

CPelkParmSrc* CRadioBasePg::GetParmSrc()
{
    CRadioProgSheet* pSheet = CRadioProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetParmSrc() : nullptr;
}

int CRadioBasePg::GetLoggerAddr()
{
    CRadioProgSheet* pSheet = CRadioProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetAddrEditValue() : -1;
}

void CRadioBasePg::SetLoggerAddr(int nAddr)
{
    if (CRadioProgSheet* pSheet = CRadioProgSheet::FromPage(this))
        pSheet->GetConnPage().SetLoggerAddr(nAddr);
}

int CRadioBasePg::DevAddr()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
}
