// The list of displayed parameters: the view marks it leaves on its
// parameters as they are added, removed, copied and destroyed, and the
// lookups by index.

#include "project/CQPRViewProp.h"

#include "TestProject.h"

#include "core/CTimeStampData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kOtherViewBit = 0x4;

class ViewProp : public ::testing::Test {
protected:
    CTestProject project{1, 3};
    CParmObj& a = project.Parm(0, 0);
    CParmObj& b = project.Parm(0, 1);
    CParmObj& c = project.Parm(0, 2);
};

TEST_F(ViewProp, AddingMarksAndRemovingClearsTheWholeMarkWord)
{
    a.SetViewFlags(kOtherViewBit);
    CQPRViewProp list;
    EXPECT_EQ(list.AddParm(&a), 0);
    EXPECT_EQ(list.AddParm(&b), 1);
    EXPECT_EQ(list.AddParm(nullptr), -1);
    EXPECT_EQ(list.GetParmCount(), 2);
    EXPECT_EQ(a.GetViewFlags(), kOtherViewBit | CParmObj::ViewInChart);
    EXPECT_EQ(b.GetViewFlags(), CParmObj::ViewInChart);

    list.RemoveParmAt(0);
    EXPECT_EQ(a.GetViewFlags(), 0);
    EXPECT_EQ(list.GetParm(0), &b);
    list.RemoveParmAt(5);
    list.RemoveParmAt(-1);
    EXPECT_EQ(list.GetParmCount(), 1);
}

// A parameter listed twice: the lookups and the removal take the later
// entry.
TEST_F(ViewProp, RemovingAParameterListedTwiceRemovesTheLaterEntry)
{
    CQPRViewProp list;
    list.AddParm(&a);
    list.AddParm(&b);
    list.AddParm(&a);
    list.AddParm(&c);
    EXPECT_EQ(list.FindParm(&a), 2);
    EXPECT_EQ(list.FindParm(nullptr), -1);

    list.RemoveParm(&a);
    ASSERT_EQ(list.GetParmCount(), 3);
    EXPECT_EQ(list.GetParm(0), &a);
    EXPECT_EQ(list.GetParm(1), &b);
    EXPECT_EQ(list.GetParm(2), &c);

    CParmObj absent;
    list.RemoveParm(&absent);
    EXPECT_EQ(list.GetParmCount(), 3);
}

TEST_F(ViewProp, DestroyingAListClearsTheMarksOfItsParameters)
{
    c.SetViewFlags(CParmObj::ViewInChart);
    {
        CQPRViewProp list;
        list.AddParm(&a);
        list.AddParm(&b);
    }
    EXPECT_EQ(a.GetViewFlags(), 0);
    EXPECT_EQ(b.GetViewFlags(), 0);
    EXPECT_EQ(c.GetViewFlags(), CParmObj::ViewInChart);
}

TEST_F(ViewProp, CopyTakesNameParametersAndViewAndLeavesTheMarks)
{
    CQPRViewProp source;
    source.SetName("Temperatures");
    source.AddParm(&a);
    source.AddParm(&b);
    auto* pView = reinterpret_cast<CView*>(0x1000);
    source.SetView(pView);
    a.SetViewFlags(kOtherViewBit);

    CQPRViewProp copy;
    copy.AddParm(&c);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetName(), CString("Temperatures"));
    ASSERT_EQ(copy.GetParmCount(), 2);
    EXPECT_EQ(copy.GetParm(0), &a);
    EXPECT_EQ(copy.GetParm(1), &b);
    EXPECT_EQ(copy.GetView(), pView);
    EXPECT_EQ(a.GetViewFlags(), kOtherViewBit);
    EXPECT_EQ(c.GetViewFlags(), CParmObj::ViewInChart);
    copy.SetView(nullptr);
    source.SetView(nullptr);
}

// A parameter not bound to live values has no latest sample, and one
// without a data source no failure count; an index outside the list gives
// neither.
TEST_F(ViewProp, LatestSampleAndFailCountNeedALiveParameter)
{
    CQPRViewProp list;
    list.AddParm(&a);

    CTimeStampData sample(0, CTime(5), 1.5);
    int nPrecision = -1;
    EXPECT_FALSE(list.GetLastRecAt(0, sample, nPrecision));
    EXPECT_FALSE(list.GetLastRecAt(1, sample, nPrecision));
    EXPECT_FALSE(list.GetLastRecAt(-1, sample, nPrecision));
    EXPECT_EQ(nPrecision, -1);
    EXPECT_EQ(sample.GetValue(), 1.5);

    EXPECT_EQ(list.GetFailCountAt(0), -1);
    EXPECT_EQ(list.GetFailCountAt(7), -1);
}

} // namespace
