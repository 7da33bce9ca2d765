// Groups holding data components: creation, the "first one" operations,
// their windows after a file was read, and copying.

#include "graphics/drawing/CDrawingObj.h"

#include "graphics/drawing/CComponentObj.h"
#include "graphics/drawing/CMetaWnd.h"
#include "graphics/drawing/CRectDrawingComp.h"
#include "platform/ui/CWnd.h"
#include "tests/graphics/drawing/DrawingTestSupport.h"

#include <gtest/gtest.h>

namespace drawing_group_data {

using namespace drawtest;

constexpr int ViewCx = 256;
constexpr int ViewCy = 256;

class DrawingObjDataCompTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_TRUE(page.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, ViewCx, ViewCy), nullptr, 0));
    }
    void TearDown() override { page.DestroyWindow(); }

    // A data component dragged out from (x, y) to (x + 40, y + 30).
    void AddDataComp(CDrawingObj& group, WORD wType, int x, int y, int nWndId, LONG lLinkedDevice)
    {
        CCompObjProp prop;
        prop.m_lLinkedDevice = lLinkedDevice;
        ASSERT_TRUE(group.AddComponentObj(wType, Pen(0), Brush(0), x, y, ViewCx, ViewCy, &page, nWndId, prop));
        group.TrackCreateLast(surface.DC(), x + 40, y + 30);
        ASSERT_TRUE(group.EndCreateLast(surface.DC()));
    }

    CWnd page;
    CSurface surface{ViewCx, ViewCy};
};

TEST_F(DrawingObjDataCompTest, OnlyTypeCodesEightAndNineteenMakeDataComponents)
{
    for (WORD wType = 0; wType <= 21; ++wType) {
        CDrawingObj group;
        const BOOL made = group.AddComponentObj(wType, Pen(0), Brush(0), 1, 1, ViewCx, ViewCy, &page, 1,
                                                CCompObjProp());
        EXPECT_EQ(made, (wType == DC_DATACOMP || wType == DC_WEBLINK) ? TRUE : FALSE) << wType;
        EXPECT_EQ(group.GetCompCount(), made ? 1 : 0);
    }
}

TEST_F(DrawingObjDataCompTest, FirstDataComponentAnswersForTheGroup)
{
    CDrawingObj group;
    EXPECT_EQ(group.GetCompWndId(), -1);
    EXPECT_EQ(group.GetCompObjProp(), nullptr);
    EXPECT_FALSE(group.IsDataCompVisible());
    ASSERT_TRUE(group.AddCloseComp(DC_RECTANGLE, Pen(0), Brush(0), 5, 5, ViewCx, ViewCy));
    AddDataComp(group, DC_DATACOMP, 20, 20, 301, 7);
    AddDataComp(group, DC_WEBLINK, 100, 100, 302, 9);

    EXPECT_EQ(group.GetCompWndId(), 301);
    ASSERT_NE(group.GetCompObjProp(), nullptr);
    EXPECT_EQ(group.GetCompObjProp()->m_lLinkedDevice, 7);
    EXPECT_TRUE(group.IsDataCompVisible());
    EXPECT_EQ(group.SetCompWndIdAll(400), 3);
    EXPECT_EQ(group.GetCompWndId(), 400);
    EXPECT_EQ(group.SetDataCompState(2), 3);
    EXPECT_EQ(static_cast<CComponentObj*>(group.GetComp(2))->GetPictureWnd()->m_nState, 2);
    group.ToggleVisibleDataComps();
    EXPECT_FALSE(group.IsDataCompVisible());
    EXPECT_FALSE(group.GetComp(2)->IsVisible());
    EXPECT_TRUE(group.GetComp(0)->IsVisible()); // the rectangle is no data component
}

TEST_F(DrawingObjDataCompTest, WindowsOfDataComponentsReadFromAFileAreMadeInTheView)
{
    CDrawingObj group;
    AddDataComp(group, DC_DATACOMP, 20, 20, 301, 7);
    std::vector<BYTE> bytes = Store([&](CArchive& ar) { group.Serialize(ar); });

    CDrawingObj loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetCompCount(), 1);
    auto* data = DYNAMIC_DOWNCAST(CComponentObj, loaded.GetComp(0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Store([&](CArchive& ar) { loaded.Serialize(ar); }), bytes);
    EXPECT_EQ(loaded.GetCompWndId(), -1) << "no window before the view asks for it";
    ASSERT_TRUE(loaded.CreateCompWindows(&page));
    ASSERT_NE(data->GetPictureWnd(), nullptr);
    EXPECT_EQ(loaded.GetCompWndId(), 301);
    EXPECT_EQ(loaded.GetCompObjProp()->m_lLinkedDevice, 7);
}

TEST_F(DrawingObjDataCompTest, CopyTakesDataComponentsAndStopsAtAnyOtherComponent)
{
    CDrawingObj group;
    AddDataComp(group, DC_DATACOMP, 20, 20, 301, 7);
    AddDataComp(group, DC_WEBLINK, 100, 100, 302, 9);
    group.AddParmRef(reinterpret_cast<CParmObj*>(0x10));
    group.ToggleSelectAt(surface.DC(), 30, 30);

    CDrawingObj copy;
    copy.CopyFrom(group);
    ASSERT_EQ(copy.GetCompCount(), 2);
    EXPECT_EQ(copy.GetRect(), group.GetRect());
    EXPECT_TRUE(copy.IsSelected());
    EXPECT_TRUE(copy.GetParmRefs().empty());
    auto* second = static_cast<CComponentObj*>(copy.GetComp(1));
    ASSERT_NE(second->GetPictureWnd(), nullptr);
    EXPECT_NE(second->GetPictureWnd(), static_cast<CComponentObj*>(group.GetComp(1))->GetPictureWnd());
    EXPECT_EQ(second->GetProp().m_lLinkedDevice, 9);
    EXPECT_EQ(second->GetPoint(1), CPoint(140, 130));

    ASSERT_TRUE(group.AddCloseComp(DC_RECTANGLE, Pen(0), Brush(0), 5, 5, ViewCx, ViewCy));
    AddDataComp(group, DC_DATACOMP, 60, 60, 303, 11);
    CDrawingObj partial;
    try {
        partial.CopyFrom(group);
        ADD_FAILURE() << "copied a rectangle";
    } catch (CMemoryException* e) {
        e->Delete();
    }
    EXPECT_EQ(partial.GetCompCount(), 2);
}

} // namespace drawing_group_data
