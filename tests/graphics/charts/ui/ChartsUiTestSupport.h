#pragma once
// What the screen chart, graph view and graph dialog tests share: the
// offscreen application with the program's resources, the report item
// fixture (a project folder with one small real data source) and a parent
// window.

#include "tests/reports/model/ReptItemTestSupport.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

class ChartsUiTest : public ReptItemTest {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        // A name and unit of its own, for the titles.
        source.Parm(0).SetCustomText(TRUE);
        source.Parm(0).SetLongName("Turbidity");
        source.Parm(0).SetLongUnit("NTU");
        ASSERT_TRUE(parent.Create(nullptr, "Charts", WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }

    // Runs the event loop until done() holds or five seconds pass.
    template <class Done>
    static bool WaitFor(Done done)
    {
        return quorix_test::WaitUntil(done, 5000);
    }

    CWnd parent;
};
