#include "platform/ui/ModalResponder.h"

#include <QGuiApplication>

#include <stdexcept>
#include <string>

namespace {

CModalResponder* g_responder = nullptr;

bool NobodyCanAnswer()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

CModalResponder* AfxGetModalResponder()
{
    return g_responder;
}

void AfxSetModalResponder(CModalResponder* pResponder)
{
    g_responder = pResponder;
}

BOOL AfxCanAskUser()
{
    return g_responder != nullptr || !NobodyCanAnswer() ? TRUE : FALSE;
}

void AfxCheckInteractive(LPCTSTR lpszWhat)
{
    if (AfxCanAskUser())
        return;
    throw std::logic_error(std::string("modal interaction with no responder installed: ") +
                           (lpszWhat != nullptr ? lpszWhat : ""));
}
