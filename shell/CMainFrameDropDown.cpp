// The drop-down menus of the main tool bar's New Report and Open Project
// buttons: the button's own command, then the recent files of its kind.

#include "shell/CMainFrame.h"

#include "platform/ui/CMenu.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/CWinApp.h"
#include "shell/CMainFrameHooks.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace {

// One item per slot of the list, in slot order, whether used or not.
void AppendRecentFiles(CMenu& menu, const CRecentFileList& list, UINT nFirstID)
{
    menu.AppendMenu(MF_SEPARATOR);
    for (int nSlot = 0; nSlot < list.GetSize(); ++nSlot)
        menu.AppendMenu(MF_STRING, nFirstID + static_cast<UINT>(nSlot), list[nSlot]);
}

// The tool button that shows a command of the bar; null when the bar has
// no such button.
QWidget* ButtonWidget(const CToolBar& toolBar, UINT nButton)
{
    auto* bar = qobject_cast<QToolBar*>(toolBar.m_hWnd);
    const int nIndex = toolBar.CommandToIndex(nButton);
    if (bar == nullptr || nIndex < 0 || nIndex >= bar->actions().size())
        return nullptr;
    return bar->widgetForAction(bar->actions()[nIndex]);
}

// The buttons whose arrow opens a pop-up.
constexpr UINT kDropDownButtons[] = {CMainFrame::ID_NEW_REPORT, ID_FILE_OPEN};

// A press on a button's arrow part goes to the frame, as the tool bar's
// drop-down notification; the rest of the button works as before.
class CDropDownArrowFilter : public QObject {
public:
    CDropDownArrowFilter(QToolButton* button, CMainFrame& frame, UINT nButton)
        : QObject(button), m_button(button), m_frame(frame), m_nButton(nButton)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_button || event->type() != QEvent::MouseButtonPress)
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !IsOnArrow(press->position().toPoint()))
            return false;
        m_frame.OnToolbarDropDown(m_nButton);
        return true;
    }

private:
    bool IsOnArrow(const QPoint& point) const
    {
        const int arrowWidth = m_button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, m_button);
        return point.x() >= m_button->width() - arrowWidth;
    }

    QToolButton* m_button;
    CMainFrame& m_frame;
    UINT m_nButton;
};

} // namespace

void CMainFrame::AddToolbarDropDowns()
{
    for (UINT nButton : kDropDownButtons) {
        auto* button = qobject_cast<QToolButton*>(ButtonWidget(m_wndToolBar, nButton));
        if (button == nullptr)
            continue;
        // The empty menu only makes the style draw the arrow; presses on
        // the arrow never reach it.
        button->setMenu(new QMenu(button));
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->installEventFilter(new CDropDownArrowFilter(button, *this, nButton));
    }
}

BOOL CMainFrame::BuildToolbarDropDownMenu(UINT nButton, CMenu& menu)
{
    if (nButton == ID_NEW_REPORT) {
        const CRecentFileList* reports = Hooks().GetReportMRUList();
        if (reports == nullptr || !menu.CreatePopupMenu())
            return FALSE;
        menu.AppendMenu(MF_STRING, ID_NEW_REPORT, "New Report...");
        menu.AppendMenu(MF_STRING, ID_PRINT_PAGE_SETUP, "Print PageSetup...");
        AppendRecentFiles(menu, *reports, ID_REPORT_MRU_FIRST);
        return TRUE;
    }
    if (nButton == ID_FILE_OPEN) {
        CWinApp* app = AfxGetApp();
        const CRecentFileList* projects = app != nullptr ? app->GetRecentFileList() : nullptr;
        if (projects == nullptr || !menu.CreatePopupMenu())
            return FALSE;
        menu.AppendMenu(MF_STRING, ID_FILE_OPEN, "Open Project...");
        AppendRecentFiles(menu, *projects, ID_PROJECT_MRU_FIRST);
        return TRUE;
    }
    return FALSE;
}

LRESULT CMainFrame::OnToolbarDropDown(UINT nButton)
{
    CMenu menu;
    if (!BuildToolbarDropDownMenu(nButton, menu))
        return 0;
    QPoint corner;
    if (QWidget* button = ButtonWidget(m_wndToolBar, nButton))
        corner = button->mapToGlobal(button->rect().bottomLeft());
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, corner.x(), corner.y(), this);
    return 0;
}
