#include "platform/ui/CIdleMessageFilter.h"

#include "platform/afx/StateChangeCount.h"
#include "platform/ui/CWinApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <typeinfo>

namespace {

CIdleMessageFilter* g_pCurrent = nullptr;

// A window's timer: its timeout becomes the window's WM_TIMER. Nothing
// derives from it, so its exact type tells it (a cheaper test than a cast
// through the hierarchy, on every timer event of the program).
class CWindowTimer final : public QTimer {};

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

QTimer* MakeWindowTimer()
{
    return new CWindowTimer;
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
