#include "programming/adapter/CAX485ProgSht.h"

namespace {

constexpr const char* kAdapterSheetCaption = " Z-Node FR/Ax-RS485 Adapter Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CAX485ProgSht, CPelkToolSheet)

CAX485ProgSht::CAX485ProgSht(CWnd* pParentWnd) : CPelkToolSheet(kAdapterSheetCaption, pParentWnd)
{
    AddPage(&m_connPg);
    AddPage(&m_genPg);
    AddPage(&m_cmdPg);
}

CAX485ProgSht::~CAX485ProgSht() = default;

CAX485ProgSht* CAX485ProgSht::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CAX485ProgSht*>(SheetOfClass(pPage, RUNTIME_CLASS(CAX485ProgSht)));
}
