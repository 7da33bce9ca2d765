#pragma once
// Shared set-up of the window-layer tests: one QApplication for the whole
// run (on the offscreen platform CTest selects) and the test resources.

#include "platform/ui/ResourceStore.h"

#include <QApplication>
#include <gtest/gtest.h>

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
    static char name[] = "test_platform_ui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        StandardMessageHandler() = qInstallMessageHandler(QuietOffscreenNotices);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/tests/platform/ui/resources", &errors))
            << errors.GetString();
    }

    void TearDown() override
    {
        // Destroyed windows are deleted by Qt once control is back in the
        // event loop; the tests have none running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
