#include "programming/logger/CPelkBasePg.h"

#include "comm/CCommOrra.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "programming/logger/CPelkProgConnPg.h"
#include "programming/logger/CPelkProgSheet.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

IMPLEMENT_DYNAMIC(CPelkBasePg, CPropertyPage)

CPelkBasePg::CPelkBasePg() = default;

CPelkBasePg::CPelkBasePg(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption)
{
}

BOOL CPelkBasePg::IsConnected()
{
    CPelkProgSheet* pSheet = CPelkProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().IsConnected() : FALSE;
}

CPelkParmSrc* CPelkBasePg::GetParmSrc()
{
    CPelkProgSheet* pSheet = CPelkProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetParmSrc() : nullptr;
}

int CPelkBasePg::GetLoggerAddr()
{
    CPelkProgSheet* pSheet = CPelkProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetAddrEditValue() : -1;
}

void CPelkBasePg::SetLoggerAddr(int nAddr)
{
    if (CPelkProgSheet* pSheet = CPelkProgSheet::FromPage(this))
        pSheet->GetConnPage().SetLoggerAddr(nAddr);
}

CCommOrra* CPelkBasePg::GetCommOrra()
{
    if (!IsConnected())
        return nullptr;
    CPelkParmSrc* pSrc = GetParmSrc();
    CCommBase* pComm = pSrc != nullptr ? pSrc->getComm() : nullptr;
    if (pComm == nullptr || !pComm->IsKindOf(RUNTIME_CLASS(CCommOrra)))
        return nullptr;
    return static_cast<CCommOrra*>(pComm);
}

LRESULT CPelkBasePg::OnQuerySiblings(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 1)
        m_bRefresh = static_cast<int>(lParam);
    return 0;
}

CWnd* CPelkBasePg::SheetWindow()
{
    return GetSheet();
}

void CPelkBasePg::UseLoggerAddr(int nAddr)
{
    if (nAddr == GetLoggerAddr())
        return;
    SetLoggerAddr(nAddr);
    if (CPelkParmSrc* pSrc = GetParmSrc())
        pSrc->SetDeviceAddress(static_cast<DWORD>(nAddr));
}

// ---------------------------------------------------------------------------

CPelkReadFrame::CPelkReadFrame(CPelkBasePg& page, LPCTSTR caption, LPCTSTR text, BOOL bDisableCancel)
    : m_pSheet(page.GetSheet())
{
    auto* pBox = new CMsgDlg(&page);
    if (pBox->CreateDlg()) {
        pBox->SetMsg(0, caption);
        pBox->SetMsg(2, text);
        pBox->SetMsg(1, "Please wait.");
        pBox->DisableCancel(bDisableCancel);
        pBox->ShowWindow(SW_SHOW);
        m_pBox = new CMsgDlgProgressBox(pBox);
    } else {
        delete pBox;
    }
    if (m_pSheet != nullptr)
        m_pSheet->EnableWindow(FALSE);
}

CPelkReadFrame::~CPelkReadFrame()
{
    if (m_pSheet != nullptr && m_pSheet->GetSafeHwnd() != nullptr)
        m_pSheet->EnableWindow(TRUE);
    delete m_pBox;
}

CMsgDlgProgressBox* CPelkReadFrame::GetBox() const
{
    return m_pBox;
}

BOOL CPelkReadFrame::Cancelled() const
{
    return m_pBox != nullptr && m_pBox->CheckCancel();
}

void CPelkBasePg::ShowControl(int nID, BOOL bShow)
{
    if (CWnd* pCtrl = GetDlgItem(nID))
        pCtrl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CPelkBasePg::EnableControl(int nID, BOOL bEnable)
{
    if (CWnd* pCtrl = GetDlgItem(nID))
        pCtrl->EnableWindow(bEnable);
}

LRESULT QueryPelkPageSiblings(CPropertySheet& sheet, WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        CPropertyPage* pPage = sheet.GetPage(i);
        if (pPage->GetSafeHwnd() == nullptr || !pPage->IsKindOf(RUNTIME_CLASS(CPelkBasePg)))
            continue;
        const LRESULT answer = static_cast<CPelkBasePg*>(pPage)->OnQuerySiblings(wParam, lParam);
        if (answer != 0)
            return answer;
    }
    return 0;
}
