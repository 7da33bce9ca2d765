#pragma once
// Shared set-up of the window tests: one QApplication on the offscreen
// platform CTest selects, and the program's own resources.

#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/TestApplication.h"

#include <QApplication>
#include <gtest/gtest.h>


class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    }

    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};
