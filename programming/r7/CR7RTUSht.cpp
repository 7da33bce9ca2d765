#include "programming/r7/CR7RTUSht.h"

namespace {

constexpr const char* kR7SheetCaption = "R7 RTU Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CR7RTUSht, CPelkToolSheet)

CR7RTUSht::CR7RTUSht(void* pContext, CWnd* pParentWnd)
    : CPelkToolSheet(kR7SheetCaption, pParentWnd), m_pContext(pContext)
{
    // The command page is built but not added: no one sees it here.
    AddPage(&m_connPg);
    AddPage(&m_genPg);
}

CR7RTUSht::~CR7RTUSht() = default;

CR7RTUSht* CR7RTUSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CR7RTUSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CR7RTUSht)));
}
