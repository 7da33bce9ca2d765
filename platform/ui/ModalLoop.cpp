#include "platform/ui/ModalLoop.h"

#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/QtBridge.h"

#include <QEventLoop>

#include <stdexcept>
#include <string>

namespace afxui {

void RunModalLoop(CWnd& window, bool& ended, QEventLoop*& loop)
{
    QWidget* widget = window.m_hWnd;
    const CString caption = AfxFromQt(widget->windowTitle());
    widget->setWindowModality(Qt::ApplicationModal);
    widget->show();

    CWaitCursorLift lift;
    if (CModalResponder* responder = AfxGetModalResponder()) {
        responder->OnModalWindow(window);
        if (!ended)
            throw std::logic_error(std::string("the responder left a modal window open: ") + caption.GetString());
        return;
    }
    AfxCheckInteractive(caption);
    if (ended)
        return;
    QEventLoop modalLoop;
    loop = &modalLoop;
    modalLoop.exec(QEventLoop::DialogExec);
    loop = nullptr;
}

void ExitModalLoop(QEventLoop* loop)
{
    if (loop != nullptr)
        loop->exit(0);
}

} // namespace afxui
