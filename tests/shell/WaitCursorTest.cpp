// The program's wait cursor: Qt's override cursor while a hold lasts,
// shared by nested holds, taken away by the last end, and lifted while a
// message box asks the user something.

#include "CursorAtBoxes.h"
#include "QuorixAppFixture.h"

#include "core/CWaitCursor.h"
#include "shell/CAppShellServices.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

class WaitCursorTest : public QuorixAppTest {};

TEST_F(WaitCursorTest, HoldsShowQtsWaitCursorUntilTheLastEnds)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(dynamic_cast<CAppShellServices*>(&GetShellServices()), nullptr);
    CCursorAtBoxes boxes;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        CWaitCursor outer;
        EXPECT_TRUE(WaitCursorShown());
        {
            CWaitCursor inner;
            EXPECT_TRUE(WaitCursorShown());
            ShowWarningBox("Asked under the wait cursor.");
            EXPECT_TRUE(WaitCursorShown()) << "back after the box";
        }
        EXPECT_TRUE(WaitCursorShown()) << "the outer hold still lasts";
        QGuiApplication::changeOverrideCursor(Qt::ArrowCursor);
        outer.Restore();
        EXPECT_TRUE(WaitCursorShown());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(boxes.waitCursorAtBox, std::vector<bool>{false});
}

} // namespace
