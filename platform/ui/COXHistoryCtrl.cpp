#include "platform/ui/COXHistoryCtrl.h"

#include "platform/afx/CTime.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WndWidgets.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QTimer>

#include <cstdio>

IMPLEMENT_DYNAMIC(COXHistoryCtrl, CWnd)

namespace {

// Scrolling to the bottom lays out every line still waiting for layout,
// so a burst of lines (a large project's start-up writes thousands) is
// scrolled once, when the event loop next runs, instead of once a line.
// Nothing is painted before then, so the user sees the same list.
class CAfxHistoryList : public TAfxWindowWidget<QListWidget> {
public:
    using TAfxWindowWidget<QListWidget>::TAfxWindowWidget;

    void ScrollToBottomSoon()
    {
        if (m_bScrollPending)
            return;
        m_bScrollPending = true;
        QTimer::singleShot(0, this, [this] {
            m_bScrollPending = false;
            scrollToBottom();
        });
    }

private:
    bool m_bScrollPending = false;
};

CString WithoutLineEnd(LPCTSTR text)
{
    CString line(text != nullptr ? text : "");
    int length = line.GetLength();
    if (length > 0 && line[length - 1] == '\n')
        --length;
    if (length > 0 && line[length - 1] == '\r')
        --length;
    line.Truncate(length);
    return line;
}

} // namespace

BOOL COXHistoryCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    auto* list = new CAfxHistoryList(afxui::ClientArea(pParentWnd->m_hWnd));
    afxui::MarkWindow(list, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setUniformItemSizes(true);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setFrameShape((dwExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel : QFrame::NoFrame);
    list->setFrameShadow(QFrame::Sunken);
    AttachCreatedWidget(list);
    const CRect area(rect);
    list->setGeometry(area.left, area.top, area.Width(), area.Height());
    for (const CString& entry : m_entries)
        list->addItem(AfxToQt(entry));
    list->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

QListWidget* COXHistoryCtrl::List() const
{
    return qobject_cast<QListWidget*>(m_hWnd);
}

CString COXHistoryCtrl::TimeStamp()
{
    return CTime::GetCurrentTime().Format("%Y-%m-%d %H:%M:%S");
}

BOOL COXHistoryCtrl::AddLine(LPCTSTR lpszText)
{
    return AddEntry(WithoutLineEnd(lpszText));
}

BOOL COXHistoryCtrl::AddStampedLine(LPCTSTR lpszText)
{
    return AddEntry(TimeStamp() + " " + WithoutLineEnd(lpszText));
}

BOOL COXHistoryCtrl::AddEntry(const CString& text)
{
    QListWidget* list = List();
    if (list == nullptr)
        return FALSE;
    m_entries.push_back(text);
    list->addItem(AfxToQt(text));
    DropOldestEntries();
    if (auto* history = dynamic_cast<CAfxHistoryList*>(list))
        history->ScrollToBottomSoon();
    else
        list->scrollToBottom();
    WriteLogLine(text);
    return TRUE;
}

void COXHistoryCtrl::DropOldestEntries()
{
    QListWidget* list = List();
    while (static_cast<int>(m_entries.size()) > m_nMaxEntries) {
        m_entries.pop_front();
        if (list != nullptr)
            delete list->takeItem(0);
    }
}

void COXHistoryCtrl::SetMaxNumEntries(int nMaxEntries)
{
    m_nMaxEntries = nMaxEntries > 0 ? nMaxEntries : 1;
    DropOldestEntries();
}

CString COXHistoryCtrl::GetEntry(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetNumEntries())
        return CString();
    return m_entries[static_cast<size_t>(nIndex)];
}

void COXHistoryCtrl::ClearHistory()
{
    m_entries.clear();
    if (QListWidget* list = List())
        list->clear();
}

void COXHistoryCtrl::WriteLogLine(const CString& text)
{
    if (!m_bLog || m_logFile.GetPath().empty())
        return;
    CString line = m_bTimeStampedLog ? TimeStamp() + " " + text : text;
    line += "\n";
    const bool written = m_logFile.Append(line.GetStdString());
    if (!written && !m_bLogFailing)
        std::fprintf(stderr, "quorix: cannot write the output log file %s\n", m_logFile.GetPath().c_str());
    m_bLogFailing = written ? FALSE : TRUE;
}
