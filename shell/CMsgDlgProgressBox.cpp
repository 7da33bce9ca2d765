#include "shell/CMsgDlgProgressBox.h"

#include "shell/CMsgDlg.h"

CMsgDlgProgressBox::CMsgDlgProgressBox(CMsgDlg* pBox) : m_pBox(pBox) {}

CMsgDlgProgressBox::~CMsgDlgProgressBox()
{
    // The box deletes itself once its window is gone.
    if (m_pBox != nullptr)
        m_pBox->DestroyWindow();
}

BOOL CMsgDlgProgressBox::CheckCancel()
{
    return m_pBox->CheckCancel();
}

BOOL CMsgDlgProgressBox::CheckStop()
{
    return m_pBox->CheckStop();
}

void CMsgDlgProgressBox::ResetCancel()
{
    m_pBox->ResetCancel();
}

void CMsgDlgProgressBox::SetCancel()
{
    m_pBox->RequestCancel();
}

void CMsgDlgProgressBox::ResetStop()
{
    m_pBox->ResetStop();
}

void CMsgDlgProgressBox::HideStop(BOOL bHide)
{
    m_pBox->HideStop(bHide);
}

void CMsgDlgProgressBox::SetMsg(int nLine, LPCTSTR text)
{
    m_pBox->SetMsg(nLine, text);
}

void CMsgDlgProgressBox::SetMsgID(int nLine, UINT nID)
{
    m_pBox->SetMsgID(nLine, nID);
}

CString CMsgDlgProgressBox::GetMsgText(int nLine) const
{
    return m_pBox->GetMsg(nLine);
}

void CMsgDlgProgressBox::ShowProgressWindow(BOOL bShow)
{
    m_pBox->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CMsgDlgProgressBox::SetProgressParent(CWnd* pParent)
{
    m_pBox->SetParent(pParent);
}

std::unique_ptr<CProgressDisplay> CMsgDlgProgressBoxFactory::CreateProgressBox()
{
    auto* pBox = new CMsgDlg();
    if (!pBox->CreateDlg()) {
        // No window was made, so nothing will delete the box for us.
        delete pBox;
        return nullptr;
    }
    pBox->ShowWindow(SW_SHOW);
    return std::make_unique<CMsgDlgProgressBox>(pBox);
}
