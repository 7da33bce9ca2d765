// Files dropped on the main frame: each is opened as a document through the
// application; a report-only installation opens only the report files among
// them and ignores the rest.

#include "shell/CMainFrame.h"

#include "platform/ui/CWinApp.h"
#include "shell/CMainFrameHooks.h"

#include <string>
#include <vector>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// Longer paths did not fit the drop's path buffer and were never opened.
constexpr int kMaxDroppedPath = 260;
constexpr const char* kReportExtension = ".qrp";

BOOL IsReportFile(const CString& path)
{
    const int nExtension = static_cast<int>(std::char_traits<char>::length(kReportExtension));
    return path.GetLength() > nExtension && path.Right(nExtension).CompareNoCase(kReportExtension) == 0;
}

std::vector<CString> DroppedFiles(const QMimeData& data)
{
    std::vector<CString> paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.emplace_back(url.toLocalFile().toLocal8Bit().constData());
    return paths;
}

} // namespace

void CMainFrame::OnDropFiles(const std::vector<CString>& paths)
{
    const BOOL bReportOnly = Hooks().IsReportOnly();
    for (const CString& path : paths) {
        if (bReportOnly && (path.GetLength() > kMaxDroppedPath || !IsReportFile(path)))
            continue;
        AfxGetApp()->OpenDocumentFile(path);
    }
}

BOOL CMainFrame::OnDropEvent(QEvent* event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        return TRUE;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<CString> paths = DroppedFiles(*drop->mimeData());
        drop->acceptProposedAction();
        OnDropFiles(paths);
        return TRUE;
    }
    return FALSE;
}
