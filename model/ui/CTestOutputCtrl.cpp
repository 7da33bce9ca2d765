#include "model/ui/CTestOutputCtrl.h"

#include "platform/ui/ControlWidgets.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WndWidgets.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

IMPLEMENT_DYNAMIC(CTestOutputCtrl, CWnd)

namespace {

using CAfxTextPane = TAfxWindowWidget<QPlainTextEdit>;

QColor ToQColor(DWORD rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>((rgb >> 16) & 0xFF));
}

} // namespace

BOOL CTestOutputCtrl::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                             DWORD dwExStyle)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    auto* pane = new CAfxTextPane(afxui::ClientArea(pParentWnd->m_hWnd));
    afxui::MarkWindow(pane, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    pane->setReadOnly(true);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    pane->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pane->setFrameShape((dwExStyle & (WS_EX_CLIENTEDGE | ExStaticEdge)) ? QFrame::StyledPanel : QFrame::NoFrame);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setWindowTitle(AfxToQt(lpszText != nullptr ? lpszText : ""));
    AttachCreatedWidget(pane);
    const CRect area(rect);
    pane->setGeometry(area.left, area.top, area.Width(), area.Height());
    pane->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

QPlainTextEdit* CTestOutputCtrl::Pane() const
{
    return qobject_cast<QPlainTextEdit*>(m_hWnd);
}

void CTestOutputCtrl::AddLine(LPCTSTR text)
{
    CString line(text != nullptr ? text : "");
    // A sensor's reply keeps its closing line end; the pane shows lines.
    while (line.GetLength() > 0 && (line[line.GetLength() - 1] == '\n' || line[line.GetLength() - 1] == '\r'))
        line.Truncate(line.GetLength() - 1);
    m_lines.push_back(line);
    m_lineColors.push_back(m_color);
    Insert(line, m_lines.size() > 1);
}

void CTestOutputCtrl::AppendToLine(LPCTSTR text)
{
    if (m_lines.empty()) {
        AddLine(text);
        return;
    }
    const CString more(text != nullptr ? text : "");
    m_lines.back() += more;
    Insert(more, false);
}

void CTestOutputCtrl::Insert(const CString& text, bool bNewLine)
{
    QPlainTextEdit* pane = Pane();
    if (pane == nullptr)
        return;
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(ToQColor(m_color));
    if (bNewLine)
        cursor.insertBlock();
    cursor.insertText(AfxToQt(text), format);
    pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
}
