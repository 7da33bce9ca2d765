// The custom page document: its .cvw file byte for byte, the read-out link
// map, broken files that leave the open page as it was, the selection and
// the background picture.

#include "graphics/customview/CQuorixCustomDoc.h"

#include "datasrc/CParmObj.h"
#include "graphics/drawing/CDIBFileObj.h"
#include "graphics/drawing/CDrawingComp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CReadoutComp.h"
#include "graphics/drawing/CCompObjProp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CCustViewOwner.h"
#include "tests/graphics/drawing/DrawingTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using drawtest::Brush;
using drawtest::Pen;
using drawtest::PutBytes;
using drawtest::PutLong;
using Bytes = std::vector<BYTE>;

namespace {

// A project of two data sources with three and two parameters.
class CTestProject : public CCustViewOwner {
public:
    CTestProject()
    {
        for (int nCount : {3, 2}) {
            m_parms.emplace_back();
            for (int i = 0; i < nCount; ++i)
                m_parms.back().push_back(std::make_unique<CParmObj>());
        }
    }
    CString GetCustViewFolder() const override { return m_strViewFolder; }
    LONG GetParmRef(const CParmObj* pParm) const override
    {
        for (std::size_t d = 0; d < m_parms.size(); ++d)
            for (std::size_t p = 0; p < m_parms[d].size(); ++p)
                if (m_parms[d][p].get() == pParm)
                    return MakeParmRef(static_cast<int>(d), static_cast<int>(p));
        return kNoParmRef;
    }
    CParmObj* GetParmAt(int nDataSrc, int nParm) const override
    {
        if (nDataSrc < 0 || nDataSrc >= static_cast<int>(m_parms.size()) || nParm < 0 ||
            nParm >= static_cast<int>(m_parms[static_cast<std::size_t>(nDataSrc)].size()))
            return nullptr;
        return m_parms[static_cast<std::size_t>(nDataSrc)][static_cast<std::size_t>(nParm)].get();
    }
    CParmObj* Parm(int d, int p) const { return GetParmAt(d, p); }

    CString m_strViewFolder;

private:
    std::vector<std::vector<std::unique_ptr<CParmObj>>> m_parms;
};

Bytes Save(CQuorixCustomDoc& doc)
{
    return drawtest::Store([&doc](CArchive& ar) { doc.Serialize(ar); });
}

// Reads the bytes into the document; the cause of the archive exception it
// raised, or -1 when it read them.
int Read(CQuorixCustomDoc& doc, const Bytes& bytes)
{
    try {
        drawtest::Load(bytes, [&doc](CArchive& ar) { doc.Serialize(ar); });
    } catch (CArchiveException* e) {
        const int nCause = e->m_cause;
        e->Delete();
        return nCause;
    }
    return -1;
}

void PutString(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<BYTE>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// The page header up to the auto-open value, of a version.
Bytes Header(int nVersion, const std::string& strPageName = "Page")
{
    Bytes out;
    PutLong(out, 0x4B6F7276);
    PutLong(out, 0x63565731);
    PutLong(out, nVersion);
    PutLong(out, 0);        // last component id
    PutString(out, "");     // title name
    PutLong(out, 1);        // show image
    PutLong(out, 0xC0C0C0); // background
    PutString(out, "");     // image path
    PutLong(out, 1);        // stretch
    PutString(out, strPageName);
    PutLong(out, 0); // auto-open
    return out;
}

CFontStruct Font()
{
    CFontStruct font;
    font.Reset();
    return font;
}

// The archive of a group holding one read-out (11) or wind gauge (17).
Bytes GroupBytes(WORD wType)
{
    CDrawingObj group;
    if (wType == DC_WINDGAUGE)
        group.AddWindGauge(wType, nullptr, nullptr, Font(), Pen(0), Brush(0xFFFFFF), 10, 10, 200, 100, "v", "speed",
                           "dev", "dir", "", nullptr, 0xFFFF);
    else
        group.AddReadout(wType, nullptr, Font(), Pen(0), Brush(0xFFFFFF), 10, 10, 200, 100, "v", "parm", "dev",
                         nullptr, 0xFFFF);
    return drawtest::Store([&group](CArchive& ar) { group.Serialize(ar); });
}

// A page whose content the failing reads must leave alone: a rectangle, a
// read-out of parameter (1, 1), a page name.
void FillPage(CQuorixCustomDoc& doc, CTestProject& project)
{
    drawtest::CSurface surface;
    doc.SetProjectDoc(&project);
    doc.SetPageName("Kept");
    CDrawingObj* pRect = doc.AddClosedShape(DC_RECTANGLE, Pen(RGB(0, 0, 255), 2), Brush(RGB(255, 255, 0)), 20, 20, 200, 150);
    ASSERT_NE(pRect, nullptr);
    pRect->TrackCreateLast(surface.DC(), 80, 60);
    pRect->EndCreateLast(surface.DC());
    ASSERT_NE(doc.AddReadoutObject(DC_READOUT, project.Parm(1, 1), Font(), Pen(0), Brush(0xFFFFFF), 5, 5, 200, 150,
                                   "1.0", "parm", "dev", nullptr, 0xFFFF),
              nullptr);
    doc.GetLinkMap().AddLink(0, 0);
}

class CustomDocTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }

    CScriptedResponder responder;
    CTestProject project;
};

// A new page written at once: the header, its defaults and four zero counts.
TEST_F(CustomDocTest, ANewPageWritesTheHeaderAndItsDefaults)
{
    CQuorixCustomDoc doc;
    doc.SetPageName("Page");
    Bytes expected = Header(2);
    for (int i = 0; i < 4; ++i)
        PutLong(expected, 0);
    const Bytes saved = Save(doc);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 12),
              (Bytes{0x76, 0x72, 0x6F, 0x4B, 0x31, 0x57, 0x56, 0x63, 0x02, 0x00, 0x00, 0x00}));
}

// Read-out links: a version-1 file has one link a group; version 2 carries
// a count. Links that name no parameter of the project (-1, a data source or
// a parameter beyond the lists) give no reference and no entry, so the link
// indexes count only the parameters found.
TEST_F(CustomDocTest, ParameterLinksBecomeReferencesAndLinkMapEntries)
{
    struct Group {
        WORD wType;
        std::vector<LONG> links;
    };
    struct Entry {
        int nLink, nContainer, nOrdinal;
        bool operator==(const Entry&) const = default;
    };
    struct Case {
        const char* name;
        int nVersion;
        std::vector<Group> groups;
        std::vector<std::vector<std::pair<int, int>>> refs; // per group, (data source, parameter)
        std::vector<Entry> entries;
    };
    const LONG kNone = -1;
    const Case cases[] = {
        {"version 1, two read-outs", 1,
         {{DC_READOUT, {0x00000001}}, {DC_READOUT, {0x00010000}}},
         {{{0, 1}}, {{1, 0}}},
         {{0, 0, 0}, {1, 1, 0}}},
        {"wind gauge then read-out", 2,
         {{DC_WINDGAUGE, {0x00000002, 0x00010001}}, {DC_READOUT, {0x00000000}}},
         {{{0, 2}, {1, 1}}, {{0, 0}}},
         {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}}},
        {"links naming nothing", 2,
         {{DC_READOUT, {kNone}}, {DC_WINDGAUGE, {0x00050000, 0x00000001}}, {DC_READOUT, {0x00000007}},
          {DC_READOUT, {static_cast<LONG>(0x80000000u)}}, {DC_READOUT, {0x00010001}}},
         {{}, {{0, 1}}, {}, {}, {{1, 1}}},
         {{0, 1, 0}, {1, 4, 0}}},
        {"version 1, -1 link", 1, {{DC_READOUT, {kNone}}}, {{}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = Header(c.nVersion);
        for (int i = 0; i < 3; ++i)
            PutLong(file, 0);
        PutLong(file, static_cast<long long>(c.groups.size()));
        for (const Group& g : c.groups) {
            PutBytes(file, GroupBytes(g.wType));
            if (c.nVersion > 1)
                PutLong(file, static_cast<long long>(g.links.size()));
            for (LONG link : g.links)
                PutLong(file, link);
        }
        CQuorixCustomDoc doc;
        doc.SetProjectDoc(&project);
        ASSERT_EQ(Read(doc, file), -1);
        ASSERT_EQ(doc.GetReadoutLayer().size(), c.groups.size());
        for (std::size_t k = 0; k < c.groups.size(); ++k) {
            std::vector<CParmObj*> expected;
            for (const auto& [d, p] : c.refs[k])
                expected.push_back(project.Parm(d, p));
            EXPECT_EQ(doc.GetReadoutLayer()[k]->GetParmRefs(), expected) << "group " << k;
        }
        std::vector<Entry> entries;
        const CReadoutLinkMap& map = doc.GetLinkMap();
        for (int i = 0; i < map.GetSize(); ++i)
            entries.push_back({map.m_LinkIndex[static_cast<std::size_t>(i)], map.m_ContainerIndex[static_cast<std::size_t>(i)],
                               map.m_Ordinal[static_cast<std::size_t>(i)]});
        EXPECT_EQ(entries, c.entries);
    }
}

// Broken files and files of another kind or a newer version: the message
// the file calls for, an archive exception, and the open page exactly as it
// was before the read.
TEST_F(CustomDocTest, FilesThatCannotBeReadLeaveThePageAsItWas)
{
    CQuorixCustomDoc doc;
    FillPage(doc, project);
    const Bytes before = Save(doc);
    const int nGroupsBefore = static_cast<int>(doc.GetDrawingLayer().size());

    Bytes badMagic = before;
    badMagic[0] ^= 0xFF;
    Bytes badTag = before;
    badTag[5] ^= 0xFF;
    Bytes version3 = before;
    version3[8] = 3;
    Bytes tooManyGroups = Header(2);
    PutLong(tooManyGroups, 0x7FFFFFFF);
    Bytes negativeCount = Header(2);
    PutLong(negativeCount, -5);
    Bytes hugeString = Header(2);
    hugeString.resize(16); // through the last component id
    for (BYTE b : std::initializer_list<BYTE>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x', 'y'})
        hugeString.push_back(b);
    Bytes tooManyLinks = Header(2);
    for (int i = 0; i < 3; ++i)
        PutLong(tooManyLinks, 0);
    PutLong(tooManyLinks, 1);
    PutBytes(tooManyLinks, GroupBytes(DC_READOUT));
    PutLong(tooManyLinks, 0x7FFFFFFF);
    PutLong(tooManyLinks, 0);

    struct Case {
        const char* name;
        Bytes bytes;
        int nCause;
        std::vector<CString> messages;
    };
    std::vector<Case> cases = {
        {"bad magic", badMagic, 10, {"Unknown file format."}},
        {"bad format tag", badTag, 10, {"Unknown file format."}},
        {"version 3", version3, 20, {"File was created with a newer version of Quorix."}},
        {"group count beyond the file", tooManyGroups, CArchiveException::endOfFile, {}},
        {"negative group count", negativeCount, CArchiveException::genericException, {}},
        {"string longer than the file", hugeString, CArchiveException::endOfFile, {}},
        {"link count beyond the file", tooManyLinks, CArchiveException::endOfFile, {}},
    };
    // Every file cut short, from no bytes to all but the last.
    for (std::size_t n = 0; n < before.size(); ++n)
        cases.push_back({"cut short", Bytes(before.begin(), before.begin() + static_cast<long>(n)),
                         n < 12 ? -2 : static_cast<int>(CArchiveException::endOfFile), {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.bytes.size()) + " bytes)");
        responder.ClearMessageBoxes();
        const int nCause = Read(doc, c.bytes);
        if (c.nCause == -2) {
            EXPECT_NE(nCause, -1); // too short to hold the header: any archive error
        } else {
            EXPECT_EQ(nCause, c.nCause);
            EXPECT_EQ(responder.MessageTexts(), c.messages);
        }
        ASSERT_EQ(Save(doc), before);
        EXPECT_EQ(static_cast<int>(doc.GetDrawingLayer().size()), nGroupsBefore);
        EXPECT_EQ(doc.GetLinkMap().GetSize(), 1);
    }
}

// A page drawn, saved, read into another page and drawn again gives the
// same bytes and the same image.
TEST_F(CustomDocTest, APageSavedAndReopenedDrawsAndSavesTheSame)
{
    CQuorixCustomDoc first;
    first.SetProjectDoc(&project);
    first.SetPageName("Round trip");
    drawtest::CSurface scratch(300, 200);
    struct Shape {
        WORD wType;
        CRect rect;
        COLORREF pen;
        COLORREF brush;
    };
    const Shape shapes[] = {{DC_RECTANGLE, {20, 20, 120, 90}, RGB(0, 0, 255), RGB(255, 255, 0)},
                            {DC_ELLIPSE, {140, 30, 260, 150}, RGB(255, 0, 0), RGB(0, 200, 0)},
                            {DC_ROUNDRECT, {30, 110, 130, 180}, RGB(0, 0, 0), RGB(0, 200, 200)}};
    for (const Shape& s : shapes) {
        CDrawingObj* pGroup = first.AddClosedShape(s.wType, Pen(s.pen, 2), Brush(s.brush), s.rect.left, s.rect.top, 300, 200);
        ASSERT_NE(pGroup, nullptr);
        pGroup->TrackCreateLast(scratch.DC(), s.rect.right, s.rect.bottom);
        pGroup->EndCreateLast(scratch.DC());
    }
    CDrawingObj* pLine = first.AddOpenShape(DC_LINE, Pen(RGB(128, 0, 128), 3), 10, 190, 300, 200);
    ASSERT_NE(pLine, nullptr);
    pLine->TrackCreateLast(scratch.DC(), 290, 10);
    pLine->EndCreateLast(scratch.DC());
    ASSERT_NE(first.AddReadoutObject(DC_READOUT, project.Parm(0, 2), Font(), Pen(0), Brush(0xFFFFFF), 5, 5, 300, 200,
                                     "2.5", "parm", "dev", nullptr, 0xFFFF),
              nullptr);
    EXPECT_TRUE(first.IsModified());

    const Bytes saved = Save(first);
    CQuorixCustomDoc second;
    second.SetProjectDoc(&project);
    ASSERT_EQ(Read(second, saved), -1);
    EXPECT_EQ(Save(second), saved);
    EXPECT_EQ(second.GetPage().strPageName, CString("Round trip"));
    EXPECT_EQ(second.GetReadoutLayer()[0]->GetParmRefs(), std::vector<CParmObj*>{project.Parm(0, 2)});

    drawtest::CSurface a(300, 200, qRgb(192, 192, 192));
    drawtest::CSurface b(300, 200, qRgb(192, 192, 192));
    EXPECT_TRUE(first.DrawLayers(a.DC(), CRect(0, 0, 300, 200)));
    EXPECT_TRUE(second.DrawLayers(b.DC(), CRect(0, 0, 300, 200)));
    a.Save("custom-page-drawn.png");
    b.Save("custom-page-reopened.png");
    EXPECT_EQ(drawtest::ImageDifference(b.Image(), a.Image()), "");
    EXPECT_EQ(a.Pixel(70, 55), 0xFFFF00u); // the rectangle's yellow fill, as 0xRRGGBB
}

// Selection over the layers, reordering, deleting and Ctrl-drag copies.
TEST_F(CustomDocTest, SelectionReorderDeleteAndCopy)
{
    CQuorixCustomDoc doc;
    drawtest::CSurface surface(300, 200);
    CDC* pDC = surface.DC();
    std::vector<CDrawingObj*> rects;
    for (int i = 0; i < 3; ++i) {
        CDrawingObj* pGroup = doc.AddClosedShape(DC_RECTANGLE, Pen(0), Brush(0xFFFFFF), 10 + 60 * i, 10, 300, 200);
        pGroup->TrackCreateLast(pDC, 50 + 60 * i, 50);
        pGroup->EndCreateLast(pDC);
        rects.push_back(pGroup);
    }
    // A plain click selects one; a shift-click on it deselects it; a plain
    // click on empty space deselects everything.
    EXPECT_TRUE(doc.SelectAt(pDC, 20, 20, FALSE));
    EXPECT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_TRUE(doc.SelectAt(pDC, 20, 20, TRUE));
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_TRUE(doc.SelectAt(pDC, 80, 20, FALSE));
    EXPECT_FALSE(doc.SelectAt(pDC, 250, 150, FALSE));
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_FALSE(rects[1]->IsSelected());

    // The first of three to the end: 2, 3, 1, and its record says 2.
    ASSERT_TRUE(doc.SelectAt(pDC, 20, 20, FALSE));
    doc.ReorderSelection(CQuorixCustomDoc::kReorderToEnd);
    CDrawingLayer& layer = doc.GetDrawingLayer();
    EXPECT_EQ((std::vector<CDrawingObj*>{layer[0].get(), layer[1].get(), layer[2].get()}),
              (std::vector<CDrawingObj*>{rects[1], rects[2], rects[0]}));
    EXPECT_EQ(doc.GetSelObjInfo(rects[0])->m_nIndex, 2);
    doc.ReorderSelection(0);
    EXPECT_EQ(layer[0].get(), rects[0]);
    EXPECT_EQ(doc.GetSelObjInfo(rects[0])->m_nIndex, 0);

    // Ctrl-drag of a rectangle copies nothing and leaves it selected.
    doc.BeginMoveSelection(pDC, 20, 20);
    doc.TrackMoveSelection(pDC, 30, 60);
    doc.EndMoveSelection(pDC, TRUE);
    EXPECT_EQ(layer.size(), 3u);
    EXPECT_TRUE(rects[0]->IsSelected());
    EXPECT_EQ(doc.GetSelectionBounds(), rects[0]->GetRect());

    // Deleting a selection in two layers keeps the order of the others.
    ASSERT_NE(doc.AddReadoutObject(DC_READOUT, nullptr, Font(), Pen(0), Brush(0xFFFFFF), 200, 100, 300, 200, "x", "p",
                                   "d", nullptr, 0xFFFF),
              nullptr);
    CDrawingObj* pReadout = doc.GetReadoutLayer()[0].get();
    pReadout->AddPointToLast(260, 160);
    pReadout->RecalcBounds();
    doc.DeselectAll(pDC);
    ASSERT_TRUE(doc.SelectAt(pDC, 140, 20, FALSE));
    if (!pReadout->GetRect().IsRectEmpty()) {
        ASSERT_TRUE(doc.SelectAt(pDC, 230, 130, TRUE));
        EXPECT_EQ(doc.FirstSelectedReadout(), pReadout);
        EXPECT_EQ(doc.NextSelectedReadout(), nullptr);
    }
    doc.DeleteSelection(pDC);
    EXPECT_EQ((std::vector<CDrawingObj*>{layer[0].get(), layer[1].get()}), (std::vector<CDrawingObj*>{rects[0], rects[1]}));
    EXPECT_EQ(doc.GetSelectedCount(), 0);
}

// The background picture: a path whose file has moved into the project's
// view folder is found there and the path follows; a missing or unreadable
// one is told and the page has no picture; a picture that does not load
// changes nothing.
TEST_F(CustomDocTest, BackgroundPictureIsFoundOrTold)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString viewFolder = folder.filePath("Project.View");
    const QString elsewhere = folder.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(viewFolder));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    project.m_strViewFolder = viewFolder.toUtf8().constData();
    auto write = [](const QString& path, const Bytes& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    };
    auto path = [](const QString& p) { return CString(p.toUtf8().constData()); };

    // A 1 x 1 white 24-bit bitmap.
    Bytes bmp = {'B', 'M'};
    for (long long v : {58, 0, 54, 40, 1, 1})
        PutLong(bmp, v);
    bmp.insert(bmp.end(), {1, 0, 24, 0});
    for (int i = 0; i < 6; ++i)
        PutLong(bmp, 0);
    PutLong(bmp, 0x00FFFFFF);
    const QString first = elsewhere + "/back.bmp";
    write(first, bmp);

    CQuorixCustomDoc doc;
    doc.SetProjectDoc(&project);
    ASSERT_TRUE(doc.SetBasemapImage(path(first)));
    EXPECT_TRUE(doc.IsModified());
    const Bytes saved = Save(doc);

    // The picture has moved into the view folder since the page was saved.
    const QString moved = viewFolder + "/back.bmp";
    ASSERT_TRUE(QFile::rename(first, moved));
    CQuorixCustomDoc reopened;
    reopened.SetProjectDoc(&project);
    ASSERT_EQ(Read(reopened, saved), -1);
    EXPECT_EQ(reopened.GetBasemapImagePath(), path(first));
    EXPECT_TRUE(reopened.LoadBasemapImage());
    EXPECT_EQ(reopened.GetBasemapImagePath(), path(moved));
    EXPECT_NE(reopened.GetBasemapImage().GetDIB(), nullptr);
    EXPECT_TRUE(responder.MessageTexts().empty());

    struct Case {
        const char* name;
        bool bPresent; // a file, unreadable, in the view folder
        std::vector<CString> messages;
    };
    const Case cases[] = {
        {"missing", false, {CString("Basemap image not found: ") + path(first)}},
        {"unreadable", true, {"Fail loading bitmap.", CString("Fail to load basemap image: ") + path(moved)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(moved);
        if (c.bPresent)
            write(moved, Bytes{'B', 'M', 1, 2, 3});
        responder.ClearMessageBoxes();
        CQuorixCustomDoc page;
        page.SetProjectDoc(&project);
        ASSERT_EQ(Read(page, saved), -1);
        EXPECT_FALSE(page.LoadBasemapImage());
        EXPECT_EQ(responder.MessageTexts(), c.messages);
        EXPECT_EQ(page.GetBasemapImage().GetDIB(), nullptr);
    }

    // A picture that does not load keeps the one there.
    responder.ClearMessageBoxes();
    EXPECT_FALSE(doc.SetBasemapImage(path(viewFolder + "/none.bmp")));
    EXPECT_EQ(doc.GetBasemapImagePath(), path(first));
    EXPECT_NE(doc.GetBasemapImage().GetDIB(), nullptr);
    doc.RemoveBasemapImage();
    EXPECT_EQ(doc.GetBasemapImagePath(), CString());
    EXPECT_EQ(doc.GetBasemapImage().GetDIB(), nullptr);
}

// The link map: ordinals follow within a group; removing entries renumbers
// the later ones only while the caller has set the flag.
TEST(ReadoutLinkMapTest, AddFindRemoveAndRenumber)
{
    CReadoutLinkMap map;
    map.AddLink(0, 0);
    map.AddLink(1, 1); // a wind gauge's two parameters
    map.AddLink(2, 1);
    map.AddLink(3, 2);
    EXPECT_EQ(map.m_Ordinal, (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ(map.FindOrdinal(2), 1);
    EXPECT_EQ(map.FindOrdinal(9), -1);
    EXPECT_EQ(map.ContainerAt(3), 2);
    EXPECT_EQ(map.ContainerAt(4), -1);
    EXPECT_EQ(map.ContainerAt(-1), -1);

    CReadoutLinkMap kept = map;
    kept.RemoveEntry(0, 1);
    EXPECT_EQ(kept.m_LinkIndex, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(kept.m_ContainerIndex, (std::vector<int>{1, 1, 2}));

    map.m_bRenumber = 1;
    map.RemoveEntry(1, 2); // the wind gauge: its first entry, the rest renumbered
    map.RemoveEntry(1, 1);
    map.m_bRenumber = 0;
    EXPECT_EQ(map.m_LinkIndex, (std::vector<int>{0, 0}));
    EXPECT_EQ(map.m_ContainerIndex, (std::vector<int>{0, 0}));
    map.Clear();
    EXPECT_EQ(map.GetSize(), 0);
}

// Data components on a page: Ctrl-drag copies one with a fresh id and
// selects the copy; the page finds components by window id and web link,
// removes them, and a page read from a file gets its windows back; live
// values reach the read-out their link names.
TEST_F(CustomDocTest, DataComponentsWindowsAndLiveValues)
{
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, "Page", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    drawtest::CSurface surface(400, 300);
    CDC* pDC = surface.DC();
    CQuorixCustomDoc doc;
    doc.SetProjectDoc(&project);
    CCompObjProp prop;
    prop.m_lWebLinkMarker = 2;
    prop.m_lWebLinkSite = 14;
    CDrawingObj* pSource = doc.AddComponent(DC_WEBLINK, Pen(0), Brush(0xFFFFFF), 40, 30, 400, 300, &view, 0, prop);
    ASSERT_NE(pSource, nullptr);
    pSource->TrackCreateLast(pDC, 120, 90);
    ASSERT_TRUE(pSource->EndCreateLast(pDC));
    EXPECT_EQ(pSource->GetCompWndId(), 0);
    EXPECT_TRUE(doc.IsWebLinkUsed(14, 2));
    EXPECT_FALSE(doc.IsWebLinkUsed(14, 1));

    ASSERT_TRUE(doc.SelectAt(pDC, 60, 50, FALSE));
    doc.BeginMoveSelection(pDC, 60, 50);
    doc.TrackMoveSelection(pDC, 160, 150);
    doc.EndMoveSelection(pDC, TRUE);
    CDrawingLayer& layer = doc.GetCompLayer();
    ASSERT_EQ(layer.size(), 2u);
    CDrawingObj* pCopy = layer[1].get();
    EXPECT_EQ(pCopy->GetCompWndId(), 1);
    EXPECT_TRUE(pCopy->IsSelected());
    EXPECT_FALSE(pSource->IsSelected());
    EXPECT_EQ(doc.GetSelObjInfo(pCopy)->m_nIndex, 1);
    EXPECT_EQ(doc.GetSelObjInfo(pSource), nullptr);
    EXPECT_NEAR(pCopy->GetRect().left, pSource->GetRect().left + 100, 1); // dragged by (100, 100)
    EXPECT_EQ(doc.FindComponentByWndId(1), pCopy);
    EXPECT_EQ(doc.FindComponentByWndId(0), pSource);

    // A page read from the file gets its windows when the view asks.
    CDrawingObj* pReadout = doc.AddReadoutObject(DC_READOUT, project.Parm(1, 0), Font(), Pen(0), Brush(0xFFFFFF),
                                                 200, 200, 400, 300, "-", "parm", "dev", nullptr, 0xFFFF);
    ASSERT_NE(pReadout, nullptr);
    pReadout->AddPointToLast(280, 240);
    const Bytes saved = Save(doc);
    CQuorixCustomDoc reopened;
    reopened.SetProjectDoc(&project);
    ASSERT_EQ(Read(reopened, saved), -1);
    EXPECT_EQ(reopened.FindComponentByWndId(1), nullptr); // no windows yet
    EXPECT_TRUE(reopened.RestoreCompLayer(&view));
    EXPECT_TRUE(reopened.RestoreReadoutLayer(&view));
    ASSERT_EQ(reopened.GetCompLayer().size(), 2u);
    EXPECT_EQ(reopened.FindComponentByWndId(1), reopened.GetCompLayer()[1].get());
    ASSERT_EQ(reopened.GetLinkMap().GetSize(), 1);

    reopened.ShowLinkValueAndState(0, 0, "3.5", 2);
    reopened.ShowLinkValueAndState(0, 7, "9.9", 1); // no such group: nothing happens
    auto* pComp = static_cast<CReadoutComp*>(reopened.GetReadoutLayer()[0]->GetComp(0));
    ASSERT_NE(pComp->GetCompWnd(), nullptr);
    CString text;
    pComp->GetCompWnd()->GetWindowText(text);
    EXPECT_EQ(text, CString("3.5"));
    EXPECT_EQ(pComp->GetDisplayState(), 2);

    // Removing a component takes it out of its layer; other groups are not
    // components.
    EXPECT_TRUE(doc.RemoveComponent(pDC, pCopy));
    EXPECT_EQ(layer.size(), 1u);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_FALSE(doc.RemoveComponent(pDC, pReadout));
    view.DestroyWindow();
}

} // namespace
