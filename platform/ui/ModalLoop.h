#pragma once
// Inside the window layer only: the modal run shared by dialogs and
// property sheets. With a responder installed the responder acts on the
// window and must end it; otherwise a Qt event loop runs until the window
// ends, after checking that someone can answer.

class CWnd;
class QEventLoop;

namespace afxui {

// Shows the window application-modal and returns once ended is set. loop
// points at the running event loop meanwhile (nullptr with a responder).
void RunModalLoop(CWnd& window, bool& ended, QEventLoop*& loop);
void ExitModalLoop(QEventLoop* loop);

} // namespace afxui
