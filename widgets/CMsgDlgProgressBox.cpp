#include "widgets/CMsgDlgProgressBox.h"

#include "widgets/CMsgDlg.h"

CMsgDlgProgressBox::CMsgDlgProgressBox(CMsgDlg* pBox)
    : m_pBox(pBox), m_pWindow(pBox != nullptr ? pBox->GetSafeHwnd() : nullptr)
{
}

CMsgDlgProgressBox::~CMsgDlgProgressBox()
{
    // The box deletes itself once its window is gone.
    if (CMsgDlg* pBox = GetBox())
        pBox->DestroyWindow();
}

CMsgDlg* CMsgDlgProgressBox::GetBox() const
{
    // The window that owns the box takes it along when it is destroyed:
    // the box's window is let go of at once (and deleted later), and the
    // box deletes itself.
    if (m_pWindow.isNull() || CWnd::FromHandlePermanent(m_pWindow.data()) != m_pBox)
        return nullptr;
    return m_pBox;
}

BOOL CMsgDlgProgressBox::CheckCancel()
{
    CMsgDlg* pBox = GetBox();
    return pBox != nullptr ? pBox->CheckCancel() : FALSE;
}

BOOL CMsgDlgProgressBox::CheckStop()
{
    CMsgDlg* pBox = GetBox();
    return pBox != nullptr ? pBox->CheckStop() : FALSE;
}

void CMsgDlgProgressBox::ResetCancel()
{
    if (CMsgDlg* pBox = GetBox())
        pBox->ResetCancel();
}

void CMsgDlgProgressBox::SetCancel()
{
    if (CMsgDlg* pBox = GetBox())
        pBox->RequestCancel();
}

void CMsgDlgProgressBox::ResetStop()
{
    if (CMsgDlg* pBox = GetBox())
        pBox->ResetStop();
}

void CMsgDlgProgressBox::HideStop(BOOL bHide)
{
    if (CMsgDlg* pBox = GetBox())
        pBox->HideStop(bHide);
}

void CMsgDlgProgressBox::SetMsg(int nLine, LPCTSTR text)
{
    if (CMsgDlg* pBox = GetBox())
        pBox->SetMsg(nLine, text);
}

void CMsgDlgProgressBox::SetMsgID(int nLine, UINT nID)
{
    if (CMsgDlg* pBox = GetBox())
        pBox->SetMsgID(nLine, nID);
}

CString CMsgDlgProgressBox::GetMsgText(int nLine) const
{
    CMsgDlg* pBox = GetBox();
    return pBox != nullptr ? pBox->GetMsg(nLine) : CString();
}

void CMsgDlgProgressBox::ShowProgressWindow(BOOL bShow)
{
    // An idle project hides its box on every tick: a box hidden already
    // (or gone) is left as it is without looking up the box, as the
    // window itself would ignore a second hide.
    if (!bShow && IsHiddenAlready())
        return;
    if (CMsgDlg* pBox = GetBox())
        pBox->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

bool CMsgDlgProgressBox::IsHiddenAlready() const
{
    return m_pWindow.isNull() ||
           (m_pWindow->isHidden() && m_pWindow->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

BOOL CMsgDlgProgressBox::IsProgressWindowVisible() const
{
    CMsgDlg* pBox = GetBox();
    return pBox != nullptr ? pBox->IsWindowVisible() : FALSE;
}

void CMsgDlgProgressBox::SetProgressParent(CWnd* pParent)
{
    if (CMsgDlg* pBox = GetBox())
        pBox->SetParent(pParent);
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
