#include "programming/hoistrel/CHoistrelProgSheet.h"

namespace {

constexpr const char* kHoistrelSheetCaption = " Hoistrel Setup ";

} // namespace

IMPLEMENT_DYNAMIC(CHoistrelProgSheet, CPelkToolSheet)

CHoistrelProgSheet::CHoistrelProgSheet(CPropertyPage* pSelectPage, CWnd* pParentWnd)
    : CPelkToolSheet(kHoistrelSheetCaption, pParentWnd), m_pSelectPage(pSelectPage)
{
    AddPage(&m_connPg);
    AddPage(&m_profilerPg);
    AddPage(&m_advPg);
    AddPage(&m_motorPg);
    AddPage(&m_calPg);
    (void)m_pSelectPage;
}

CHoistrelProgSheet::~CHoistrelProgSheet() = default;

CHoistrelProgSheet* CHoistrelProgSheet::FromPage(const CPropertyPage* pPage)
{
    return static_cast<CHoistrelProgSheet*>(SheetOfClass(pPage, RUNTIME_CLASS(CHoistrelProgSheet)));
}

BOOL CHoistrelProgSheet::BuildProfilerRecord(HoistrelProfilerRecord& record)
{
    record = m_profilerRecord;
    if (m_profilerPg.GetSafeHwnd() != nullptr && !m_profilerPg.StoreFields(record))
        return FALSE;
    if (m_advPg.GetSafeHwnd() != nullptr && !m_advPg.StoreFields(record))
        return FALSE;
    return TRUE;
}

void CHoistrelProgSheet::ProfilerRecordChanged(BOOL bWritten)
{
    for (CHoistrelProfilingPg* pPage : {static_cast<CHoistrelProfilingPg*>(&m_profilerPg),
                                        static_cast<CHoistrelProfilingPg*>(&m_advPg)}) {
        if (pPage->GetSafeHwnd() == nullptr)
            continue;
        pPage->SyncConfig(FALSE);
        if (bWritten)
            pPage->MarkModified(FALSE);
    }
}
