// The custom display page view: drawing with the mouse and the keyboard,
// painting, the background picture's import, the save prompt, and dropping
// the parameters of deleted read-outs and wind gauges.

#include "graphics/customview/CQuorixCustomView.h"

#include "graphics/customview/CCustomVwPropSheet.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "graphics/drawing/CComponentObj.h"
#include "graphics/drawing/CDrawingComp.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CReadoutComp.h"
#include "graphics/drawing/CTextObj.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "graphics/drawing/CMetaWnd.h"
#include "graphics/drawing/EditCursors.h"
#include "platform/ui/ViewPrinting.h"
#include "project/CMapViewHooks.h"
#include "project/CQuorixDoc.h"
#include "settings/CSettingsSet.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/ShellTest.h"
#include "tests/widgets/SiteTreeTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillDuringSave.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A project of one logger with three parameters, saved in a folder of its
// own so that the page files and pictures land in its view folder.
class CViewTestProject {
public:
    CViewTestProject()
    {
        SetSettingsServices(&settings);
        auto* device = new CSiteTreeDataSrc(3, 21, "Mast");
        device->SetName("Mast");
        const char* names[] = {"Air temp", "Wind speed", "Wind dir"};
        for (int i = 0; i < 3; ++i)
            device->GetParmObj(i)->SetLongName(names[i]);
        doc.m_DataSrcArray.Add(device);
        doc.SetPathName(folder.filePath("site.qpr").toLocal8Bit().constData(), FALSE);
        // The document lives in the fixture, not on the heap.
        doc.m_bAutoDelete = FALSE;
    }
    ~CViewTestProject()
    {
        record.m_ViewProp.RemoveAllParms();
        SetSettingsServices(nullptr);
    }
    CParmObj* Parm(int p) const { return doc.GetDataSrc(0)->GetParmObj(p); }
    CString ViewFolder() const { return doc.GetCustViewFolder(); }

    QTemporaryDir folder;
    CSettingsSet settings;
    CQuorixDoc doc;
    CCustViewInfo record;
};

// The project's link dialog as a test answers it: each request is kept
// and, unless cancelled, answered with the choices set here.
class CLinkDialogStandIn : public CMapViewHooks {
public:
    CFrameWnd* CreateMapFrame(CQuorixDoc&) override { return nullptr; }
    BOOL LoadMap(CFrameWnd&, LPCTSTR) override { return FALSE; }
    BOOL SaveMap(CFrameWnd&, LPCTSTR) override { return FALSE; }
    BOOL EditMapObjProp(CQuorixDoc&, CMapObjLinkRequest& request, CWnd*) override
    {
        requests.push_back(request);
        if (bCancel)
            return FALSE;
        request.nDataSrc = answer.nDataSrc;
        request.strText = answer.strText;
        request.nCustView = answer.nCustView;
        request.nAction = answer.nAction;
        request.nLinkNo = answer.nLinkNo;
        return TRUE;
    }

    bool bCancel = false;
    CMapObjLinkRequest answer;
    std::vector<CMapObjLinkRequest> requests;
};

class CustomViewTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetMapViewHooks(&linkDialog);
        project = std::make_unique<CViewTestProject>();
        ASSERT_TRUE(parent.Create(nullptr, "Pages", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
        view = new CQuorixCustomView;
        CCreateContext context;
        context.m_pCurrentDoc = &project->doc;
        ASSERT_TRUE(view->CreateView(&parent, AFX_IDW_PANE_FIRST, &context));
        view->m_hWnd->setGeometry(0, 0, 600, 400);
        view->m_hWnd->show();
        view->OnInitialUpdate();
        view->m_nGridWidth = 20;
        view->m_nGridHeight = 20;
        view->m_bGridOn = 1;
        view->m_bSnapToGrid = 0;
    }
    void TearDown() override
    {
        parent.DestroyWindow();
        project.reset();
        SetMapViewHooks(nullptr);
        ShellTest::TearDown();
    }

    // Places a data component with the tool at (x, y); the link dialog
    // answers as set.
    void PlaceComponent(int x, int y, int nTool = CQuorixCustomView::kToolComponent)
    {
        view->SetDrawTool(nTool);
        Drag(CPoint(x, y), CPoint(x + 50, y + 50));
    }
    // The picture window of the data component of group nGroup.
    CMetaWnd* PictureOf(std::size_t nGroup)
    {
        auto* pComp = dynamic_cast<CComponentObj*>(view->GetCustomDoc().GetCompLayer().at(nGroup)->GetComp(0));
        return pComp != nullptr ? pComp->GetPictureWnd() : nullptr;
    }

    // A new page in edit mode, its file in the project's view folder.
    void OpenNewPage()
    {
        ASSERT_TRUE(project->doc.EnsureViewFolder());
        project->record.SetName("North shore");
        project->record.SetFilePath(project->ViewFolder() + "/north.cvw");
        project->record.SetProjectDoc(&project->doc);
        view->SendMessage(CQuorixCustomView::kMsgNewPage, 0, reinterpret_cast<LPARAM>(&project->record));
        ASSERT_TRUE(view->IsOpened());
        ASSERT_TRUE(view->IsEditMode());
    }
    void Click(int x, int y, UINT nFlags = 0)
    {
        view->OnLButtonDown(nFlags, CPoint(x, y));
        view->OnLButtonUp(nFlags, CPoint(x, y));
    }
    void Drag(CPoint from, CPoint to, UINT nFlags = 0)
    {
        view->OnLButtonDown(nFlags, from);
        view->OnMouseMove(nFlags | MK_LBUTTON, from + CPoint(1, 1));
        view->OnMouseMove(nFlags | MK_LBUTTON, to);
        view->OnLButtonUp(nFlags, to);
    }
    // The mouse moved over the view's window, no button down.
    void Hover(int x, int y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view->m_hWnd->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->m_hWnd, &move);
    }
    // A right click in the view choosing nID from its menu.
    void ChooseFromViewMenu(UINT nID)
    {
        responder.ChoosePopupCommand(nID);
        const QPoint at(300, 200);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->m_hWnd->mapToGlobal(at));
        QApplication::sendEvent(view->m_hWnd, &event);
    }
    void Type(const std::string& keys)
    {
        for (char c : keys)
            view->SendMessage(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 0);
    }
    // What the view paints, erase step included.
    QImage Render()
    {
        QImage image(600, 400, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        CDC dc(&painter);
        view->OnDraw(&dc);
        painter.end();
        return image;
    }

    CLinkDialogStandIn linkDialog;
    CWnd parent;
    CQuorixCustomView* view = nullptr;
    std::unique_ptr<CViewTestProject> project;
    CScriptedResponder responder;
};

QRgb Rgb(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace

TEST_F(CustomViewTest, SnappingRoundsTowardZeroOnTheGridOnly)
{
    struct Case {
        int nSnap = 0;
        short nWidth = 0;
        short nHeight = 0;
        CPoint in;
        CPoint out;
    };
    const Case cases[] = {
        {1, 10, 10, CPoint(27, -13), CPoint(20, -10)},
        {0, 10, 10, CPoint(27, -13), CPoint(27, -13)},
        {1, 0, 10, CPoint(27, 13), CPoint(27, 10)},
        {1, 25, 0, CPoint(49, 13), CPoint(25, 13)},
    };
    for (const Case& c : cases) {
        view->m_bSnapToGrid = c.nSnap;
        view->m_nGridWidth = c.nWidth;
        view->m_nGridHeight = c.nHeight;
        EXPECT_EQ(view->SnapToGrid(c.in), c.out) << c.in.x << "," << c.in.y;
    }
}

TEST_F(CustomViewTest, ShapesAreDrawnWithTheMouseAndTheToolReturnsToSelection)
{
    OpenNewPage();
    struct Case {
        int nTool = 0;
        bool bMulti = false;
    };
    const Case cases[] = {{CQuorixCustomView::kToolLine}, {CQuorixCustomView::kToolRect},
                          {CQuorixCustomView::kToolEllipse}, {CQuorixCustomView::kToolPolyline, true},
                          {CQuorixCustomView::kToolPolygon, true}};
    std::size_t nShapes = 0;
    for (const Case& c : cases) {
        view->SetDrawTool(c.nTool);
        if (c.bMulti) {
            Click(100, 100);
            Click(200, 120);
            Click(220, 220);
            EXPECT_EQ(view->GetDrawState(), CQuorixCustomView::DRA_MULTISTROKE);
            view->OnLButtonDown(0, CPoint(120, 240));
            view->OnLButtonUp(0, CPoint(120, 240));
            view->OnLButtonDblClk(0, CPoint(120, 240));
        } else {
            Drag(CPoint(50, 60), CPoint(150, 160));
        }
        ++nShapes;
        EXPECT_EQ(view->GetCustomDoc().GetDrawingLayer().size(), nShapes) << c.nTool;
        EXPECT_EQ(view->GetDrawTool(), CQuorixCustomView::kToolSelect) << c.nTool;
        EXPECT_EQ(view->GetDrawState(), CQuorixCustomView::DRA_IDLE) << c.nTool;
    }
    EXPECT_TRUE(view->GetCustomDoc().IsModified());
}

TEST_F(CustomViewTest, RunModeIgnoresTheMouse)
{
    view->SetDrawTool(CQuorixCustomView::kToolRect);
    Drag(CPoint(50, 60), CPoint(150, 160));
    EXPECT_TRUE(view->GetCustomDoc().GetDrawingLayer().empty());
    EXPECT_EQ(view->GetDrawTool(), CQuorixCustomView::kToolRect);
}

TEST_F(CustomViewTest, DataComponentIsTwentyFourSquareWhateverTheDrag)
{
    OpenNewPage();
    linkDialog.answer.nDataSrc = 0;
    view->SetDrawTool(CQuorixCustomView::kToolComponent);
    Drag(CPoint(100, 100), CPoint(300, 300));
    ASSERT_EQ(view->GetCustomDoc().GetCompLayer().size(), 1u);
    auto* pComp = dynamic_cast<CComponentObj*>(view->GetCustomDoc().GetCompLayer().front()->GetComp(0));
    ASSERT_NE(pComp, nullptr);
    const CRect rect = pComp->GetWndRect();
    // Within the pixel that normalised coordinates round to.
    EXPECT_NEAR(rect.left, 100, 1);
    EXPECT_NEAR(rect.top, 100, 1);
    EXPECT_NEAR(rect.right, 124, 1);
    EXPECT_NEAR(rect.bottom, 124, 1);
    EXPECT_EQ(view->GetDrawTool(), CQuorixCustomView::kToolSelect);
}

TEST_F(CustomViewTest, TypedTextBecomesATextObjectOrIsDropped)
{
    OpenNewPage();
    struct Case {
        std::string keys;
        bool bMade = false;
        std::string text;
    };
    const Case cases[] = {
        {"AB\bC\r", true, "AC"},
        {"XY\n", true, "XY"},
        {"AB\x1b", false, ""},
    };
    for (const Case& c : cases) {
        const std::size_t nBefore = view->GetCustomDoc().GetTextLayer().size();
        view->SetDrawTool(CQuorixCustomView::kToolText);
        Click(80, 90);
        ASSERT_EQ(view->GetDrawState(), CQuorixCustomView::DRA_TEXT);
        Type(c.keys);
        EXPECT_EQ(view->GetDrawState(), CQuorixCustomView::DRA_IDLE);
        EXPECT_EQ(view->GetDrawTool(), CQuorixCustomView::kToolSelect);
        const auto& layer = view->GetCustomDoc().GetTextLayer();
        ASSERT_EQ(layer.size(), nBefore + (c.bMade ? 1 : 0)) << c.keys;
        if (c.bMade) {
            auto* pText = dynamic_cast<CTextObj*>(layer.back()->GetComp(0));
            ASSERT_NE(pText, nullptr);
            EXPECT_EQ(std::string(pText->GetText().GetString()), c.text);
        }
    }
}

TEST_F(CustomViewTest, GridDotsShowOnlyInEditModeWithoutPicture)
{
    const COLORREF background = view->GetCustomDoc().GetPage().crBackground;
    QImage run = Render();
    EXPECT_EQ(run.pixel(0, 0), Rgb(background));
    EXPECT_EQ(run.pixel(599, 399), Rgb(background));
    for (int x = 0; x < 600; ++x)
        ASSERT_EQ(run.pixel(x, 20), Rgb(background)) << x;

    OpenNewPage();
    QImage edit = Render();
    EXPECT_EQ(edit.pixel(0, 0), Rgb(background));
    int nGridPixels = 0;
    for (int x = 0; x < 600; ++x)
        nGridPixels += edit.pixel(x, 20) != Rgb(background) ? 1 : 0;
    EXPECT_GT(nGridPixels, 100);
    EXPECT_LT(nGridPixels, 600) << "the grid line is dotted";

    view->SetDrawTool(CQuorixCustomView::kToolRect);
    Drag(CPoint(40, 40), CPoint(200, 140));
    Click(100, 40);
    EXPECT_TRUE(quorix_test::SaveScreenshot(view->m_hWnd, "custom-view-edit-grid.png"));
}

TEST_F(CustomViewTest, PictureDestinationsOnPrintersAndWebMaps)
{
    struct Case {
        CSize image;
        BOOL bPrinting = FALSE;
        int nHorzRes = 0;
        int nDpiX = 0;
        int nDpiY = 0;
        CRect expected;
    };
    const Case cases[] = {
        {CSize(800, 600), TRUE, 4800, 600, 600, CRect(0, 0, 4800, 3600)},
        {CSize(800, 600), TRUE, 4800, 600, 300, CRect(0, 0, 4800, 1800)},
        {CSize(800, 600), FALSE, 4800, 600, 600, CRect(0, 0, 800, 600)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CQuorixCustomView::ImageDestination(c.image, c.bPrinting, c.nHorzRes, c.nDpiX, c.nDpiY),
                  c.expected);
    EXPECT_EQ(CQuorixCustomView::WebMapDestination(CSize(1000, 500), CSize(536, 0)), CRect(0, 0, 537, 268));
    EXPECT_EQ(CQuorixCustomView::WebMapDestination(CSize(1000, 500), CSize(536, 300)), CRect(0, 0, 537, 301));
}

TEST_F(CustomViewTest, JpegImportIsWrittenAsBitmapAndStretched)
{
    OpenNewPage();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(30, 90, 200));
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 48; ++y)
            picture.setPixel(x, y, qRgb(240, 200, 40));
    const QString source = project->folder.filePath("lake.JPG");
    ASSERT_TRUE(picture.save(source, "JPEG", 95));
    ASSERT_TRUE(view->ImportBackgroundImage(source.toLocal8Bit().constData()));
    const CString target = project->ViewFolder() + "/lake.bmp";
    EXPECT_EQ(view->GetCustomDoc().GetBasemapImagePath(), target);
    QImage written(QString::fromLocal8Bit(target.GetString()), "BMP");
    ASSERT_FALSE(written.isNull());
    ASSERT_EQ(written.size(), picture.size());
    for (const QPoint at : {QPoint(5, 5), QPoint(50, 40)}) {
        const QColor want = picture.pixelColor(at);
        const QColor got = written.pixelColor(at);
        EXPECT_NEAR(got.red(), want.red(), 12);
        EXPECT_NEAR(got.green(), want.green(), 12);
        EXPECT_NEAR(got.blue(), want.blue(), 12);
    }
    // Stretched over the client area: its halves meet in the middle.
    const QImage shown = Render();
    EXPECT_NEAR(QColor(shown.pixel(10, 200)).red(), 240, 16);
    EXPECT_NEAR(QColor(shown.pixel(590, 200)).blue(), 200, 16);
    EXPECT_TRUE(quorix_test::SaveScreenshot(view->m_hWnd, "custom-view-stretched-background.png"));
}

TEST_F(CustomViewTest, BadPictureFilesAreRefusedAndThePageKeepsItsPicture)
{
    OpenNewPage();
    QFile fake(project->folder.filePath("fake.gif"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("this is no picture at all");
    fake.close();
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::red);
    ASSERT_TRUE(png.save(project->folder.filePath("map.png"), "PNG"));

    struct Case {
        QString file;
        std::string message;
    };
    const Case cases[] = {
        {"map.png", "Unrecognized image format 'png'."},
        {"fake.gif", "Unable to load the background image file '%s'.\n\nOnly LZW compression format is supported for "
                     "GIF and TIFF images"},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        const QString path = project->folder.filePath(c.file);
        EXPECT_FALSE(view->ImportBackgroundImage(path.toLocal8Bit().constData()));
        std::string expected = c.message;
        if (const auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, path.toStdString());
        ASSERT_EQ(responder.MessageTexts().size(), 1u);
        EXPECT_EQ(std::string(responder.MessageTexts().front().GetString()), expected);
        EXPECT_TRUE(view->GetCustomDoc().GetBasemapImagePath().IsEmpty());
    }
}

TEST_F(CustomViewTest, AnotherPagesPictureOfTheSameNameIsReplacedOnlyWhenTheUserSays)
{
    OpenNewPage();
    const CString target = project->ViewFolder() + "/shore.bmp";
    QImage other(16, 16, QImage::Format_RGB32);
    other.fill(Qt::green);
    ASSERT_TRUE(other.save(QString::fromLocal8Bit(target.GetString()), "BMP"));
    QImage mine(16, 16, QImage::Format_RGB32);
    mine.fill(Qt::blue);
    const QString source = project->folder.filePath("shore.jpg");
    ASSERT_TRUE(mine.save(source, "JPEG"));

    responder.AnswerMessageBox(IDNO);
    EXPECT_FALSE(view->ImportBackgroundImage(source.toLocal8Bit().constData()));
    EXPECT_EQ(QImage(QString::fromLocal8Bit(target.GetString())).pixelColor(8, 8), QColor(Qt::green));
    EXPECT_TRUE(view->GetCustomDoc().GetBasemapImagePath().IsEmpty());

    responder.AnswerMessageBox(IDYES);
    EXPECT_TRUE(view->ImportBackgroundImage(source.toLocal8Bit().constData()));
    EXPECT_GT(QImage(QString::fromLocal8Bit(target.GetString())).pixelColor(8, 8).blue(), 200);
}

TEST_F(CustomViewTest, FailedSaveKeepsTheProjectOpenAndTheEditsMarked)
{
    OpenNewPage();
    view->SetDrawTool(CQuorixCustomView::kToolRect);
    Drag(CPoint(40, 40), CPoint(120, 100));
    ASSERT_TRUE(view->GetCustomDoc().IsModified());
    // The folder of the page file has gone.
    view->GetCustomDoc().m_strPagePath = project->ViewFolder() + "/gone/north.cvw";
    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDYES);
    EXPECT_EQ(view->SaveModifiedView(), IDCANCEL);
    EXPECT_TRUE(view->GetCustomDoc().IsModified());
    ASSERT_EQ(responder.MessageTexts().size(), 2u);
    EXPECT_EQ(std::string(responder.MessageTexts().front().GetString()), "Do you want to save custom view North shore?");

    responder.ClearMessageBoxes();
    view->SavePageCommand();
    EXPECT_TRUE(view->GetCustomDoc().IsModified());
    EXPECT_EQ(responder.MessageTexts().size(), 1u);
}

// A save that fails part way (the file size limit stands in for a full
// disk) keeps the old page file and picture byte for byte.
TEST_F(CustomViewTest, FailedWritesKeepTheOldPageAndPicture)
{
    OpenNewPage();
    view->SetDrawTool(CQuorixCustomView::kToolRect);
    Drag(CPoint(40, 40), CPoint(120, 100));
    view->SavePageCommand();
    ASSERT_FALSE(view->GetCustomDoc().IsModified());
    QImage green(32, 32, QImage::Format_RGB32);
    green.fill(Qt::green);
    QImage blue(32, 32, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(green.save(QString::fromLocal8Bit((project->ViewFolder() + "/shore.bmp").GetString()), "BMP"));
    ASSERT_TRUE(blue.save(project->folder.filePath("shore.jpg"), "JPEG"));
    ASSERT_TRUE(green.save(QString::fromLocal8Bit((project->ViewFolder() + "/pond.bmp").GetString()), "BMP"));
    ASSERT_TRUE(blue.save(project->folder.filePath("pond.bmp"), "BMP"));

    struct Case {
        const char* what;
        CString target;
        std::function<bool()> write;
    };
    const auto import = [this](const char* name) {
        view->GetCustomDoc().RemoveBasemapImage();
        responder.AnswerMessageBox(IDYES); // replace the picture of that name
        return view->ImportBackgroundImage(project->folder.filePath(name).toLocal8Bit().constData()) == TRUE;
    };
    const Case cases[] = {
        {"page", project->ViewFolder() + "/north.cvw",
         [this] {
             view->SetDrawTool(CQuorixCustomView::kToolRect);
             Drag(CPoint(200, 40), CPoint(260, 100));
             EXPECT_TRUE(view->GetCustomDoc().IsModified());
             view->SavePageCommand();
             return !view->GetCustomDoc().IsModified();
         }},
        {"picture from a JPEG", project->ViewFolder() + "/shore.bmp", [&] { return import("shore.jpg"); }},
        {"picture copied", project->ViewFolder() + "/pond.bmp", [&] { return import("pond.bmp"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = QString::fromLocal8Bit(c.target.GetString());
        QFile before(target);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray old = before.readAll();
        before.close();
        ASSERT_GT(old.size(), 64);
        responder.ClearMessageBoxes();
        {
            CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            EXPECT_FALSE(c.write());
        }
        ASSERT_FALSE(responder.MessageTexts().empty());
        EXPECT_EQ(std::string(responder.MessageTexts().back().GetString()).rfind("Fail ", 0), 0u)
            << responder.MessageTexts().back().GetString();
        QFile after(target);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), old);
        EXPECT_EQ(SaveTemporariesBeside(project->ViewFolder().GetString(), QFileInfo(target).fileName().toStdString()),
                  std::vector<std::string>{});
    }
}

TEST_F(CustomViewTest, SavePromptAnswers)
{
    OpenNewPage();
    responder.ClearMessageBoxes();
    EXPECT_EQ(view->SaveModifiedView(), IDNO) << "nothing changed, nothing asked";
    EXPECT_TRUE(responder.MessageTexts().empty());

    view->MarkModified();
    responder.AnswerMessageBox(IDNO);
    EXPECT_EQ(view->SaveModifiedView(), IDNO);
    EXPECT_FALSE(view->GetCustomDoc().IsModified());

    view->MarkModified();
    responder.AnswerMessageBox(IDYES);
    EXPECT_EQ(view->SaveModifiedView(), IDYES);
    EXPECT_FALSE(view->GetCustomDoc().IsModified());
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit((project->ViewFolder() + "/north.cvw").GetString())));
}

// Entries: slot 0 in container 0, slots 1 and 2 in container 1 (a wind
// gauge), slot 3 in container 2. Dropping the gauge leaves the read-out of
// slot 3 as slot 1 of container 1.
TEST_F(CustomViewTest, DroppingAWindGaugeLowersLaterLinksOncePerParameterAndContainersOnce)
{
    CReadoutLinkMap links;
    links.AddLink(0, 0);
    links.AddLink(1, 1);
    links.AddLink(2, 1);
    links.AddLink(3, 2);
    links.m_bRenumber = 1;
    links.RemoveLink(1, 0);
    links.RemoveLink(1, 1);
    links.m_bRenumber = 0;
    EXPECT_EQ(links.m_LinkIndex, (std::vector<int>{0, 1}));
    EXPECT_EQ(links.m_ContainerIndex, (std::vector<int>{0, 1}));
}

TEST_F(CustomViewTest, DeletingAWindGaugeKeepsTheLaterReadoutLinked)
{
    OpenNewPage();
    CQuorixCustomDoc& page = view->GetCustomDoc();
    CCustViewInfo* pRecord = view->GetCurrentRecord();
    ASSERT_NE(pRecord, nullptr);
    CFontStruct font;
    font.Reset();
    LOGPEN pen;
    LOGBRUSH brush;
    ASSERT_NE(page.AddWindGaugeObject(17, project->Parm(1), project->Parm(2), font, pen, brush, 300, 100, 600, 400,
                                      "-1.000", "Speed", "Mast", "-1.000", "Dir", view, 0xFFFF),
              nullptr);
    CDC dc(nullptr);
    page.GetReadoutLayer().back()->AddPointToLast(420, 220);
    page.GetReadoutLayer().back()->EndCreateLast(&dc);
    pRecord->m_ViewProp.AddParm(project->Parm(1));
    page.GetLinkMap().AddLink(0, 0);
    pRecord->m_ViewProp.AddParm(project->Parm(2));
    page.GetLinkMap().AddLink(1, 0);
    ASSERT_NE(page.AddReadoutObject(18, project->Parm(0), font, pen, brush, 50, 50, 600, 400, "-1.000", "Air", "Mast",
                                    view, 0xFFFF),
              nullptr);
    page.GetReadoutLayer().back()->AddPointToLast(200, 100);
    page.GetReadoutLayer().back()->EndCreateLast(&dc);
    pRecord->m_ViewProp.AddParm(project->Parm(0));
    page.GetLinkMap().AddLink(2, 1);

    view->SetDrawTool(CQuorixCustomView::kToolSelect);
    Click(350, 150);
    ASSERT_EQ(page.GetSelectedCount(), 1);
    view->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(page.GetReadoutLayer().size(), 1u);
    EXPECT_EQ(pRecord->m_ViewProp.GetParmCount(), 1);
    EXPECT_EQ(page.GetLinkMap().ContainerAt(0), 0);
    // A refresh keeps the read-out's parameter.
    EXPECT_EQ(view->RefreshValues(), 1);
    EXPECT_EQ(pRecord->m_ViewProp.GetParm(0), project->Parm(0));
}

TEST_F(CustomViewTest, PageTitleAndModes)
{
    EXPECT_EQ(std::string(view->GetPageTitle().GetString()), "Custom View");
    OpenNewPage();
    EXPECT_EQ(std::string(view->GetPageTitle().GetString()), "North shore [EDIT]");
    // Leaving edit mode without changes asks nothing and reloads the page.
    responder.ClearMessageBoxes();
    view->ToggleEditMode();
    EXPECT_FALSE(view->IsEditMode());
    EXPECT_TRUE(responder.MessageTexts().empty());
    EXPECT_EQ(view->GetCurrentRecord(), &project->record);
    EXPECT_EQ(std::string(view->GetPageTitle().GetString()), "North shore");
}

namespace {

// The read-out of a group of the read-out layer.
CReadoutComp* ReadoutOf(CQuorixCustomDoc& page, std::size_t nGroup)
{
    CDrawingObj& group = *page.GetReadoutLayer().at(nGroup);
    for (int i = 0; i < group.GetCompCount(); ++i)
        if (auto* pReadout = dynamic_cast<CReadoutComp*>(group.GetComp(i)))
            return pReadout;
    return nullptr;
}

std::string ValueTextOf(CQuorixCustomDoc& page, std::size_t nGroup)
{
    CReadoutComp* pReadout = ReadoutOf(page, nGroup);
    if (pReadout == nullptr || pReadout->GetCompWnd() == nullptr)
        return "<no window>";
    CString text;
    pReadout->GetCompWnd()->GetWindowText(text);
    return text.GetString();
}

} // namespace

// Two read-outs bound to the logger's parameters: saved, reopened in run
// mode and refreshed on the project's hints.
TEST_F(CustomViewTest, ReadoutsShowLatestValuesAndTheirDeviceState)
{
    OpenNewPage();
    std::vector<std::unique_ptr<CParmData>> caches;
    for (int i = 0; i < 2; ++i) {
        caches.push_back(std::make_unique<CParmData>());
        project->Parm(i)->SetParmData(caches.back().get());
    }
    project->Parm(0)->SetPrecision(2);
    caches[0]->AddSample(CTimeStampData(0, CTime(2026, 5, 1, 10, 0, 0), 12.3456));
    caches[1]->AddSample(CTimeStampData(2, CTime(2026, 5, 1, 10, 0, 0), 7.0));

    CQuorixCustomDoc& page = view->GetCustomDoc();
    CFontStruct font;
    font.Reset();
    LOGPEN pen;
    LOGBRUSH brush;
    CDC dc(nullptr);
    for (int i = 0; i < 2; ++i) {
        const int y = 60 + 120 * i;
        ASSERT_NE(page.AddReadoutObject(18, project->Parm(i), font, pen, brush, 60, y, 600, 400, "-1.000", "Parm",
                                        "Mast", view, 0xFFFF),
                  nullptr);
        page.GetReadoutLayer().back()->AddPointToLast(260, y + 80);
        page.GetReadoutLayer().back()->EndCreateLast(&dc);
        view->GetCurrentRecord()->m_ViewProp.AddParm(project->Parm(i));
        page.GetLinkMap().AddLink(i, i);
    }
    view->MarkModified();
    responder.AnswerMessageBox(IDYES);
    view->ToggleEditMode();
    ASSERT_FALSE(view->IsEditMode());
    EXPECT_EQ(project->record.m_ViewProp.GetParmCount(), 2);

    // Reopened in a new window of the page.
    parent.DestroyWindow();
    ASSERT_TRUE(parent.Create(nullptr, "Pages", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    view = new CQuorixCustomView;
    CCreateContext context;
    context.m_pCurrentDoc = &project->doc;
    ASSERT_TRUE(view->CreateView(&parent, AFX_IDW_PANE_FIRST, &context));
    view->m_hWnd->setGeometry(0, 0, 600, 400);
    view->m_hWnd->show();
    view->OnInitialUpdate();
    view->SendMessage(CQuorixCustomView::kMsgOpenPage, 0, reinterpret_cast<LPARAM>(&project->record));
    ASSERT_TRUE(view->IsOpened());
    ASSERT_FALSE(view->IsEditMode());
    CQuorixCustomDoc& reopened = view->GetCustomDoc();
    ASSERT_EQ(reopened.GetReadoutLayer().size(), 2u);

    for (LPARAM hint : {2, 11}) {
        caches[0]->AddSample(CTimeStampData(0, CTime(2026, 5, 1, 10, 5, 0), 12.3456));
        view->OnUpdate(nullptr, hint, nullptr);
        EXPECT_EQ(ValueTextOf(reopened, 0), "12.35") << hint;
        EXPECT_EQ(ValueTextOf(reopened, 1), "*Invalid*") << hint;
    }

    struct Case {
        BOOL bEnabled = TRUE;
        COLORREF color = 0;
        int nState = 0;
    };
    const Case cases[] = {{FALSE, RGB(205, 205, 205), -1}, {TRUE, RGB(0, 255, 128), 0}};
    for (const Case& c : cases) {
        project->doc.GetDataSrc(0)->SetEnabled(c.bEnabled);
        view->OnUpdate(nullptr, 12, nullptr);
        for (std::size_t g = 0; g < 2; ++g) {
            EXPECT_EQ(ReadoutOf(reopened, g)->GetBrush().lbColor, c.color) << c.bEnabled;
            EXPECT_EQ(ReadoutOf(reopened, g)->GetDisplayState(), c.nState) << c.bEnabled;
        }
    }
    EXPECT_TRUE(quorix_test::SaveScreenshot(view->m_hWnd, "custom-view-run-values.png"));
    for (int i = 0; i < 2; ++i)
        project->Parm(i)->SetParmData(nullptr);
}

namespace {

// Runs an ImageMagick program; its exit code and standard error.
int RunMagick(const QString& program, const QStringList& arguments, QString* pErrors = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    process.waitForFinished(60000);
    if (pErrors != nullptr)
        *pErrors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// GIF, LZW-compressed TIFF and JPEG files made by ImageMagick are imported;
// the bitmap written is ImageMagick's own conversion pixel for pixel (JPEG
// within a tolerance for its decoder's rounding).
TEST_F(CustomViewTest, PicturesOfEachFormatMatchImageMagicksConversion)
{
    if (RunMagick("convert", {"-version"}) != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    OpenNewPage();
    const QString drawn = project->folder.filePath("drawn.ppm");
    ASSERT_EQ(RunMagick("convert", {"-size", "40x30", "xc:white", "-fill", "red", "-draw", "rectangle 0,0 19,29",
                                    "-fill", "blue", "-draw", "rectangle 20,10 39,29", drawn}),
              0);
    struct Case {
        QString file;
        QStringList options;
        QString fuzz;
    };
    const Case cases[] = {
        {"pond.gif", {}, "0%"},
        {"bay.tif", {"-compress", "LZW"}, "0%"},
        {"reef.jpg", {"-quality", "90"}, "6%"},
    };
    for (const Case& c : cases) {
        const QString source = project->folder.filePath(c.file);
        ASSERT_EQ(RunMagick("convert", QStringList{drawn} + c.options + QStringList{source}), 0) << c.file.toStdString();
        if (!view->GetCustomDoc().GetBasemapImagePath().IsEmpty())
            responder.AnswerMessageBox(IDYES); // replace the page's picture
        responder.ClearMessageBoxes();
        ASSERT_TRUE(view->ImportBackgroundImage(source.toLocal8Bit().constData()))
            << c.file.toStdString() << ": "
            << (responder.MessageTexts().empty() ? "" : responder.MessageTexts().back().GetString());
        const QString ours = QString::fromLocal8Bit(view->GetCustomDoc().GetBasemapImagePath().GetString());
        const QString reference = project->folder.filePath("reference.bmp");
        ASSERT_EQ(RunMagick("convert", {source, "-type", "TrueColor", "BMP3:" + reference}), 0);
        QString errors;
        EXPECT_EQ(RunMagick("compare", {"-metric", "AE", "-fuzz", c.fuzz, ours, reference, "null:"}, &errors), 0)
            << c.file.toStdString() << " differs in " << errors.toStdString() << " pixels";
    }
}

// The page sheet's values: the grid's snap alone and an unchanged enabled
// picture leave the page unmodified; a new grid size or colour modify it.
TEST_F(CustomViewTest, PagePropertiesMarkThePageOnlyForVisibleChanges)
{
    OpenNewPage();
    view->GetCustomDoc().SetBackgroundColor(RGB(192, 192, 192));
    view->GetCustomDoc().SetShowImage(0);
    struct Case {
        const char* what = "";
        int nWidth = 20;
        int bSnap = 0;
        int bEnabled = 0;
        COLORREF color = RGB(192, 192, 192);
        bool bModified = false;
    };
    const Case cases[] = {
        {"snap only", 20, 1, 0, RGB(192, 192, 192), false},
        {"grid width", 30, 1, 0, RGB(192, 192, 192), true},
        {"colour", 30, 1, 0, RGB(10, 20, 30), true},
    };
    for (const Case& c : cases) {
        view->GetCustomDoc().SetModifiedFlag(FALSE);
        CCustomVwPropSheet sheet(view);
        sheet.m_GenPage.m_strName = "North shore";
        sheet.m_GenPage.m_bAutoOpen = project->record.GetAutoOpen();
        sheet.m_GridPage.m_nGridWidth = c.nWidth;
        sheet.m_GridPage.m_nGridHeight = view->m_nGridHeight;
        sheet.m_GridPage.m_bGridOn = view->m_bGridOn;
        sheet.m_GridPage.m_bSnap = c.bSnap;
        sheet.m_BkgndPage.m_bEnabled = c.bEnabled;
        sheet.m_BkgndPage.m_crBackground = c.color;
        view->ApplyPageProperties(sheet);
        EXPECT_EQ(view->GetCustomDoc().IsModified() != FALSE, c.bModified) << c.what;
        EXPECT_EQ(view->m_bSnapToGrid, c.bSnap) << c.what;
        EXPECT_EQ(view->m_nGridWidth, c.nWidth) << c.what;
        EXPECT_EQ(view->GetCustomDoc().GetPage().crBackground, c.color) << c.what;
    }
}

// Drawing attributes from the tool window reach the selected rectangle; an
// unchanged pen colour changes nothing, a fill colour makes the brush solid.
TEST_F(CustomViewTest, ToolWindowAttributesRecolourTheSelection)
{
    OpenNewPage();
    view->SetDrawTool(CQuorixCustomView::kToolRect);
    Drag(CPoint(40, 40), CPoint(200, 140));
    Click(100, 40);
    ASSERT_EQ(view->GetCustomDoc().GetSelectedCount(), 1);
    struct Case {
        const char* what = "";
        WPARAM wParam = 0;
        COLORREF value = 0;
        bool bModified = false;
    };
    view->m_CurPen.lopnColor = RGB(1, 2, 3);
    view->m_CurBrush.lbStyle = BS_HOLLOW;
    const Case cases[] = {
        {"same pen colour", 32828, RGB(1, 2, 3), false},
        {"new pen colour", 32828, RGB(200, 0, 0), true},
        {"fill colour", 32829, RGB(0, 0, 200), true},
        {"background", 36140, RGB(250, 250, 210), true},
    };
    for (const Case& c : cases) {
        view->GetCustomDoc().SetModifiedFlag(FALSE);
        EXPECT_EQ(view->SendMessage(CQuorixCustomView::kMsgToolAttribute, c.wParam, static_cast<LPARAM>(c.value)), -1);
        EXPECT_EQ(view->GetCustomDoc().IsModified() != FALSE, c.bModified) << c.what;
    }
    EXPECT_EQ(view->m_CurBrush.lbStyle, static_cast<UINT>(BS_SOLID));
    const QImage shown = Render();
    EXPECT_EQ(shown.pixel(120, 90), qRgb(0, 0, 200));
    EXPECT_EQ(shown.pixel(510, 310), qRgb(250, 250, 210)); // between grid lines

    // Rotating redraws but leaves the page unmodified.
    view->GetCustomDoc().SetModifiedFlag(FALSE);
    view->SendMessage(WM_COMMAND, 32843, 0);
    EXPECT_FALSE(view->GetCustomDoc().IsModified());
}

TEST_F(CustomViewTest, FontDialogSetsTheFontOfNewText)
{
    OpenNewPage();
    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        auto& fonts = dynamic_cast<CFontDialog&>(dialog);
        fonts.SetChosenFont("DejaVu Serif", 140, FW_BOLD, TRUE, FALSE, FALSE, RGB(0, 0, 255));
        return IDOK;
    });
    view->SendMessage(WM_COMMAND, 32846, 0);
    EXPECT_EQ(std::string(view->m_CurFont.m_strFaceName.GetString()), "DejaVu Serif");
    EXPECT_EQ(view->m_CurFont.m_nSize, 140);
    EXPECT_EQ(view->m_CurFont.m_bBold, 1);
    EXPECT_EQ(view->m_CurFont.m_crColor, RGB(0, 0, 255));
}

// Broken page files are told and change neither the open page nor the
// record they were opened for.
TEST_F(CustomViewTest, BrokenPageFilesLeaveThePageAsItWas)
{
    OpenNewPage();
    view->SetDrawTool(CQuorixCustomView::kToolRect);
    Drag(CPoint(40, 40), CPoint(200, 140));
    view->SavePageCommand();
    QFile good(QString::fromLocal8Bit((project->ViewFolder() + "/north.cvw").GetString()));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    good.close();
    ASSERT_GT(bytes.size(), 40);

    QByteArray newer = bytes;
    newer[8] = 3; // the version after the magic and the format tag
    struct Case {
        const char* what = "";
        QByteArray content;
        bool bDamagedMessage = false;
    };
    const Case cases[] = {
        {"cut short", bytes.left(bytes.size() - 7), true},
        {"version 3", newer, false},
        {"no page file", QByteArray("plain text, not a page"), false},
    };
    for (const Case& c : cases) {
        const CString path = project->ViewFolder() + "/bad.cvw";
        QFile bad(QString::fromLocal8Bit(path.GetString()));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write(c.content);
        bad.close();
        CCustViewInfo record;
        record.SetName("Broken");
        record.SetFilePath(path);
        record.SetProjectDoc(&project->doc);
        responder.ClearMessageBoxes();
        view->SendMessage(CQuorixCustomView::kMsgOpenPage, 0, reinterpret_cast<LPARAM>(&record));
        ASSERT_EQ(responder.MessageTexts().size(), 1u) << c.what;
        const std::string told = responder.MessageTexts().front().GetString();
        EXPECT_EQ(told.find("is damaged") != std::string::npos, c.bDamagedMessage) << c.what << ": " << told;
        EXPECT_EQ(view->GetCustomDoc().GetDrawingLayer().size(), 1u) << c.what;
        EXPECT_EQ(record.m_ViewProp.GetParmCount(), 0) << c.what;
    }
}

TEST_F(CustomViewTest, PictureImportStopsWhenTheViewFolderCannotBeMade)
{
    // A file stands where the project's view folder belongs.
    QFile blocker(QString::fromLocal8Bit(project->ViewFolder().GetString()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString source = project->folder.filePath("lake.jpg");
    ASSERT_TRUE(picture.save(source, "JPEG"));
    responder.ClearMessageBoxes();
    EXPECT_FALSE(view->ImportBackgroundImage(source.toLocal8Bit().constData()));
    ASSERT_EQ(responder.MessageTexts().size(), 1u);
    EXPECT_EQ(std::string(responder.MessageTexts().front().GetString()),
              "Fail to create folder '" + std::string(project->ViewFolder().GetString()) + "'.");
    EXPECT_TRUE(view->GetCustomDoc().GetBasemapImagePath().IsEmpty());
    EXPECT_FALSE(view->GetCustomDoc().IsModified());
}

// A placed data component takes its links from the project's link dialog
// (a cancelled dialog takes the component away again); a double click in
// edit mode edits them, the dialog opening on the linked device.
TEST_F(CustomViewTest, DataComponentLinksAreChosenInTheLinkDialog)
{
    OpenNewPage();
    // The tool window's picture for new components (it also picks the tool).
    view->SendMessage(CQuorixCustomView::kMsgToolAttribute, 32838, 5);
    QCoreApplication::sendPostedEvents();
    linkDialog.answer.nDataSrc = 0;
    linkDialog.answer.strText = "levels.rpt";
    linkDialog.answer.nCustView = 1;
    linkDialog.answer.nAction = 1;
    PlaceComponent(100, 100);
    ASSERT_EQ(view->GetCustomDoc().GetCompLayer().size(), 1u);
    ASSERT_EQ(linkDialog.requests.size(), 1u);
    EXPECT_EQ(linkDialog.requests[0].nKind, CMapObjLinkRequest::kDataSource);
    EXPECT_EQ(linkDialog.requests[0].nDataSrc, -1);
    const CCompObjProp* pProp = view->GetCustomDoc().GetCompLayer().front()->GetCompObjProp();
    ASSERT_NE(pProp, nullptr);
    EXPECT_EQ(pProp->m_lLinkedDevice, 21);
    EXPECT_EQ(std::string(pProp->m_strReportLink.GetString()), "levels.rpt");
    EXPECT_EQ(pProp->m_lCustViewLink, 1);
    EXPECT_EQ(pProp->m_lLeftAction, 1);
    EXPECT_EQ(pProp->m_lPictureIndex, 5);
    EXPECT_EQ(pProp->m_lWebLinkMarker, 0);
    EXPECT_EQ(view->GetDrawTool(), CQuorixCustomView::kToolSelect);

    linkDialog.bCancel = true;
    PlaceComponent(300, 100);
    EXPECT_EQ(view->GetCustomDoc().GetCompLayer().size(), 1u) << "a cancelled link takes the component away";
    EXPECT_EQ(view->GetDrawTool(), CQuorixCustomView::kToolSelect);

    // The double click: the dialog starts from the component's links.
    linkDialog.requests.clear();
    linkDialog.bCancel = false;
    linkDialog.answer.strText = "other.rpt";
    linkDialog.answer.nAction = 3;
    view->GetCustomDoc().SetModifiedFlag(FALSE);
    CMetaWnd* pWnd = PictureOf(0);
    ASSERT_NE(pWnd, nullptr);
    view->SendMessage(CQuorixCustomView::kMsgCompDblClicked, 0, reinterpret_cast<LPARAM>(pWnd));
    ASSERT_EQ(linkDialog.requests.size(), 1u);
    EXPECT_EQ(linkDialog.requests[0].nDataSrc, 0);
    EXPECT_EQ(std::string(linkDialog.requests[0].strText.GetString()), "levels.rpt");
    EXPECT_EQ(linkDialog.requests[0].nAction, 1);
    EXPECT_EQ(linkDialog.requests[0].nCustView, 1);
    pProp = view->GetCustomDoc().GetCompLayer().front()->GetCompObjProp();
    EXPECT_EQ(std::string(pProp->m_strReportLink.GetString()), "other.rpt");
    EXPECT_EQ(pProp->m_lLeftAction, 3);
    EXPECT_EQ(pProp->m_lPictureIndex, 5);
    EXPECT_TRUE(view->GetCustomDoc().IsModified());

    // In run mode a double click edits nothing.
    responder.AnswerMessageBox(IDYES);
    view->ToggleEditMode();
    ASSERT_FALSE(view->IsEditMode());
    ASSERT_NE(PictureOf(0), nullptr);
    view->SendMessage(CQuorixCustomView::kMsgCompDblClicked, 0, reinterpret_cast<LPARAM>(PictureOf(0)));
    EXPECT_EQ(linkDialog.requests.size(), 1u);
}

// On a Floxweb map the hotspot tool asks for an area or site link and the
// dialog learns the links the page's other hotspots hold.
TEST_F(CustomViewTest, HotspotsOnFloxwebMapsAskForWebLinks)
{
    project->record.SetKind(1);
    OpenNewPage();
    view->SendMessage(CQuorixCustomView::kMsgToolAttribute, 36317, 7);
    QCoreApplication::sendPostedEvents();
    linkDialog.answer.nLinkNo = 4;
    PlaceComponent(100, 100, CQuorixCustomView::kToolWebLink);
    linkDialog.answer.nLinkNo = 6;
    PlaceComponent(200, 100, CQuorixCustomView::kToolWebLink);
    ASSERT_EQ(linkDialog.requests.size(), 2u);
    EXPECT_EQ(linkDialog.requests[0].nKind, CMapObjLinkRequest::kFloxwebArea);
    ASSERT_EQ(linkDialog.requests[1].pageWebLinks.size(), 1u);
    EXPECT_EQ(linkDialog.requests[1].pageWebLinks[0].nKind, 1);
    EXPECT_EQ(linkDialog.requests[1].pageWebLinks[0].nTarget, 4);
    ASSERT_EQ(view->GetCustomDoc().GetCompLayer().size(), 2u);
    const CCompObjProp* pProp = view->GetCustomDoc().GetCompLayer().back()->GetCompObjProp();
    EXPECT_EQ(pProp->m_lWebLinkMarker, 1);
    EXPECT_EQ(pProp->m_lWebLinkSite, 6);
    EXPECT_EQ(pProp->m_lPictureIndex, 7);
    EXPECT_TRUE(view->GetCustomDoc().IsWebLinkUsed(6, 1));
}

// In run mode a click runs the component's left-click action and its menu
// the chosen one, each through the project; in edit mode neither does.
TEST_F(CustomViewTest, ComponentActionsReachTheProject)
{
    OpenNewPage();
    linkDialog.answer.nDataSrc = 0;
    PlaceComponent(100, 100);
    ASSERT_EQ(view->GetCustomDoc().GetCompLayer().size(), 1u);
    CCompObjProp prop = *view->GetCustomDoc().GetCompLayer().front()->GetCompObjProp();
    // A device no longer in the project, a page the project does not have.
    prop.m_lLinkedDevice = 99;
    prop.m_lCustViewLink = 5;
    view->GetCustomDoc().GetCompLayer().front()->SetCompObjProp(prop);

    {
        CCoreTestShell shell;
        view->SendMessage(CQuorixCustomView::kMsgCompCommand, MAKEWPARAM(0, 0),
                          reinterpret_cast<LPARAM>(PictureOf(0)));
        EXPECT_TRUE(shell.boxes.empty()) << "edit mode runs no action";
    }

    view->SwitchEditMode(FALSE, FALSE);
    struct Case {
        const char* what = "";
        UINT nMsg = 0;
        WORD wAction = 0;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        // The setup of a device the project no longer has does nothing.
        {"setup", CQuorixCustomView::kMsgCompCommand, 0, {}},
        {"page", CQuorixCustomView::kMsgCompCommand, 3, {"Broken custom view link."}},
        {"report by click", CQuorixCustomView::kMsgCompClicked, 0, {"Uninitialized report template."}},
    };
    for (const Case& c : cases) {
        CCoreTestShell shell;
        view->SendMessage(c.nMsg, MAKEWPARAM(0, c.wAction), reinterpret_cast<LPARAM>(PictureOf(0)));
        EXPECT_EQ(std::vector<std::string>(shell.boxes.begin(), shell.boxes.end()), c.messages) << c.what;
    }
}

// The page property command opens the page sheet in edit mode and applies
// what the user changed on OK.
TEST_F(CustomViewTest, PagePropertyCommandOpensTheSheet)
{
    OpenNewPage();
    CString caption;
    responder.ExpectWindow([&caption](CWnd& window) {
        auto& sheet = static_cast<CCustomVwPropSheet&>(window);
        sheet.GetWindowText(caption);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "custom-view-page-sheet.png"));
        sheet.SetActivePage(1);
        CUserInput::Type(sheet.m_GridPage, CCustomVwPropGridPg::IDC_WIDTH, "35");
        CUserInput::Press(window, IDOK);
    });
    view->GetCustomDoc().SetModifiedFlag(FALSE);
    view->SendMessage(WM_COMMAND, 35987, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, CString("Basemap Properties"));
    EXPECT_EQ(view->m_nGridWidth, 35);
    EXPECT_TRUE(view->GetCustomDoc().IsModified());
}

// Printed, the background picture spans the page's width at its aspect:
// 800 x 600 dots on a page 4800 dots wide at equal resolutions fill 4800 x
// 3600; and the page goes to a PDF file as one page holding the picture.
TEST_F(CustomViewTest, PrintedPagesScaleTheirPictureToThePageWidth)
{
    OpenNewPage();
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(qRgb(0, 128, 255));
    const QString bmp = QString::fromLocal8Bit((project->ViewFolder() + "/blue.bmp").GetString());
    ASSERT_TRUE(picture.save(bmp, "BMP"));
    CQuorixCustomDoc& page = view->GetCustomDoc();
    ASSERT_TRUE(page.SetBasemapImage(bmp.toLocal8Bit().constData()));
    page.SetShowImage(1);
    page.SetStretchImage(0);
    view->SwitchEditMode(FALSE, FALSE);

    QImage sheet(4800, 3700, QImage::Format_RGB32);
    sheet.setDotsPerMeterX(23622);
    sheet.setDotsPerMeterY(23622);
    sheet.fill(Qt::white);
    ASSERT_TRUE(PrintViewOnto(*view, sheet));
    EXPECT_EQ(sheet.pixel(4799, 3599), qRgb(0, 128, 255));
    EXPECT_EQ(sheet.pixel(100, 3599), qRgb(0, 128, 255));
    EXPECT_NE(sheet.pixel(4799, 3600), qRgb(0, 128, 255));

    const CString pdf = project->ViewFolder() + "/page.pdf";
    CString message;
    ASSERT_TRUE(PrintViewToPdf(*view, pdf, 300, message)) << message.GetString();
    QProcess info;
    info.start("pdfinfo", {QString::fromLocal8Bit(pdf.GetString())});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString infoText = QString::fromLocal8Bit(info.readAllStandardOutput());
    EXPECT_TRUE(infoText.contains(QRegularExpression("Pages:\\s+1\\b"))) << infoText.toStdString();
    EXPECT_TRUE(infoText.contains("(A4)")) << infoText.toStdString();
    QProcess images;
    images.start("pdfimages", {"-list", QString::fromLocal8Bit(pdf.GetString())});
    ASSERT_TRUE(images.waitForFinished(30000));
    const QString list = QString::fromLocal8Bit(images.readAllStandardOutput());
    EXPECT_TRUE(list.contains(QRegularExpression("image\\s+800\\s+600\\b"))) << list.toStdString();

    EXPECT_FALSE(PrintViewToPdf(*view, project->ViewFolder() + "/no/such/folder/page.pdf", 300, message));
    EXPECT_FALSE(message.IsEmpty());
}

// The cursor follows the tool on every move the view gets itself; a move a
// component window forwards leaves the window's cursor to it; over a
// selected object's handles the sizing cursors show.
TEST_F(CustomViewTest, TheCursorFollowsTheToolAndTheHandles)
{
    OpenNewPage();
    struct ToolCase {
        int nTool;
        Qt::CursorShape shape;
    };
    const ToolCase tools[] = {
        {CQuorixCustomView::kToolSelect, Qt::ArrowCursor},   {CQuorixCustomView::kToolText, Qt::IBeamCursor},
        {CQuorixCustomView::kToolLine, Qt::CrossCursor},     {CQuorixCustomView::kToolRect, Qt::CrossCursor},
        {CQuorixCustomView::kToolPolygon, Qt::CrossCursor},  {CQuorixCustomView::kToolFreehand, Qt::BitmapCursor},
        {CQuorixCustomView::kToolComponent, Qt::BitmapCursor}, {CQuorixCustomView::kToolWebLink, Qt::BitmapCursor},
    };
    for (const ToolCase& c : tools) {
        view->SetDrawTool(c.nTool);
        Hover(500, 350);
        EXPECT_EQ(view->m_hWnd->cursor().shape(), c.shape) << c.nTool;
    }

    // The data component tool shows the picture chosen in the tool window,
    // one cursor per row of six.
    const auto pictureOf = [](const QCursor& cursor) { return cursor.pixmap().toImage(); };
    view->SetDrawTool(CQuorixCustomView::kToolComponent);
    view->SendMessage(CQuorixCustomView::kMsgToolAttribute, 32838, 7);
    view->SetDrawTool(CQuorixCustomView::kToolComponent);
    Hover(500, 350);
    EXPECT_EQ(pictureOf(view->m_hWnd->cursor()), pictureOf(ComponentPictureCursor(6)));
    EXPECT_NE(pictureOf(view->m_hWnd->cursor()), pictureOf(ComponentPictureCursor(0)));

    // A move over a component window: the window shows its own cursor and
    // forwards the move to the page flagged as forwarded, which leaves the
    // page's cursor as it was; the page's own next move sets the tool's.
    // (The tool window's choice of picture posts its tool command: taken
    // first.)
    QCoreApplication::sendPostedEvents();
    linkDialog.answer.nDataSrc = 0;
    PlaceComponent(400, 250);
    CMetaWnd* pPicture = PictureOf(0);
    ASSERT_NE(pPicture, nullptr);
    ASSERT_NE(pPicture->m_hWnd, nullptr);
    view->SetDrawTool(CQuorixCustomView::kToolText);
    Hover(500, 350);
    ASSERT_EQ(view->m_hWnd->cursor().shape(), Qt::IBeamCursor);
    view->SetDrawTool(CQuorixCustomView::kToolSelect);
    const QPoint inside = pPicture->m_hWnd->rect().center();
    QMouseEvent overPicture(QEvent::MouseMove, QPointF(inside), pPicture->m_hWnd->mapToGlobal(QPointF(inside)),
                            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pPicture->m_hWnd, &overPicture);
    EXPECT_EQ(pPicture->m_hWnd->cursor().shape(), Qt::SizeAllCursor);
    // The forwarded move is a posted message: delivered here.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view->m_hWnd->cursor().shape(), Qt::IBeamCursor);
    Hover(500, 350);
    EXPECT_EQ(view->m_hWnd->cursor().shape(), Qt::ArrowCursor);

    // The handles of a selected rectangle, clockwise from the top left.
    view->SetDrawTool(CQuorixCustomView::kToolRect);
    Drag(CPoint(100, 100), CPoint(300, 200));
    Click(100, 150);
    const CRect bounds = view->GetCustomDoc().GetSelectionBounds();
    ASSERT_FALSE(bounds.IsRectEmpty());
    const int cx = (bounds.left + bounds.right) / 2;
    const int cy = (bounds.top + bounds.bottom) / 2;
    // Handles 1 to 8 clockwise from the top left: the corners diagonal,
    // the sides straight.
    const Qt::CursorShape kSizing[9] = {Qt::ArrowCursor,     Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                        Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeFDiagCursor,
                                        Qt::SizeVerCursor,   Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const CPoint around[] = {{bounds.left, bounds.top},     {cx, bounds.top},     {bounds.right, bounds.top},
                             {bounds.right, cy},            {bounds.right, bounds.bottom}, {cx, bounds.bottom},
                             {bounds.left, bounds.bottom},  {bounds.left, cy}};
    std::set<int> seen;
    CDC dc(nullptr);
    for (const CPoint& near : around) {
        // The handle's square lies on or beside the point.
        int nHandle = 0;
        CPoint at;
        for (int dy = -4; dy <= 4 && nHandle == 0; ++dy)
            for (int dx = -4; dx <= 4 && nHandle == 0; ++dx) {
                at = near + CPoint(dx, dy);
                nHandle = view->GetCustomDoc().HitTestSelectionHandle(&dc, at.x, at.y);
            }
        ASSERT_NE(nHandle, 0) << near.x << "," << near.y;
        seen.insert(nHandle);
        Hover(at.x, at.y);
        EXPECT_EQ(view->m_hWnd->cursor().shape(), kSizing[nHandle]) << "handle " << nHandle;
    }
    EXPECT_EQ(seen.size(), 8u);
    Hover(cx, cy + 30);
    EXPECT_EQ(view->m_hWnd->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(quorix_test::SaveScreenshot(view->m_hWnd, "custom-view-selected-rectangle.png"));
}

// The view's menu at a right click reaches the object property sheet, the
// removal of the background image and the page sheet; in run mode the
// page's editing items are disabled.
TEST_F(CustomViewTest, TheViewMenuReachesThePropertySheetsAndThePictureRemoval)
{
    OpenNewPage();
    CString caption;
    responder.ExpectWindow([&caption](CWnd& window) {
        window.GetWindowText(caption);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "custom-view-object-sheet-from-menu.png"));
        CUserInput::Press(window, IDCANCEL);
    });
    ChooseFromViewMenu(36301);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, CString("Draw Object Property"));

    responder.ExpectWindow([&caption](CWnd& window) {
        window.GetWindowText(caption);
        CUserInput::Press(window, IDCANCEL);
    });
    ChooseFromViewMenu(35987);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, CString("Basemap Properties"));

    const std::filesystem::path picture = std::filesystem::path(project->ViewFolder().GetString()) / "shore.bmp";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string()), "BMP"));
    ASSERT_TRUE(view->ImportBackgroundImage(picture.c_str()));
    ASSERT_FALSE(view->GetCustomDoc().GetBasemapImagePath().IsEmpty());
    ChooseFromViewMenu(36050);
    EXPECT_TRUE(view->GetCustomDoc().GetBasemapImagePath().IsEmpty());
}
