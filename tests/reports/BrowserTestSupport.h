#pragma once
// Waiting on the report's browser in tests: events pumped until a condition
// holds, and a script run in the shown page with its answer.

#include "reports/output/ui/CHtmlBrowser.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <functional>
#include <memory>

namespace reportbrowser {

// Pumps events until the condition holds; false after two minutes without
// (by the clock: on a loaded machine one round of events takes long).
inline bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 120000) {
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return condition();
}

// The script's answer, or an empty value after a minute without one.
inline QVariant RunScript(QWebEngineView* browser, const QString& script)
{
    // The answer may come after a time-out; it then lands in state that
    // outlives this call.
    struct Answer {
        QVariant value;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    browser->page()->runJavaScript(script, [answer, waiting](const QVariant& value) {
        answer->value = value;
        answer->done = true;
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!answer->done)
        loop.exec();
    return answer->value;
}

inline QString RunScriptText(QWebEngineView* browser, const QString& script)
{
    return RunScript(browser, script).toString();
}

// The engine's view behind a view's browser (the browser module makes
// QtWebEngine views).
inline QWebEngineView* EngineOf(CHtmlBrowser* browser)
{
    return browser != nullptr ? qobject_cast<QWebEngineView*>(browser->Widget()) : nullptr;
}

inline QVariant RunScript(CHtmlBrowser* browser, const QString& script)
{
    return RunScript(EngineOf(browser), script);
}

inline QString RunScriptText(CHtmlBrowser* browser, const QString& script)
{
    return RunScript(EngineOf(browser), script).toString();
}

} // namespace reportbrowser
