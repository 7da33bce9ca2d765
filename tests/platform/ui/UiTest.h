#pragma once
// Shared set-up of the window-layer tests: one QApplication for the whole
// run (on the offscreen platform CTest selects) and the test resources.

#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/TestApplication.h"

#include <QApplication>
#include <gtest/gtest.h>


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
