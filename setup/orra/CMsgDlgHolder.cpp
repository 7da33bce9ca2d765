#include "setup/orra/CMsgDlgHolder.h"

#include "widgets/CMsgDlg.h"

CMsgDlgHolder::~CMsgDlgHolder()
{
    Destroy();
}

void CMsgDlgHolder::Create(CWnd* pOwner)
{
    Destroy();
    m_nShowCount = 0;
    m_pOwner = pOwner;
    auto* pDlg = new CMsgDlg(nullptr);
    if (!pDlg->CreateDlg()) {
        delete pDlg;
        return;
    }
    m_pDlg = pDlg;
    m_pDlg->ShowWindow(SW_HIDE);
    m_pDlg->SetMsg(0, kCaption);
    m_pDlg->SetMsg(2, "");
    m_pDlg->SetMsg(1, kPleaseWait);
}

void CMsgDlgHolder::SetMsgs(LPCTSTR caption, LPCTSTR line2, LPCTSTR line1)
{
    if (m_pDlg == nullptr)
        return;
    m_pDlg->SetMsg(0, caption);
    m_pDlg->SetMsg(2, line2);
    m_pDlg->SetMsg(1, line1);
    Show();
}

void CMsgDlgHolder::Show()
{
    if (m_pDlg == nullptr)
        return;
    ++m_nShowCount;
    m_pDlg->ShowWindow(SW_SHOW);
}

void CMsgDlgHolder::Hide()
{
    if (m_pDlg == nullptr)
        return;
    if (--m_nShowCount == 0)
        m_pDlg->ShowWindow(SW_HIDE);
    if (m_nShowCount < 0)
        m_nShowCount = 0;
}

void CMsgDlgHolder::ResetCancel()
{
    if (m_pDlg != nullptr)
        m_pDlg->ResetCancel();
}

BOOL CMsgDlgHolder::CheckCancel()
{
    return m_pDlg != nullptr ? m_pDlg->CheckCancel() : FALSE;
}

void CMsgDlgHolder::Destroy()
{
    if (m_pDlg == nullptr)
        return;
    // The window deletes itself once destroyed.
    CMsgDlg* pDlg = m_pDlg;
    m_pDlg = nullptr;
    m_nShowCount = 0;
    pDlg->DestroyWindow();
}
