#include "programming/older/CPelkProgPage6.h"

IMPLEMENT_DYNCREATE(CPelkProgPage6, CPropertyPage)

CPelkProgPage6::CPelkProgPage6() : CPropertyPage(IDD, 0)
{
}

CPelkProgPage6::~CPelkProgPage6() = default;

BOOL CPelkProgPage6::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    const CCellSch& cell = m_schedule.GetCellSch();
    const CTime today = CTime::GetCurrentTime();
    for (int i = 0; i < CCellSch::kWindowCount; ++i) {
        CWnd* pPlaceholder = GetDlgItem(kPickerIds[i]);
        if (pPlaceholder == nullptr)
            break;
        CRect rect;
        pPlaceholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        pPlaceholder->DestroyWindow();
        auto pPicker = std::make_unique<CDateTimeCtrl>();
        pPicker->Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT | DTS_SHOWNONE, rect, this, kPickerIds[i]);
        const int nStart = cell.GetStart(i);
        const int nSeconds = nStart < 0 ? 0 : nStart;
        const CTime at(today.GetYear(), today.GetMonth(), today.GetDay(), nSeconds / 3600, nSeconds / 60 % 60,
                       nSeconds % 60);
        pPicker->SetTime(&at);
        if (nStart < 0)
            pPicker->SetTime(nullptr);
        m_pickers[i] = std::move(pPicker);
    }
    return TRUE;
}
