#include "programming/older/OlderPageLink.h"

#include "comm/CCommOrra.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "programming/logger/CPelkProgSheet.h"

namespace olderpages {

BOOL IsConnected(const CPropertyPage* pPage)
{
    CPelkProgSheet* pSheet = CPelkProgSheet::FromPage(pPage);
    return pSheet != nullptr ? pSheet->GetConnPage().IsConnected() : FALSE;
}

CPelkParmSrc* GetParmSrc(const CPropertyPage* pPage)
{
    CPelkProgSheet* pSheet = CPelkProgSheet::FromPage(pPage);
    return pSheet != nullptr ? pSheet->GetConnPage().GetParmSrc() : nullptr;
}

BOOL RequireParmSrc(const CPropertyPage* pPage)
{
    if (GetParmSrc(pPage) != nullptr)
        return TRUE;
    AfxMessageBox("Uninitialized parmsrc.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL RunTwice(const CPropertyPage* pPage, const std::function<BOOL(CCommOrra&, int)>& command)
{
    CPelkParmSrc* pSrc = GetParmSrc(pPage);
    if (pSrc == nullptr)
        return FALSE;
    CCommBase* pComm = pSrc->getComm();
    if (pComm == nullptr || !pComm->IsKindOf(RUNTIME_CLASS(CCommOrra)))
        return FALSE;
    auto& comm = static_cast<CCommOrra&>(*pComm);
    const int nAddr = static_cast<int>(pSrc->GetDevAddr());
    return command(comm, nAddr) || command(comm, nAddr);
}

} // namespace olderpages
