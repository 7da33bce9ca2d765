#pragma once
// Shared set-up of the shell tests: one QApplication on the offscreen
// platform CTest selects, and the program's own resources.

#include "platform/ui/ResourceStore.h"

#include <QApplication>
#include <gtest/gtest.h>

inline QApplication& ShellTestApplication()
{
    static int argc = 1;
    static char name[] = "test_shell";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShellTestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    }

    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
