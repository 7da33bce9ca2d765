#pragma once
// Whether the event loop brought, since the idle work last ran, anything
// after which that work may find something else: the idle work (the command
// updates of the tool bars and the status bar) is a pass over every button
// and pane through the frames', views', documents' and application's message
// maps, too costly to run after every timer tick of a program at rest.
//
// As CWinApp::IsIdleMessage says of messages, every event delivered counts,
// except the painting of windows and the events that carry the layer's own
// messages: the timer events of windows' timers (CWnd::SetTimer) and the
// queued calls of posted messages (PostMessage). Those messages are shown to
// the application's IsIdleMessage when they are delivered (NoteLoopMessage),
// so a program can say which of its timer steps leave nothing to update. A
// change noted of what documents store (StateChangeCount.h) counts too: it
// is how a timer step that did work (an acquisition, a sample, a schedule
// run) is told from one that had nothing due.
//
// One lives, installed on the application, while the main event loop runs.

#include "platform/ui/UiTypes.h"

#include <QObject>

#include <functional>

class QTimer;

class CIdleMessageFilter : public QObject {
public:
    CIdleMessageFilter();
    ~CIdleMessageFilter() override;
    CIdleMessageFilter(const CIdleMessageFilter&) = delete;
    CIdleMessageFilter& operator=(const CIdleMessageFilter&) = delete;

    // TRUE when the idle work has something to look at (always the first
    // time); the next call answers for what comes after this one.
    bool TakeIdleWork();

    // The filter of the running loop, if one runs.
    static CIdleMessageFilter* Current();
    // A message the layer delivers from the loop, shown to the
    // application's IsIdleMessage.
    void NoteLoopMessage(MSG& msg);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool m_bIdleWork = true;
    unsigned long long m_nStateChangeCount = 0;
};

namespace afxui {

// A timer for CWnd::SetTimer, whose events the filter leaves to the
// window's WM_TIMER: each timeout calls fire, while pContext lives.
QTimer* MakeWindowTimer(QObject* pContext, std::function<void()> fire);
// The object whose queued calls carry posted messages; null without an
// application object.
QObject* PostedMessageCarrier();
// Shows a message the layer delivers from the loop to the running filter.
void NoteLoopMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace afxui
