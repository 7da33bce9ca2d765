#include "setup/device/CSheetHiddenProgress.h"

#include "core/SleepWithMessages.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

CSheetHiddenProgress::CSheetHiddenProgress(CWnd* pSheet, LPCTSTR caption, LPCTSTR action) : m_pSheet(pSheet)
{
    if (m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr)
        m_pSheet->ShowWindow(SW_HIDE);
    SleepWithMessages(300);
    auto* pBox = new CMsgDlg(nullptr);
    if (!pBox->CreateDlg()) {
        delete pBox;
        return;
    }
    pBox->SetWindowText(caption);
    pBox->SetMsg(2, action);
    pBox->SetMsg(1, "Please wait.");
    pBox->ShowWindow(SW_SHOW);
    m_pBox = std::make_unique<CMsgDlgProgressBox>(pBox);
}

CSheetHiddenProgress::~CSheetHiddenProgress()
{
    m_pBox.reset();
    if (m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr)
        m_pSheet->ShowWindow(SW_SHOW);
}

CProgressDisplay* CSheetHiddenProgress::Display() const
{
    return m_pBox.get();
}
