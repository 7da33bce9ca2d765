#include "shell/terminal/CBaseTermFrame.h"

#include <QGridLayout>
#include <QLayoutItem>
#include <QWidget>

IMPLEMENT_DYNCREATE(CBaseTermFrame, CMDIChildWnd)

namespace {

constexpr DWORD kToolBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                CBRS_SIZE_DYNAMIC;

} // namespace

int CBaseTermFrame::CreateTermToolBar(UINT nIDResource)
{
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, CRect(0, 0, 0, 0), kToolBarWindowID))
        return -1;
    if (!m_wndToolBar.LoadToolBar(nIDResource))
        return -1;
    NameButtonsFromTips();
    PlaceToolBarAboveView();
    return 0;
}

// Some kinds' tips part the status text from the short name with a
// carriage return instead of a line feed: the button shows the short name.
void CBaseTermFrame::NameButtonsFromTips()
{
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        const UINT nID = m_wndToolBar.GetItemID(i);
        CString tip;
        if (nID == 0 || !tip.LoadString(nID))
            continue;
        const int nReturn = tip.Find('\r');
        if (nReturn >= 0)
            m_wndToolBar.SetButtonText(i, tip.Mid(nReturn + 1));
    }
}

// The child frame has no docking area: its client grid holds the view,
// which the tool bar pushes down one row.
void CBaseTermFrame::PlaceToolBarAboveView()
{
    QWidget* bar = m_wndToolBar.m_hWnd;
    QWidget* area = bar != nullptr ? bar->parentWidget() : nullptr;
    auto* grid = area != nullptr ? qobject_cast<QGridLayout*>(area->layout()) : nullptr;
    if (grid == nullptr)
        return;
    QLayoutItem* item = grid->itemAtPosition(0, 0);
    QWidget* view = item != nullptr ? item->widget() : nullptr;
    if (view != nullptr && view != bar) {
        grid->removeWidget(view);
        grid->addWidget(view, 1, 0);
    }
    grid->addWidget(bar, 0, 0);
    grid->setRowStretch(1, 1);
}

int CBaseTermFrame::CreateWithToolBar(LPCREATESTRUCT lpCreateStruct, UINT nIDResource)
{
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    return CreateTermToolBar(nIDResource);
}
