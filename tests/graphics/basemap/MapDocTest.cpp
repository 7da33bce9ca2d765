// The map document: its file read from hand-written bytes and written back
// field by field, files it must refuse without touching the map, the
// basemap bitmap found and imported in the project's folder, bitmaps of
// every depth painted fitted, and the editing of the object layer.

#include "graphics/basemap/CQuorixMapDoc.h"

#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDIBFileObj.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CMetaWnd.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/ui/CDC.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/core/ArchiveBytes.h"
#include "tests/core/CoreTestShell.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using MapBytes = std::vector<BYTE>;

constexpr WORD kMapDataComp = 8;

void MapPutLong(MapBytes& out, long long value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<BYTE>(static_cast<unsigned long long>(value) >> (8 * i)));
}

// The archive's string form: one length byte below 255, else 0xFF and a
// 16-bit length.
void MapPutText(MapBytes& out, const std::string& text)
{
    if (text.size() < 255) {
        out.push_back(static_cast<BYTE>(text.size()));
    } else {
        out.push_back(0xFF);
        out.push_back(static_cast<BYTE>(text.size()));
        out.push_back(static_cast<BYTE>(text.size() >> 8));
    }
    out.insert(out.end(), text.begin(), text.end());
}

struct MapHeader {
    long long magic = 0x4B6F7276;
    long long fileId = 0x6D565731;
    long long version = 1;
    long long lastId = 7;
    std::string name = "River basin";
    long long showImage = 0;
    long long colour = 0x00112233;
    std::string imagePath = "/maps/basin.bmp";
    long long fit = 0;
    long long count = 0;
};

MapBytes MapFileBytes(const MapHeader& h)
{
    MapBytes out;
    MapPutLong(out, h.magic);
    MapPutLong(out, h.fileId);
    MapPutLong(out, h.version);
    MapPutLong(out, h.lastId);
    MapPutText(out, h.name);
    MapPutLong(out, h.showImage);
    MapPutLong(out, h.colour);
    MapPutText(out, h.imagePath);
    MapPutLong(out, h.fit);
    MapPutLong(out, h.count);
    return out;
}

// Runs a load and returns the archive exception it raised (cause -1 and
// no text when it raised none).
std::pair<int, CString> LoadMap(CQuorixMapDoc& doc, const MapBytes& bytes)
{
    try {
        archivebytes::Load(bytes, [&doc](CArchive& ar) { doc.Serialize(ar); });
    } catch (CArchiveException* e) {
        std::pair<int, CString> raised{e->m_cause, e->m_strFileName};
        e->Delete();
        return raised;
    }
    return {-1, CString()};
}

std::string MapFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

LOGPEN MapPen()
{
    return LOGPEN{PS_SOLID, {1, 0}, RGB(255, 0, 0)};
}

LOGBRUSH MapBrush()
{
    return LOGBRUSH{BS_SOLID, RGB(255, 255, 0), 3};
}

class MapDocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(view.Create(nullptr, "Map", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        surface = QImage(400, 300, QImage::Format_RGB32);
        surface.fill(Qt::white);
        painter = std::make_unique<QPainter>(&surface);
        dc = std::make_unique<CDC>(painter.get());
    }
    void TearDown() override
    {
        dc.reset();
        painter.reset();
        view.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    // A map object dragged from (x, y) to (x + 40, y + 30), linked to a
    // device, with its picture window in the view.
    CDrawingObj* Place(CQuorixMapDoc& doc, int x, int y, LONG lDevice)
    {
        CCompObjProp prop;
        prop.m_lLinkedDevice = lDevice;
        prop.m_strReportLink = CString("site") + CString(std::to_string(lDevice).c_str()) + ".qrp";
        prop.m_lLeftAction = CCompObjProp::kActionInterrogate;
        CDrawingObj* pObj = doc.AddComponentObject(kMapDataComp, MapPen(), MapBrush(), x, y, 400, 300, &view,
                                                   doc.NextCompId(), prop);
        EXPECT_NE(pObj, nullptr);
        if (pObj != nullptr) {
            pObj->TrackCreateLast(dc.get(), x + 40, y + 30);
            EXPECT_TRUE(pObj->EndCreateLast(dc.get()));
        }
        return pObj;
    }

    // A BMP made by ImageMagick from a command's image operators.
    std::string MakeBmp(const std::string& name, const std::string& operators) const
    {
        const std::string path = Path(name);
        const std::string command = "convert " + operators + "'" + path + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    QTemporaryDir dir;
    CWnd view;
    QImage surface;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<CDC> dc;
};

} // namespace

TEST_F(MapDocTest, AHandWrittenFileIsReadFieldByFieldAndWrittenBackTheSame)
{
    struct Case {
        const char* what;
        MapHeader header;
    };
    MapHeader longName;
    longName.name = std::string(300, 'N');
    longName.showImage = 1;
    longName.fit = 1;
    longName.lastId = 0;
    for (const Case& c : {Case{"plain", MapHeader{}}, Case{"long name", longName}}) {
        SCOPED_TRACE(c.what);
        const MapBytes bytes = MapFileBytes(c.header);
        // The magic and the file id as they stand in the file.
        EXPECT_EQ(MapBytes(bytes.begin(), bytes.begin() + 12),
                  (MapBytes{0x76, 0x72, 0x6F, 0x4B, 0x31, 0x57, 0x56, 0x6D, 0x01, 0x00, 0x00, 0x00}));
        CQuorixMapDoc doc;
        EXPECT_EQ(LoadMap(doc, bytes).first, -1);
        EXPECT_EQ(doc.GetLastCompId(), c.header.lastId);
        EXPECT_EQ(doc.GetMapName(), CString(c.header.name.c_str()));
        EXPECT_EQ(doc.IsImageShown(), c.header.showImage);
        EXPECT_EQ(doc.GetBackgroundColor(), static_cast<COLORREF>(c.header.colour));
        EXPECT_EQ(doc.GetImagePath(), CString(c.header.imagePath.c_str()));
        EXPECT_EQ(doc.IsFitToWindow(), c.header.fit);
        EXPECT_TRUE(doc.GetCompLayer().empty());
        EXPECT_EQ(archivebytes::Store([&doc](CArchive& ar) { doc.Serialize(ar); }), bytes);
    }
}

TEST_F(MapDocTest, ObjectsAndTheirLinksSurviveAWriteAndARead)
{
    CQuorixMapDoc doc;
    doc.SetMapName("Delta");
    Place(doc, 20, 20, 11);
    Place(doc, 200, 100, 12);
    EXPECT_EQ(doc.AddComponentObject(3, MapPen(), MapBrush(), 5, 5, 400, 300, &view, 99, CCompObjProp()), nullptr);
    ASSERT_EQ(doc.GetCompLayer().size(), 2u);
    EXPECT_TRUE(doc.IsModified());
    const MapBytes bytes = archivebytes::Store([&doc](CArchive& ar) { doc.Serialize(ar); });

    CWnd otherView;
    ASSERT_TRUE(otherView.Create(nullptr, "Map", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    {
        CQuorixMapDoc read;
        ASSERT_EQ(LoadMap(read, bytes).first, -1);
        EXPECT_EQ(read.GetLastCompId(), 2);
        EXPECT_EQ(read.GetMapName(), CString("Delta"));
        EXPECT_EQ(archivebytes::Store([&read](CArchive& ar) { read.Serialize(ar); }), bytes);
        ASSERT_TRUE(read.RestoreCompLayer(&otherView));
        ASSERT_EQ(read.GetCompLayer().size(), 2u);
        for (int nId : {1, 2}) {
            CDrawingObj* pObj = read.FindByCompId(nId);
            ASSERT_NE(pObj, nullptr) << nId;
            ASSERT_NE(pObj->GetCompObjProp(), nullptr);
            EXPECT_EQ(pObj->GetCompObjProp()->m_lLinkedDevice, 10 + nId);
            EXPECT_EQ(pObj->GetCompObjProp()->m_strReportLink,
                      CString("site") + CString(std::to_string(10 + nId).c_str()) + ".qrp");
            EXPECT_EQ(pObj->GetRect(), doc.FindByCompId(nId)->GetRect());
        }
        EXPECT_EQ(read.FindByCompId(3), nullptr);
    }
    otherView.DestroyWindow();
}

TEST_F(MapDocTest, FilesItCannotReadLeaveTheMapAsItWas)
{
    MapBytes oneObject;
    {
        CQuorixMapDoc source;
        Place(source, 30, 30, 5);
        oneObject = archivebytes::Store([&source](CArchive& ar) { source.Serialize(ar); });
    }
    struct Case {
        std::string what;
        MapBytes bytes;
        int nCause = -1;
        const char* text = "";
        const char* message = "";
    };
    std::vector<Case> cases;
    MapHeader h;
    h.magic = 0x4B6F7277;
    cases.push_back({"magic", MapFileBytes(h), 10, "Unknown map view file format: Bad magic number.",
                     "Unknown file format."});
    h = MapHeader{};
    h.fileId = 0x63565731; // a custom page file
    cases.push_back({"file id", MapFileBytes(h), 10, "Unknown map view file format: Bad magic number.",
                     "Unknown file format."});
    h = MapHeader{};
    h.version = 2;
    cases.push_back({"version", MapFileBytes(h), 20, "Unknown map view file format: Bad version number.",
                     "File was created with a newer version of Quorix."});
    h = MapHeader{};
    h.count = -1;
    cases.push_back({"negative count", MapFileBytes(h), CArchiveException::genericException});
    {
        MapBytes beyond = oneObject;
        // The count field: after 12 + 4 + name + 4 + 4 + path + 4 bytes.
        const std::size_t countAt = 12 + 4 + 1 + 4 + 4 + 1 + 4;
        beyond[countAt] = 3;
        cases.push_back({"count beyond the file", beyond, CArchiveException::endOfFile});
    }
    {
        // A map name that says it is longer than the whole file.
        MapBytes longName = MapFileBytes(MapHeader{});
        longName.resize(16);
        for (int b : {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, int{'N'}, int{'a'}, int{'m'}, int{'e'}})
            longName.push_back(static_cast<BYTE>(b));
        cases.push_back({"name beyond the file", longName, CArchiveException::endOfFile});
    }
    for (std::size_t cut : {std::size_t{2}, std::size_t{11}, std::size_t{20}, std::size_t{33}, std::size_t{40},
                            oneObject.size() / 2, oneObject.size() - 1})
        cases.push_back({"cut at " + std::to_string(cut), MapBytes(oneObject.begin(), oneObject.begin() + cut),
                         CArchiveException::endOfFile});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedResponder responder;
        CQuorixMapDoc doc;
        doc.SetMapName("Keep");
        doc.SetImagePath("/keep.bmp");
        Place(doc, 100, 100, 9);
        const MapBytes before = archivebytes::Store([&doc](CArchive& ar) { doc.Serialize(ar); });
        const auto [nCause, text] = LoadMap(doc, c.bytes);
        EXPECT_EQ(nCause, c.nCause);
        if (*c.text != '\0') {
            EXPECT_EQ(text, CString(c.text));
        }
        const std::vector<CString> shown = responder.MessageTexts();
        if (*c.message != '\0') {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], CString(c.message));
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(archivebytes::Store([&doc](CArchive& ar) { doc.Serialize(ar); }), before);
    }
}

TEST_F(MapDocTest, TheBitmapIsFoundInTheProjectFolderWhenItsOwnFolderIsGone)
{
    CCoreTestShell shell;
    const std::string project = Path("project");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(project)));
    const std::string bmp = MakeBmp("project/basin.bmp", "-size 40x30 xc:blue -type TrueColor BMP3:");

    struct Case {
        const char* what;
        std::string imagePath;
        BOOL bLoaded;
        std::string pathAfter;
        std::string message;
    };
    const Case cases[] = {
        {"no bitmap", "", TRUE, "", ""},
        {"folder gone", "/no/such/folder/basin.bmp", TRUE, project + "/basin.bmp", ""},
        {"where it says", bmp, TRUE, bmp, ""},
        {"nowhere", "/no/such/folder/lake.bmp", FALSE, "/no/such/folder/lake.bmp",
         "Basemap image not found: /no/such/folder/lake.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedResponder responder;
        CQuorixMapDoc doc;
        doc.SetProjectFolder(project.c_str());
        doc.SetImagePath(c.imagePath.c_str());
        EXPECT_EQ(doc.LoadBasemapImage(), c.bLoaded);
        EXPECT_EQ(doc.GetImagePath(), CString(c.pathAfter.c_str()));
        EXPECT_EQ(doc.GetImage().GetDIB() != nullptr, c.bLoaded && !c.imagePath.empty());
        const std::vector<CString> shown = responder.MessageTexts();
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), CString(c.message.c_str()));
        }
    }

    // A file that is no bitmap: the loader's message, then the map's.
    std::ofstream(Path("project/broken.bmp")) << "BM not really a bitmap";
    CScriptedResponder responder;
    CQuorixMapDoc doc;
    doc.SetProjectFolder(project.c_str());
    doc.SetImagePath((project + "/broken.bmp").c_str());
    EXPECT_FALSE(doc.LoadBasemapImage());
    const std::vector<CString> shown = responder.MessageTexts();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), CString(("Fail to load basemap image: " + project + "/broken.bmp").c_str()));
    EXPECT_EQ(doc.GetImage().GetDIB(), nullptr);
}

TEST_F(MapDocTest, AnOpenedMapFileFindsItsBitmapBesideItself)
{
    CCoreTestShell shell;
    const std::string folder = Path("maps");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    MakeBmp("maps/basin.bmp", "-size 40x30 xc:blue -type TrueColor BMP3:");
    MapHeader h;
    h.imagePath = "/no/such/folder/basin.bmp";
    const MapBytes bytes = MapFileBytes(h);
    const std::string path = folder + "/river.mvw";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    CScriptedResponder responder;
    CQuorixMapDoc doc;
    doc.SetProjectFolder(Path("elsewhere").c_str());
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), CString(path.c_str()));
    EXPECT_EQ(doc.GetImagePath(), CString((folder + "/basin.bmp").c_str()));
    EXPECT_EQ(doc.GetImage().GetSize(), CSize(40, 30));
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(MapDocTest, AnImportedBitmapIsCopiedIntoTheProjectFolder)
{
    CCoreTestShell shell;
    const std::string project = Path("project");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(project)));
    const std::string outside = MakeBmp("lake.bmp", "-size 40x30 xc:green -type TrueColor BMP3:");

    CQuorixMapDoc doc;
    doc.SetProjectFolder(project.c_str());
    doc.ImportBasemapImage(outside.c_str());
    EXPECT_EQ(doc.GetImagePath(), CString((project + "/lake.bmp").c_str()));
    EXPECT_EQ(MapFileText(project + "/lake.bmp"), MapFileText(outside));
    EXPECT_NE(doc.GetImage().GetDIB(), nullptr);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(shell.boxes.empty());

    // Importing the file that already lies there loads it without a copy.
    CQuorixMapDoc again;
    again.SetProjectFolder(project.c_str());
    again.ImportBasemapImage((project + "/lake.bmp").c_str());
    EXPECT_EQ(again.GetImagePath(), CString((project + "/lake.bmp").c_str()));
    EXPECT_TRUE(shell.boxes.empty());

    // A refused overwrite keeps the bitmap the map had.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Path("other"))));
    const std::string other = MakeBmp("other/lake.bmp", "-size 10x10 xc:red -type TrueColor BMP3:");
    shell.answers.push_back(IDNO);
    doc.SetModifiedFlag(FALSE);
    doc.ImportBasemapImage(other.c_str());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Overwrite file '" + project + "/lake.bmp' ?");
    EXPECT_EQ(MapFileText(project + "/lake.bmp"), MapFileText(outside));
    EXPECT_EQ(doc.GetImage().GetSize(), CSize(40, 30));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(MapDocTest, BitmapsOfEveryDepthPaintFittedToTheWindow)
{
    CCoreTestShell shell;
    struct Case {
        const char* name;
        int nBits;
        std::string operators;
        QRgb corners[4]; // top left, top right, bottom left, bottom right
    };
    const std::string quads = "-size 20x15 xc:red -size 20x15 xc:lime +append "
                              "\\( -size 20x15 xc:blue -size 20x15 xc:yellow +append \\) -append ";
    // More than 16 colours in the middle make the palette 8 bits deep.
    const std::string shades = "\\( -size 20x30 gradient:red-blue -rotate 90 \\) -gravity center -composite ";
    const std::string mono = "-size 20x15 xc:black -size 20x15 xc:white +append "
                             "\\( -size 20x15 xc:white -size 20x15 xc:black +append \\) -append ";
    const Case cases[] = {
        {"mono.bmp", 1, mono + "-type Bilevel BMP3:",
         {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
        {"sixteen.bmp", 4, quads + "-type Palette BMP3:",
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)}},
        {"palette.bmp", 8, quads + shades + "-type Palette BMP3:",
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)}},
        {"true.bmp", 24, quads + "-type TrueColor BMP3:",
         {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeBmp(c.name, c.operators);
        const std::string bytes = MapFileText(path);
        ASSERT_GT(bytes.size(), 30u);
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]), c.nBits);
        CQuorixMapDoc doc;
        doc.SetImagePath(path.c_str());
        ASSERT_TRUE(doc.LoadBasemapImage());
        QImage window(320, 200, QImage::Format_RGB32);
        window.fill(qRgb(212, 208, 200));
        {
            QPainter p(&window);
            CDC windowDc(&p);
            EXPECT_GT(doc.GetImage().Paint(&windowDc, CRect(0, 0, 320, 200)), 0);
        }
        const QPoint probes[] = {QPoint(3, 3), QPoint(316, 3), QPoint(3, 196), QPoint(316, 196)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(window.pixel(probes[i]) & 0xFFFFFF, c.corners[i] & 0xFFFFFF) << "corner " << i;
        window.save(quorix_test::ScreenshotPath(QString("basemap-fitted-") + c.name + ".png"));
    }
}

TEST_F(MapDocTest, SelectingCopyMovingAndDeletingObjects)
{
    CQuorixMapDoc doc;
    Place(doc, 20, 20, 1);
    Place(doc, 200, 100, 2);
    ASSERT_EQ(doc.GetLastCompId(), 2);

    // Plain click, shift-click another, shift-click the first again.
    EXPECT_TRUE(doc.SelectAt(dc.get(), 30, 30, FALSE));
    EXPECT_TRUE(doc.SelectAt(dc.get(), 210, 110, TRUE));
    EXPECT_EQ(doc.GetSelectedCount(), 2);
    EXPECT_EQ(doc.HitTestSelHandle(dc.get(), 15, 15), 0);
    EXPECT_TRUE(doc.SelectAt(dc.get(), 30, 30, TRUE));
    EXPECT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_EQ(doc.GetSelObjInfo(doc.FindByCompId(2))->m_nIndex, 1);
    EXPECT_FALSE(doc.SelectAt(dc.get(), 380, 280, FALSE));
    EXPECT_EQ(doc.GetSelectedCount(), 0);

    // Copy-moving both: four objects, the two new ones selected with ids
    // above the last one.
    doc.SelectAt(dc.get(), 30, 30, FALSE);
    doc.SelectAt(dc.get(), 210, 110, TRUE);
    doc.BeginMoveSelected(dc.get(), 30, 30);
    doc.TrackMoveSelected(dc.get(), 60, 80);
    doc.SetModifiedFlag(FALSE);
    EXPECT_TRUE(doc.EndMoveSelected(dc.get(), TRUE));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.GetCompLayer().size(), 4u);
    EXPECT_EQ(doc.GetLastCompId(), 4);
    EXPECT_EQ(doc.GetSelectedCount(), 2);
    for (int nId : {3, 4}) {
        const CDrawingObj* pCopy = doc.FindByCompId(nId);
        ASSERT_NE(pCopy, nullptr);
        EXPECT_TRUE(pCopy->IsSelected());
        ASSERT_NE(doc.GetSelObjInfo(pCopy), nullptr);
        EXPECT_EQ(doc.GetSelObjInfo(pCopy)->m_nIndex, nId - 1);
        const CDrawingObj* pSource = doc.FindByCompId(nId - 2);
        EXPECT_FALSE(pSource->IsSelected());
        // Points are kept as fractions of the view: a pixel may round away.
        EXPECT_NEAR(pCopy->GetRect().left - pSource->GetRect().left, 30, 1);
        EXPECT_NEAR(pCopy->GetRect().top - pSource->GetRect().top, 50, 1);
        EXPECT_EQ(pCopy->GetCompObjProp()->m_lLinkedDevice, pSource->GetCompObjProp()->m_lLinkedDevice);
    }
    // The next file keeps the ids unique.
    const MapBytes saved = archivebytes::Store([&doc](CArchive& ar) { doc.Serialize(ar); });
    CQuorixMapDoc read;
    ASSERT_EQ(LoadMap(read, saved).first, -1);
    EXPECT_EQ(read.GetLastCompId(), 4);
    EXPECT_EQ(read.GetCompLayer().size(), 4u);

    // Deleting the copies, then everything: the file then holds no object.
    doc.DeleteSelected(dc.get());
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    ASSERT_EQ(doc.GetCompLayer().size(), 2u);
    EXPECT_NE(doc.FindByCompId(1), nullptr);
    EXPECT_NE(doc.FindByCompId(2), nullptr);
    doc.SelectAt(dc.get(), 30, 30, FALSE);
    doc.SelectAt(dc.get(), 210, 110, TRUE);
    doc.DeleteSelected(dc.get());
    EXPECT_TRUE(doc.GetCompLayer().empty());
    const MapBytes empty = archivebytes::Store([&doc](CArchive& ar) { doc.Serialize(ar); });
    EXPECT_EQ(MapBytes(empty.end() - 4, empty.end()), (MapBytes{0, 0, 0, 0}));
}

TEST_F(MapDocTest, OutlinesFlagsAndEditModeReachEveryObject)
{
    CQuorixMapDoc doc;
    doc.ToggleOutlines(); // nothing to do on an empty map
    CDrawingObj* pFirst = Place(doc, 20, 20, 1);
    CDrawingObj* pSecond = Place(doc, 200, 100, 2);
    ASSERT_TRUE(pFirst != nullptr && pSecond != nullptr);
    const BOOL bShown = pFirst->IsDataCompVisible();
    pSecond->ShowDataComps(bShown ? FALSE : TRUE);
    doc.ToggleOutlines();
    EXPECT_EQ(pFirst->IsDataCompVisible(), bShown ? FALSE : TRUE);
    EXPECT_EQ(pSecond->IsDataCompVisible(), bShown ? FALSE : TRUE);

    doc.SetEditModeAll(FALSE);
    for (int nId : {1, 2}) {
        auto* pComp = doc.FindByCompId(nId);
        ASSERT_NE(pComp, nullptr);
        EXPECT_EQ(pComp->GetCompWndId(), nId);
    }
    doc.SetModifiedFlag(FALSE);
    doc.ToggleFitToWindow();
    EXPECT_FALSE(doc.IsFitToWindow());
    EXPECT_TRUE(doc.IsModified());
    doc.SetShowImage(FALSE);
    EXPECT_FALSE(doc.IsImageShown());
}

TEST_F(MapDocTest, EditTitlesAreMarkedOnceAndBounded)
{
    struct Case {
        const char* what;
        std::string title;
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"unnamed", "Map", "", "EDIT: Map"},
        {"already marked", "EDIT: Map", "", "EDIT: Map"},
        {"named", "Map", "Upper river", "EDIT: Upper river"},
        {"long name", "Map", std::string(300, 'x'), "EDIT: " + std::string(121, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQuorixMapDoc doc;
        doc.SetTitle(c.title.c_str());
        doc.SetMapName(c.name.c_str());
        doc.SetEditTitle();
        EXPECT_EQ(doc.GetTitle(), CString(c.expected.c_str()));
        EXPECT_LE(doc.GetTitle().GetLength(), CQuorixMapDoc::kMaxTitle);
    }
}
