#pragma once
// Shared set-up of the core dialog tests: one QApplication for the run (on
// the offscreen platform CTest selects), the program's own resources and
// the tests' templates, a recording core shell and a throw-away program
// folder.

#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/TestApplication.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>


class CoreUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/tests/core/ui/resources", &errors))
            << errors.GetString();
    }

    void TearDown() override
    {
        // Destroyed windows are deleted once control is back in the event
        // loop; the tests run none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static CString TextOf(CWnd& window, int nID)
    {
        CString text;
        window.GetDlgItemText(nID, text);
        return text;
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
};
