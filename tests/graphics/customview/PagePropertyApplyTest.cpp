// The page properties command: what counts as a change of the grid and the
// background, what becomes the new default, and what marks the page
// modified.

#include "graphics/customview/CustomVwPropCommand.h"

#include "graphics/customview/CCustomVwPropSheet.h"
#include "graphics/customview/CQuorixCustomView.h"
#include "settings/CCustViewProfile.h"
#include "settings/CDrawProfile.h"
#include "settings/CSettingsSet.h"
#include "tests/support/ShellTest.h"

namespace {

class PagePropertyApplyTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSettingsServices(&settings);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        ShellTest::TearDown();
    }
    CSettingsSet settings;
};

TEST_F(PagePropertyApplyTest, GridAndPlainBackgroundChanges)
{
    struct SApplyCase {
        const char* what = "";
        int width = 10;
        int height = 10;
        int on = 1;
        int snap = 0;
        int showImageBefore = 0;
        COLORREF colour = RGB(192, 192, 192);
        bool changed = false;
    };
    const SApplyCase cases[] = {
        {"nothing", 10, 10, 1, 0, 0, RGB(192, 192, 192), false},
        {"snap alone", 10, 10, 1, 1, 0, RGB(192, 192, 192), false},
        {"width", 12, 10, 1, 0, 0, RGB(192, 192, 192), true},
        {"height", 10, 8, 1, 0, 0, RGB(192, 192, 192), true},
        {"grid off", 10, 10, 0, 0, 0, RGB(192, 192, 192), true},
        {"colour", 10, 10, 1, 0, 0, RGB(0, 0, 255), true},
        {"image turned off", 10, 10, 1, 0, 1, RGB(192, 192, 192), true},
    };
    for (const SApplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        CQuorixCustomView view;
        view.m_nGridWidth = 10;
        view.m_nGridHeight = 10;
        view.m_bGridOn = 1;
        view.m_bSnapToGrid = 0;
        view.GetCustomDoc().SetShowImage(c.showImageBefore);
        view.GetCustomDoc().SetBackgroundColor(RGB(192, 192, 192));
        view.GetCustomDoc().SetModifiedFlag(FALSE);

        CCustomVwPropSheet sheet;
        FillPagePropertySheet(sheet, view);
        EXPECT_EQ(sheet.m_GridPage.m_nGridWidth, 10);
        EXPECT_EQ(sheet.m_BkgndPage.m_bEnabled, c.showImageBefore);
        sheet.m_GridPage.m_nGridWidth = c.width;
        sheet.m_GridPage.m_nGridHeight = c.height;
        sheet.m_GridPage.m_bGridOn = c.on;
        sheet.m_GridPage.m_bSnap = c.snap;
        sheet.m_BkgndPage.m_bEnabled = 0;
        sheet.m_BkgndPage.m_crBackground = c.colour;

        EXPECT_EQ(ApplyPagePropertySheet(sheet, view), c.changed);
        EXPECT_EQ(view.GetCustomDoc().IsModified() != FALSE, c.changed);
        // All four grid values are taken, and become the defaults.
        EXPECT_EQ(view.m_nGridWidth, c.width);
        EXPECT_EQ(view.m_nGridHeight, c.height);
        EXPECT_EQ(view.m_bGridOn, c.on);
        EXPECT_EQ(view.m_bSnapToGrid, c.snap);
        const CDrawProfile& defaults = GetCustViewProfile().GetDrawProfile();
        EXPECT_EQ(defaults.m_nGridWidth, c.width);
        EXPECT_EQ(defaults.m_bSnapToGrid, c.snap);
        EXPECT_EQ(view.GetCustomDoc().GetPage().crBackground, c.colour);
        EXPECT_EQ(view.GetCustomDoc().GetPage().nShowImage, 0);
    }
}

} // namespace
