// Data components: their property records of every version, their own
// archive, and the picture window that follows them.

#include "graphics/drawing/CComponentObj.h"
#include "graphics/drawing/CMetaWnd.h"

#include "DrawingTestSupport.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

using drawtest::Brush;
using drawtest::Pen;
using drawtest::PutLong;

namespace {

using Bytes = std::vector<BYTE>;

void PutText(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<BYTE>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// A property archive of a version, each field present as that version has it.
Bytes PropBytes(int nVersion)
{
    Bytes out;
    PutLong(out, nVersion);
    PutLong(out, 17); // linked device
    PutText(out, "daily");
    const long long later[] = {4, 1, 9, 2, 33};
    for (int i = 0; i < 5 && nVersion > i + 1; ++i)
        PutLong(out, later[i]);
    return out;
}

} // namespace

TEST(DataCompPropTest, EachVersionReadsItsFieldsAndKeepsTheRestDefault)
{
    struct Expected {
        LONG lCustView, lAction, lPicture, lMarker, lSite;
    };
    const Expected expected[] = {
        {0, 2, 0, 0, -1}, {4, 2, 0, 0, -1}, {4, 1, 0, 0, -1}, {4, 1, 9, 0, -1}, {4, 1, 9, 2, -1}, {4, 1, 9, 2, 33},
    };
    for (int v = 1; v <= 6; ++v) {
        SCOPED_TRACE(v);
        CCompObjProp prop;
        drawtest::Load(PropBytes(v), [&prop](CArchive& ar) { prop.Serialize(ar); });
        const Expected& e = expected[v - 1];
        EXPECT_EQ(prop.m_lLinkedDevice, 17);
        EXPECT_EQ(prop.m_strReportLink, CString("daily"));
        EXPECT_EQ(prop.m_lCustViewLink, e.lCustView);
        EXPECT_EQ(prop.m_lLeftAction, e.lAction);
        EXPECT_EQ(prop.m_lPictureIndex, e.lPicture);
        EXPECT_EQ(prop.m_lWebLinkMarker, e.lMarker);
        EXPECT_EQ(prop.m_lWebLinkSite, e.lSite);
        if (v == 6) {
            EXPECT_EQ(drawtest::Store([&prop](CArchive& ar) { prop.Serialize(ar); }), PropBytes(6));
        }
    }
}

TEST(DataCompPropTest, PictureWindowRecordsOfBothVersions)
{
    Bytes v1;
    PutLong(v1, 1);
    PutLong(v1, 5);  // value
    PutLong(v1, 12); // the linked device alone
    PutText(v1, "Pump");
    CComponentProp prop;
    drawtest::Load(v1, [&prop](CArchive& ar) { prop.Serialize(ar); });
    EXPECT_EQ(prop.m_lValue, 5);
    EXPECT_EQ(prop.m_prop.m_lLinkedDevice, 12);
    EXPECT_EQ(prop.m_prop.m_lLeftAction, 2);
    EXPECT_EQ(prop.m_strName, CString("Pump"));

    Bytes v2;
    PutLong(v2, 2);
    PutLong(v2, 5);
    drawtest::PutBytes(v2, PropBytes(6));
    PutText(v2, "Pump");
    EXPECT_EQ(drawtest::Store([&prop](CArchive& ar) {
                  CComponentProp copy;
                  copy.m_strName = "Pump";
                  CComponentProp source;
                  drawtest::Load(PropBytes(6), [&source](CArchive& in) { source.m_prop.Serialize(in); });
                  source.m_lValue = 5;
                  source.m_strName = "other";
                  copy.CopyFrom(source);
                  copy.Serialize(ar);
              }),
              v2);
}

class DataCompTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        ASSERT_TRUE(view.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    }
    void TearDown() override
    {
        view.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A component dragged out from (40, 30) to (120, 90) in a 400 x 300 view.
    std::unique_ptr<CComponentObj> Make(CDC* pDC, int nId = 7)
    {
        CCompObjProp prop;
        prop.m_lLinkedDevice = 3;
        prop.m_lWebLinkSite = 8;
        auto comp = std::make_unique<CComponentObj>(DC_DATACOMP, Pen(0), Brush(RGB(255, 0, 0)), 40, 30, 400, 300,
                                                    &view, nId, prop, TRUE);
        comp->TrackCreate(pDC, 120, 90);
        EXPECT_TRUE(comp->EndCreate(pDC));
        return comp;
    }

    CWnd view;
};

// The picture window is made over the component's bounds when it is
// complete and follows every move, resize and rescale.
TEST_F(DataCompTest, ThePictureWindowFollowsTheComponent)
{
    drawtest::CSurface surface(400, 300);
    auto comp = Make(surface.DC());
    CMetaWnd* pWnd = comp->GetPictureWnd();
    ASSERT_NE(pWnd, nullptr);
    ASSERT_NE(pWnd->m_hWnd, nullptr);
    EXPECT_EQ(pWnd->GetParent(), &view);
    EXPECT_EQ(comp->GetWndRect(), comp->GetBounds());
    EXPECT_EQ(pWnd->m_hWnd->geometry(), QRect(comp->GetBounds().left, comp->GetBounds().top,
                                              comp->GetBounds().Width(), comp->GetBounds().Height()));
    EXPECT_EQ(pWnd->m_prop.m_prop.m_lLinkedDevice, 3);
    EXPECT_EQ(comp->GetCompWndId(), 7);
    ASSERT_NE(comp->GetCompObjProp(), nullptr);
    EXPECT_EQ(comp->GetCompObjProp()->m_lWebLinkSite, 8);

    comp->BeginMove(surface.DC(), 50, 40);
    comp->TrackMove(surface.DC(), 70, 50);
    EXPECT_TRUE(comp->EndMove(surface.DC()));
    EXPECT_EQ(pWnd->m_rect, comp->GetBounds());
    EXPECT_EQ(pWnd->m_hWnd->pos(), QPoint(comp->GetBounds().left, comp->GetBounds().top));

    const CRect before = comp->GetBounds();
    comp->SetViewSize(800, 600);
    EXPECT_GT(comp->GetBounds().Width(), 2 * before.Width() - 4);
    EXPECT_EQ(comp->GetWndRect(), comp->GetBounds());
    EXPECT_EQ(pWnd->m_hWnd->width(), comp->GetBounds().Width());

    comp->SetVisible(FALSE);
    EXPECT_FALSE(pWnd->m_bVisible);
    comp->SetEditMode(FALSE);
    EXPECT_FALSE(pWnd->m_bEditMode);
    comp->SetCompWndId(12);
    EXPECT_EQ(pWnd->m_nID, 12u);
    comp->SetWndState(2);
    EXPECT_EQ(pWnd->m_nState, 2);
}

// A data component is drawn as a plain rectangle; with the transparent
// flag (the default) it shows no outline or fill at all.
TEST_F(DataCompTest, DrawsAPlainRectangleOrNothingWhenTransparent)
{
    drawtest::CSurface surface(400, 300);
    auto comp = Make(surface.DC());
    comp->SetVisible(TRUE);
    drawtest::CSurface clean(400, 300);
    comp->Draw(clean.DC());
    EXPECT_EQ(clean.Pixel(80, 60), 0xFFFFFFu);
    EXPECT_EQ(clean.Pixel(40, 30), 0xFFFFFFu);

    comp->ToggleTransparent();
    drawtest::CSurface drawn(400, 300);
    comp->Draw(drawn.DC());
    EXPECT_EQ(drawn.Pixel(80, 60), 0xFF0000u);  // the fill
    EXPECT_EQ(drawn.Pixel(40, 30), 0x000000u);  // a square corner: not rounded
    drawn.Save("data-component.png");
}

// Archive: the drawing component's, then version 2, the window rectangle,
// the id and the property object; a version 1 archive ends with the linked
// device alone.
TEST_F(DataCompTest, ArchivesOfBothVersions)
{
    drawtest::CSurface surface(400, 300);
    auto comp = Make(surface.DC(), 21);
    const Bytes stored = drawtest::Store([&comp](CArchive& ar) { comp->Serialize(ar); });
    CCompObjProp prop = comp->GetProp();
    const std::size_t nTail = 4 + 16 + 4 + drawtest::Store([&prop](CArchive& ar) { prop.Serialize(ar); }).size();
    ASSERT_GT(stored.size(), nTail);
    const Bytes base(stored.begin(), stored.end() - static_cast<long>(nTail));

    CComponentObj read;
    drawtest::Load(stored, [&read](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read.GetWndRect(), comp->GetWndRect());
    EXPECT_EQ(read.GetWndId(), 21);
    EXPECT_EQ(read.GetProp().m_lWebLinkSite, 8);
    EXPECT_EQ(read.GetPictureWnd(), nullptr);
    EXPECT_EQ(read.GetCompWndId(), -1);
    EXPECT_EQ(read.GetCompObjProp(), nullptr);
    EXPECT_EQ(drawtest::Store([&read](CArchive& ar) { read.Serialize(ar); }), stored);

    Bytes v1 = base;
    PutLong(v1, 1);
    for (long long v : {1, 2, 3, 4})
        PutLong(v1, v);
    PutLong(v1, 44);
    PutLong(v1, 99);
    CComponentObj old;
    drawtest::Load(v1, [&old](CArchive& ar) { old.Serialize(ar); });
    EXPECT_EQ(old.GetWndRect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(old.GetWndId(), 44);
    EXPECT_EQ(old.GetProp().m_lLinkedDevice, 99);
    EXPECT_EQ(old.GetProp().m_lLeftAction, 2);
    EXPECT_EQ(old.GetProp().m_lWebLinkSite, -1);

    // Read from a file, it gets its window when the view asks for it.
    ASSERT_TRUE(read.CreateWnd(&view));
    ASSERT_NE(read.GetPictureWnd(), nullptr);
    EXPECT_EQ(read.GetCompWndId(), 21);
    EXPECT_EQ(read.GetPictureWnd()->m_hWnd->geometry().topLeft(), QPoint(read.GetWndRect().left, read.GetWndRect().top));
}

// A copy takes the property object, rectangle and id, but no window until
// its group makes one.
TEST_F(DataCompTest, CopiesHaveNoWindowOfTheirOwn)
{
    drawtest::CSurface surface(400, 300);
    auto comp = Make(surface.DC());
    CComponentObj copy;
    ASSERT_TRUE(copy.CopyCompFrom(comp.get()));
    EXPECT_EQ(copy.GetWndRect(), comp->GetWndRect());
    EXPECT_EQ(copy.GetWndId(), 7);
    EXPECT_EQ(copy.GetProp().m_lLinkedDevice, 3);
    EXPECT_EQ(copy.GetParentWnd(), &view);
    EXPECT_EQ(copy.GetPictureWnd(), nullptr);
    EXPECT_EQ(copy.GetTypeCode(), DC_DATACOMP);
    ASSERT_TRUE(copy.CreateWnd(copy.GetParentWnd()));
    comp->GetPictureWnd()->m_prop.m_lValue = 6;
    copy.CopyPictureFrom(comp.get());
    EXPECT_EQ(copy.GetPictureWnd()->m_prop.m_lValue, 6);
}
