#pragma once
// The one QApplication of a GUI test run, on the offscreen platform CTest
// selects. Every GUI test folder creates it through here.

#include <QApplication>

// The offscreen platform reports each window feature it lacks; those
// notices say nothing about the code under test.
inline QtMessageHandler& StandardMessageHandler()
{
    static QtMessageHandler standard = nullptr;
    return standard;
}

inline void QuietOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (StandardMessageHandler() != nullptr)
        StandardMessageHandler()(type, context, message);
}

inline QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "quorix-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        StandardMessageHandler() = qInstallMessageHandler(QuietOffscreenNotices);
        return new QApplication(argc, argv);
    }();
    return *app;
}
