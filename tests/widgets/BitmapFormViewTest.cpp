// The bitmap form view: its picture tiled, centred or stretched behind the
// form, the controls that become transparent over it, and a view whose
// picture cannot be found.

#include "tests/support/ShellTest.h"

#include "platform/ui/ResourceStore.h"
#include "tests/support/Screenshot.h"
#include "widgets/MySECBitmapFormView.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>

namespace {

constexpr UINT IDD_EMPTY_FORM = 64901;
constexpr UINT IDD_CONTROLS_FORM = 64902;
constexpr int IDC_READONLY = 64911;
constexpr int IDC_EDITABLE = 64912;
constexpr int IDC_SLIDER = 64913;

constexpr const char* kTemplates = R"([
  { "id": 64901, "style": ["child"], "size": [10, 10],
    "controls": [ { "kind": "static", "text": "", "row": 0, "col": 0 } ] },
  { "id": 64902, "style": ["child"], "size": [10, 10],
    "controls": [
      { "kind": "static", "text": "Depth", "row": 0, "col": 0 },
      { "kind": "group", "text": "Sonde", "row": 1, "col": 0 },
      { "id": 64914, "kind": "check", "text": "Logging", "row": 2, "col": 0 },
      { "id": 64915, "kind": "radio", "text": "Fast", "row": 3, "col": 0 },
      { "id": 64911, "kind": "edit", "style": ["readonly"], "row": 4, "col": 0 },
      { "id": 64912, "kind": "edit", "row": 5, "col": 0 },
      { "id": 64913, "kind": "slider", "row": 6, "col": 0 } ] }
])";

// Every pixel tells where in the picture it came from.
QRgb GradientPixel(int x, int y)
{
    return qRgb(x % 256, y % 256, 77);
}

QImage GradientImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, GradientPixel(x, y));
    return image;
}

// Four solid quarters, for stretching, where neighbouring pixels blend.
QImage QuarteredImage()
{
    QImage image(144, 144, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 72, 72, Qt::red);
    painter.fillRect(72, 0, 72, 72, Qt::green);
    painter.fillRect(0, 72, 72, 72, Qt::blue);
    painter.fillRect(72, 72, 72, 72, Qt::yellow);
    return image;
}

// The test's own resources: the form templates and the pictures.
void LoadTestResources()
{
    static QTemporaryDir folder;
    static bool loaded = false;
    if (loaded)
        return;
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkpath("dialogs");
    QDir(folder.path()).mkpath("bitmaps");
    QFile templates(folder.filePath("dialogs/BitmapFormViewTest.json"));
    ASSERT_TRUE(templates.open(QIODevice::WriteOnly));
    templates.write(kTemplates);
    templates.close();
    ASSERT_TRUE(GradientImage(144, 144).save(folder.filePath("bitmaps/TESTGRADIENT144.png")));
    ASSERT_TRUE(GradientImage(400, 300).save(folder.filePath("bitmaps/TESTGRADIENT400X300.bmp")));
    ASSERT_TRUE(QuarteredImage().save(folder.filePath("bitmaps/TESTQUARTERS.png")));
    QFile empty(folder.filePath("bitmaps/TESTEMPTY.png"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    CString errors;
    ASSERT_TRUE(AfxLoadResourceFolder(folder.path().toUtf8().constData(), &errors)) << errors.GetString();
    loaded = true;
}

class CTestBitmapView : public MySECBitmapFormView {
public:
    explicit CTestBitmapView(UINT nIDTemplate) : MySECBitmapFormView(nIDTemplate) {}
    QWidget* Surface() const { return m_pSurface; }
};

class BitmapFormViewTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadTestResources();
        ASSERT_TRUE(parent.Create(nullptr, "Form", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    }

    void TearDown() override
    {
        parent.DestroyWindow(); // the views delete themselves with it
        ShellTest::TearDown();
    }

    // A 300 x 200 view over template nIDTemplate.
    CTestBitmapView* MakeView(UINT nIDTemplate)
    {
        auto* view = new CTestBitmapView(nIDTemplate);
        EXPECT_TRUE(view->CreateView(&parent, AFX_IDW_PANE_FIRST, nullptr));
        view->m_hWnd->setGeometry(0, 0, 300, 200);
        parent.m_hWnd->show();
        return view;
    }

    static QImage Shot(CTestBitmapView& view)
    {
        QImage shot = view.Surface()->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(300, 200));
        return shot;
    }

    static void SaveShot(const QImage& shot, const char* name)
    {
        EXPECT_TRUE(shot.save(quorix_test::ScreenshotPath(name))) << name;
    }

    CWnd parent;
};

TEST_F(BitmapFormViewTest, TilesFromTheTopLeftAndClipsTheLastRowAndColumn)
{
    for (int mode : {static_cast<int>(MySECBitmapFormView::MODE_TILE), 7}) { // any other mode tiles too
        CTestBitmapView* view = MakeView(IDD_EMPTY_FORM);
        EXPECT_EQ(view->SetBitmap("TESTGRADIENT144", mode), 1);
        const QImage shot = Shot(*view);
        // Tiles start at x = 0, 144, 288 and y = 0, 144.
        for (QPoint at : {QPoint(0, 0), QPoint(143, 143), QPoint(144, 0), QPoint(150, 20), QPoint(288, 144),
                          QPoint(299, 199), QPoint(10, 190)})
            EXPECT_EQ(shot.pixel(at), GradientPixel(at.x() % 144, at.y() % 144))
                << "mode " << mode << " at " << at.x() << "," << at.y();
        if (mode == MySECBitmapFormView::MODE_TILE)
            SaveShot(shot, "bitmap-form-view-tiled.png");
        view->DestroyWindow();
    }
}

TEST_F(BitmapFormViewTest, CentresASmallPictureAndClipsALargeOneOnAllSides)
{
    CTestBitmapView* view = MakeView(IDD_EMPTY_FORM);
    const QRgb window = view->Surface()->palette().window().color().rgb();
    view->SetBitmap("TESTGRADIENT144", MySECBitmapFormView::MODE_CENTER);
    QImage shot = Shot(*view);
    // At ((300 - 144) / 2, (200 - 144) / 2) = (78, 28), the form's colour around it.
    EXPECT_EQ(shot.pixel(78, 28), GradientPixel(0, 0));
    EXPECT_EQ(shot.pixel(221, 171), GradientPixel(143, 143));
    EXPECT_EQ(shot.pixel(77, 100), window);
    EXPECT_EQ(shot.pixel(222, 100), window);
    EXPECT_EQ(shot.pixel(150, 27), window);
    EXPECT_EQ(shot.pixel(150, 172), window);
    SaveShot(shot, "bitmap-form-view-centred.png");

    // 400 x 300 on 300 x 200: drawn at (-50, -50).
    view->SetBitmap("TESTGRADIENT400X300", MySECBitmapFormView::MODE_CENTER);
    shot = Shot(*view);
    EXPECT_EQ(shot.pixel(0, 0), GradientPixel(50, 50));
    EXPECT_EQ(shot.pixel(299, 199), GradientPixel(349, 249));
}

TEST_F(BitmapFormViewTest, StretchesThePictureOverTheWholeView)
{
    CTestBitmapView* view = MakeView(IDD_EMPTY_FORM);
    view->SetBitmap("TESTQUARTERS", MySECBitmapFormView::MODE_STRETCH);
    const QImage shot = Shot(*view);
    struct Probe {
        QPoint at;
        QRgb colour;
    };
    const Probe probes[] = {
        {{2, 2}, qRgb(255, 0, 0)},       {{147, 97}, qRgb(255, 0, 0)},   {{153, 2}, qRgb(0, 255, 0)},
        {{297, 97}, qRgb(0, 255, 0)},    {{2, 103}, qRgb(0, 0, 255)},    {{297, 197}, qRgb(255, 255, 0)},
        {{153, 103}, qRgb(255, 255, 0)},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(shot.pixel(p.at), p.colour) << p.at.x() << "," << p.at.y();
    SaveShot(shot, "bitmap-form-view-stretched.png");
}

TEST_F(BitmapFormViewTest, StaticsBecomeTransparentOverAPictureButEditableFieldsAndSlidersDoNot)
{
    CTestBitmapView* plain = MakeView(IDD_CONTROLS_FORM);
    CTestBitmapView* pictured = MakeView(IDD_CONTROLS_FORM);
    pictured->SetBitmap("BLUETEXTURE144X144", MySECBitmapFormView::MODE_TILE);
    ASSERT_TRUE(pictured->HasBackground()); // the program's own texture

    const auto transparent = [](const QWidget* widget) {
        return widget->palette().color(QPalette::Window).alpha() == 0 &&
               widget->palette().color(QPalette::Base).alpha() == 0 && !widget->autoFillBackground();
    };
    const auto staticsOf = [](CTestBitmapView* view) {
        QWidget* surface = view->Surface();
        return std::vector<QWidget*>{surface->findChild<QLabel*>(), surface->findChild<QGroupBox*>(),
                                     surface->findChild<QCheckBox*>(), surface->findChild<QRadioButton*>(),
                                     view->GetDlgItem(IDC_READONLY)->m_hWnd};
    };
    for (QWidget* widget : staticsOf(pictured)) {
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(transparent(widget)) << widget->metaObject()->className();
    }
    for (int nID : {IDC_EDITABLE, IDC_SLIDER}) {
        EXPECT_FALSE(transparent(pictured->GetDlgItem(nID)->m_hWnd)) << nID;
        EXPECT_EQ(pictured->GetDlgItem(nID)->m_hWnd->palette(), plain->GetDlgItem(nID)->m_hWnd->palette()) << nID;
    }
    // Without a picture nothing changes.
    for (QWidget* widget : staticsOf(plain))
        EXPECT_FALSE(widget->palette().color(QPalette::Base).alpha() == 0) << widget->metaObject()->className();

    pictured->Surface()->resize(300, 200);
    SaveShot(pictured->Surface()->grab().toImage(), "bitmap-form-view-controls.png");
}

TEST_F(BitmapFormViewTest, APictureThatCannotBeReadLeavesAPlainFormView)
{
    for (const char* name : {"NOSUCHBITMAP", "TESTEMPTY", "../bitmaps/TESTGRADIENT144", ""}) {
        CTestBitmapView* view = MakeView(IDD_EMPTY_FORM);
        view->SetBitmap("TESTGRADIENT144", MySECBitmapFormView::MODE_TILE);
        EXPECT_EQ(view->SetBitmap(name, MySECBitmapFormView::MODE_TILE), 1) << name;
        EXPECT_FALSE(view->HasBackground()) << name;
        const QRgb window = view->Surface()->palette().window().color().rgb();
        const QImage shot = Shot(*view); // an empty picture is never tiled
        EXPECT_EQ(shot.pixel(299, 199), window) << name;
        view->DestroyWindow();
    }
}

} // namespace
