#include "programming/radio/CRadioProgSheet.h"

namespace {

constexpr const char* kRadioSheetCaption = " Radio Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CRadioProgSheet, CPelkToolSheet)

CRadioProgSheet::CRadioProgSheet(CWnd* pParentWnd) : CPelkToolSheet(kRadioSheetCaption, pParentWnd)
{
    AddPage(&m_connPg);
    AddPage(&m_genPg);
    AddPage(&m_transPg);
}

CRadioProgSheet::~CRadioProgSheet() = default;

CRadioProgSheet* CRadioProgSheet::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CRadioProgSheet*>(SheetOfClass(pPage, RUNTIME_CLASS(CRadioProgSheet)));
}
