#include "platform/ui/CIdleMessageFilter.h"

#include "platform/afx/StateChangeCount.h"
#include "platform/ui/CWinApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

#include <functional>
#include <typeinfo>
#include <utility>

namespace {

CIdleMessageFilter* g_pCurrent = nullptr;

// A window's timer: its timeout becomes the window's WM_TIMER. Nothing
// derives from it, so its exact type tells it (a cheaper test than a cast
// through the hierarchy, on every timer event of the program).
//
// Its event calls the window at once rather than through the timeout
// signal, which a program at rest would otherwise emit on every tick of
// every window timer; as a connection would, it calls nothing once the
// window's widget is gone.
class CWindowTimer final : public QTimer {
public:
    CWindowTimer(QObject* pContext, std::function<void()> fire) : m_context(pContext), m_fire(std::move(fire)) {}

protected:
    void timerEvent(QTimerEvent* pEvent) override
    {
        if (pEvent->timerId() != timerId()) {
            QTimer::timerEvent(pEvent);
            return;
        }
        if (isSingleShot())
            stop();
        if (!m_context.isNull())
            m_fire();
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_fire;
};

bool IsWindowTimer(const QObject* pObject)
{
    return pObject != nullptr && typeid(*pObject) == typeid(CWindowTimer);
}

// Painting shows what is there and changes nothing a command handler reads.
bool IsPainting(QEvent::Type type)
{
    return type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::UpdateLater;
}

QPointer<QObject>& Carrier()
{
    static QPointer<QObject> carrier;
    return carrier;
}

} // namespace

CIdleMessageFilter::CIdleMessageFilter() : m_nStateChangeCount(AfxGetStateChangeCount())
{
    g_pCurrent = this;
    if (QCoreApplication* pApp = QCoreApplication::instance())
        pApp->installEventFilter(this);
}

CIdleMessageFilter::~CIdleMessageFilter()
{
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
}

CIdleMessageFilter* CIdleMessageFilter::Current()
{
    return g_pCurrent;
}

bool CIdleMessageFilter::TakeIdleWork()
{
    const unsigned long long nCount = AfxGetStateChangeCount();
    const bool bWork = m_bIdleWork || nCount != m_nStateChangeCount;
    m_bIdleWork = false;
    m_nStateChangeCount = nCount;
    return bWork;
}

void CIdleMessageFilter::NoteLoopMessage(MSG& msg)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->IsIdleMessage(&msg))
        m_bIdleWork = true;
}

bool CIdleMessageFilter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    const bool bLayerMessage = (type == QEvent::Timer && IsWindowTimer(pWatched)) ||
                               (type == QEvent::MetaCall && pWatched == Carrier().data());
    if (!bLayerMessage && !IsPainting(type))
        m_bIdleWork = true;
    return false;
}

namespace afxui {

QTimer* MakeWindowTimer(QObject* pContext, std::function<void()> fire)
{
    return new CWindowTimer(pContext, std::move(fire));
}

QObject* PostedMessageCarrier()
{
    QPointer<QObject>& carrier = Carrier();
    if (carrier.isNull() && QCoreApplication::instance() != nullptr)
        carrier = new QObject(QCoreApplication::instance());
    return carrier.data();
}

void NoteLoopMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CIdleMessageFilter* pFilter = CIdleMessageFilter::Current();
    if (pFilter == nullptr)
        return;
    MSG msg;
    msg.hwnd = hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    pFilter->NoteLoopMessage(msg);
}

} // namespace afxui
