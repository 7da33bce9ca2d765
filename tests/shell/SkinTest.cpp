// The skins: the Marlo skin's fills and lines checked pixel by pixel, the
// built-in XP-like skins' single-colour highlights, choosing a skin by
// name, and a window drawn in each skin.

#include "tests/support/ShellTest.h"

#include "platform/ui/COXSkinStyle.h"
#include "platform/ui/COXSkinnedApp.h"
#include "shell/COXSkinMarlo.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

namespace {

const QColor kCanvas(1, 2, 3);

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kCanvas);
    return image;
}

QColor ToQ(COLORREF color)
{
    return AfxColorToQt(color);
}

// Within one step of a colour in every channel.
bool Near(const QColor& a, const QColor& b, int tolerance = 1)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Name(const QColor& color)
{
    return color.name().toStdString();
}

using SkinTest = ShellTest;

TEST_F(SkinTest, MarloButtonFillsRunFromTheirStartToTheirEndColour)
{
    COXSkinMarlo skin;
    const struct {
        const char* state;
        UINT nState;
        COLORREF top;
        COLORREF bottom;
    } cases[] = {
        {"hot", OXItemHot, 0xCCF4FF, 0x91D0FF},
        {"checked", OXItemChecked, 0x8CD5FF, 0x55ADFF},
        {"pressed and hot", OXItemPressed | OXItemHot, 0x4E91FE, 0x8ED3FF},
        {"checked and hot", OXItemChecked | OXItemHot, 0x4E91FE, 0x8ED3FF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        COLORREF start = 0;
        COLORREF end = 0;
        ASSERT_TRUE(skin.GetButtonFill(c.nState, start, end));
        EXPECT_EQ(start, c.top);
        EXPECT_EQ(end, c.bottom);
        QImage image = Canvas(6, 24);
        {
            QPainter painter(&image);
            skin.FillGradient(painter, CRect(0, 0, 6, 24), start, end, TRUE);
        }
        EXPECT_TRUE(Near(image.pixelColor(3, 0), ToQ(c.top))) << Name(image.pixelColor(3, 0));
        EXPECT_TRUE(Near(image.pixelColor(3, 23), ToQ(c.bottom))) << Name(image.pixelColor(3, 23));
        // Every row lies between its neighbours: one smooth run.
        for (int y = 1; y < 23; ++y) {
            const int g = image.pixelColor(3, y).green();
            EXPECT_LE(std::min(image.pixelColor(3, y - 1).green(), image.pixelColor(3, y + 1).green()), g) << y;
            EXPECT_GE(std::max(image.pixelColor(3, y - 1).green(), image.pixelColor(3, y + 1).green()), g) << y;
        }
    }
    COLORREF start = 0;
    COLORREF end = 0;
    for (UINT nState : {0u, UINT(OXItemPressed), UINT(OXItemDisabled), UINT(OXItemDropped | OXItemHot)})
        EXPECT_FALSE(skin.GetButtonFill(nState, start, end)) << nState;
}

// A tool button on a tool bar under the mouse, drawn by the skin's style.
QImage DrawHotToolButton(COXSkinXP& skin)
{
    std::unique_ptr<QStyle> style(skin.CreateStyle());
    QToolBar bar;
    auto* button = new QToolButton(&bar);
    bar.addWidget(button);
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.rect = QRect(0, 0, 24, 24);
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_AutoRaise;
    option.subControls = QStyle::SC_ToolButton;
    QImage image = Canvas(24, 24);
    QPainter painter(&image);
    style->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, button);
    return image;
}

TEST_F(SkinTest, MarloHotToolButtonIsAFramedOrangeGradient)
{
    COXSkinMarlo skin;
    const QImage image = DrawHotToolButton(skin);
    // The fill lies one pixel inside the button, framed in the border.
    EXPECT_EQ(image.pixelColor(0, 0), kCanvas);
    EXPECT_EQ(image.pixelColor(12, 1), ToQ(skin.GetHotItemBorderColor()));
    EXPECT_EQ(image.pixelColor(1, 12), ToQ(skin.GetHotItemBorderColor()));
    const QColor top = image.pixelColor(3, 2);
    const QColor bottom = image.pixelColor(3, 21);
    EXPECT_TRUE(Near(top, ToQ(0xCCF4FF), 6)) << Name(top);
    EXPECT_TRUE(Near(bottom, ToQ(0x91D0FF), 6)) << Name(bottom);
}

TEST_F(SkinTest, BuiltInSkinsHighlightInOneColour)
{
    COXSkinXP xp;
    COXSkin2003 office2003;
    COXSkinClassic classic;
    for (COXSkinXP* skin : {static_cast<COXSkinXP*>(&xp), static_cast<COXSkinXP*>(&office2003),
                            static_cast<COXSkinXP*>(&classic)}) {
        SCOPED_TRACE(skin->GetName().GetString());
        const QImage image = DrawHotToolButton(*skin);
        EXPECT_EQ(image.pixelColor(3, 3), ToQ(skin->GetHotItemColor()));
        EXPECT_EQ(image.pixelColor(3, 20), ToQ(skin->GetHotItemColor()));
    }
}

TEST_F(SkinTest, MarloCaptionButtonsLightUpUnderTheMouse)
{
    COXSkinMarlo skin;
    std::unique_ptr<QStyle> style(skin.CreateStyle());
    QDockWidget dock("Navigation Panel");
    QWidget* closeButton = dock.findChild<QWidget*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(closeButton, nullptr);
    const struct {
        const char* name;
        QStyle::State state;
        COLORREF fill;
    } cases[] = {
        {"under the mouse", QStyle::State_Enabled | QStyle::State_MouseOver, skin.GetHotItemColor()},
        {"held down", QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken,
         skin.GetHotSelectedItemColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOption option;
        option.initFrom(closeButton);
        option.rect = QRect(0, 0, 14, 14);
        option.state = c.state;
        QImage image = Canvas(14, 14);
        {
            QPainter painter(&image);
            style->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, closeButton);
        }
        EXPECT_EQ(image.pixelColor(0, 7), ToQ(skin.GetHotItemBorderColor()));
        EXPECT_EQ(image.pixelColor(7, 7), ToQ(c.fill));
    }
}

TEST_F(SkinTest, FillGradientLinesFollowsItsIntegerFormula)
{
    const struct {
        const char* name;
        COLORREF start;
        COLORREF end;
        BOOL bVertical;
        int width;
        int height;
    } cases[] = {
        {"down, darker", RGB(250, 200, 100), RGB(10, 20, 30), TRUE, 5, 7},
        {"down, lighter", RGB(0, 0, 0), RGB(255, 128, 3), TRUE, 3, 13},
        {"right", RGB(200, 10, 90), RGB(20, 240, 90), FALSE, 9, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = Canvas(c.width + 2, c.height + 2);
        {
            QPainter painter(&image);
            COXSkinMarlo::FillGradientLines(painter, CRect(1, 1, 1 + c.width, 1 + c.height), c.start, c.end,
                                            c.bVertical);
        }
        const int n = c.bVertical ? c.height : c.width;
        for (int i = 0; i < n; ++i) {
            // start + (end - start) * i / n, with C's integer division.
            const auto channel = [&](int s, int e) { return s + (e - s) * i / n; };
            const QColor expected(channel(GetRValue(c.start), GetRValue(c.end)),
                                  channel(GetGValue(c.start), GetGValue(c.end)),
                                  channel(GetBValue(c.start), GetBValue(c.end)));
            const int x = c.bVertical ? 1 + c.width / 2 : 1 + i;
            const int y = c.bVertical ? 1 + i : 1 + c.height / 2;
            EXPECT_EQ(image.pixelColor(x, y), expected) << "line " << i;
            // The line covers the rectangle's width (or height) and no more.
            const int edgeX = c.bVertical ? 1 : x;
            const int edgeY = c.bVertical ? y : 1;
            EXPECT_EQ(image.pixelColor(edgeX, edgeY), expected) << "line " << i;
        }
        EXPECT_EQ(image.pixelColor(0, 0), kCanvas);
        EXPECT_EQ(image.pixelColor(c.width + 1, c.height + 1), kCanvas);
    }
}

TEST_F(SkinTest, FillGradient4GivesEachCornerItsColourAndMixesAlongTheDiagonal)
{
    const COLORREF topLeft = RGB(240, 240, 240);
    const COLORREF topRight = RGB(200, 0, 0);
    const COLORREF bottomLeft = RGB(0, 0, 200);
    const COLORREF bottomRight = RGB(0, 100, 0);
    QImage image = Canvas(33, 17);
    {
        QPainter painter(&image);
        COXSkinMarlo::FillGradient4(painter, CRect(1, 1, 32, 16), topLeft, topRight, bottomLeft, bottomRight);
    }
    EXPECT_EQ(image.pixelColor(1, 1), ToQ(topLeft));
    EXPECT_EQ(image.pixelColor(31, 1), ToQ(topRight));
    EXPECT_EQ(image.pixelColor(1, 15), ToQ(bottomLeft));
    EXPECT_EQ(image.pixelColor(31, 15), ToQ(bottomRight));
    // The middle of the diagonal is the mean of its two corners alone.
    EXPECT_TRUE(Near(image.pixelColor(16, 8), QColor(100, 0, 100))) << Name(image.pixelColor(16, 8));
    EXPECT_EQ(image.pixelColor(0, 0), kCanvas);
    EXPECT_EQ(image.pixelColor(32, 16), kCanvas);
}

TEST_F(SkinTest, MarloSplitterLineStopsAtItsLongestLength)
{
    COXSkinMarlo skin;
    const int kLength = COXSkinMarlo::kMaxSplitterLength + 500;
    QImage image = Canvas(5, kLength);
    {
        QPainter painter(&image);
        skin.GetDockbarSkin()->DrawSplitter(painter, CRect(0, 0, 5, kLength), TRUE);
    }
    const QColor line = ToQ(skin.GetSplitterColor());
    const QColor face = ToQ(skin.GetBarBackgroundColor());
    EXPECT_EQ(image.pixelColor(2, 0), line);
    EXPECT_EQ(image.pixelColor(2, COXSkinMarlo::kMaxSplitterLength - 1), line);
    EXPECT_EQ(image.pixelColor(2, COXSkinMarlo::kMaxSplitterLength), face);
    EXPECT_EQ(image.pixelColor(0, 100), face);
}

TEST_F(SkinTest, MarloStatusBarAndGripLines)
{
    COXSkinMarlo skin;
    const QColor face = ToQ(AfxGetSysColor(COLOR_BTNFACE));
    QImage bar = Canvas(40, 20);
    {
        QPainter painter(&bar);
        skin.GetStatusbarSkin()->DrawBackground(painter, CRect(0, 0, 40, 20));
    }
    // The three bands are all plain button face.
    for (int y : {0, 2, 3, 10, 14, 15, 19})
        EXPECT_EQ(bar.pixelColor(20, y), face) << y;

    QImage grip = Canvas(6, 12);
    {
        QPainter painter(&grip);
        skin.DrawGripLines(painter, CRect(1, 0, 3, 9), TRUE);
    }
    const QColor gripper = ToQ(skin.GetGripperColor());
    const QColor window = ToQ(AfxGetSysColor(COLOR_WINDOW));
    // Rows y and y + 1 in the gripper colour, row y + 2 one pixel to the
    // right in the window colour, every 4 rows.
    for (int y : {0, 4, 8}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(grip.pixelColor(1, y), gripper);
        EXPECT_EQ(grip.pixelColor(2, y + 1), gripper);
        EXPECT_EQ(grip.pixelColor(3, y + 1), kCanvas);
        EXPECT_EQ(grip.pixelColor(1, y + 2), kCanvas);
        EXPECT_EQ(grip.pixelColor(3, y + 2), window);
        EXPECT_EQ(grip.pixelColor(1, y + 3), kCanvas);
    }
}

TEST_F(SkinTest, SkinIsChosenByNameAndAnUnknownNameKeepsTheCurrentOne)
{
    COXSkinnedApp app("SkinTest");
    ASSERT_TRUE(app.AddSkin(std::make_unique<COXSkinMarlo>()));
    EXPECT_FALSE(app.AddSkin(std::make_unique<COXSkinMarlo>()));
    EXPECT_EQ(app.GetCurrentSkin(), nullptr);
    for (const char* name : {"Classic", "Office 2003", "Office XP", "Marlo Skin"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(app.SetCurrentSkin(name));
        ASSERT_NE(app.GetCurrentSkin(), nullptr);
        EXPECT_STREQ(app.GetCurrentSkin()->GetName(), name);
        auto* style = dynamic_cast<COXSkinStyle*>(QApplication::style());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->GetSkin(), app.GetCurrentSkin());
    }
    EXPECT_FALSE(app.SetCurrentSkin("Luna"));
    EXPECT_STREQ(app.GetCurrentSkin()->GetName(), "Marlo Skin");
    EXPECT_EQ(app.GetCurrentSkin()->GetType(), OXSkinOfficeXP);
}

// The Marlo skin made current, as the program makes it.
struct CurrentMarlo {
    CurrentMarlo() : app("SkinTest")
    {
        EXPECT_TRUE(app.AddSkin(std::make_unique<COXSkinMarlo>()));
        EXPECT_TRUE(app.SetCurrentSkin(COXSkinMarlo::kName));
        skin = dynamic_cast<COXSkinMarlo*>(app.GetCurrentSkin());
    }
    COXSkinnedApp app;
    COXSkinMarlo* skin = nullptr;
};

// Row y of a bar h pixels high in the pair-B gradient, dark at the top to
// light at the bottom.
QColor BarBandAt(COXSkinMarlo& skin, int y, int h)
{
    COLORREF crLight = 0;
    COLORREF crDark = 0;
    skin.GetGradientPair(COXSkinMarlo::kPairB, crLight, crDark);
    const auto channel = [&](int dark, int light) { return dark + (light - dark) * y / std::max(1, h - 1); };
    return QColor(channel(GetRValue(crDark), GetRValue(crLight)), channel(GetGValue(crDark), GetGValue(crLight)),
                  channel(GetBValue(crDark), GetBValue(crLight)));
}

// A combo box and a line edit on a tool bar of a shown main window.
struct BarControls {
    BarControls()
    {
        window.resize(420, 120);
        bar = window.addToolBar("Report Toolbar");
        combo = new QComboBox;
        combo->addItems({"Last 24 hours", "Last week"});
        combo->setMinimumWidth(120);
        bar->addWidget(combo);
        edit = new QLineEdit;
        edit->setMinimumWidth(80);
        bar->addWidget(edit);
        window.show();
        QCoreApplication::processEvents();
    }
    // The window's picture at a point of a control on the bar.
    QColor At(const QImage& shot, QWidget* control, int x, int y) const
    {
        const QPoint at = control->mapTo(&window, QPoint(x, y)) * shot.devicePixelRatio();
        return shot.pixelColor(at);
    }
    int BarRow(QWidget* control, int y) const { return control->mapTo(bar, QPoint(0, y)).y(); }

    QMainWindow window;
    QToolBar* bar = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* edit = nullptr;
};

TEST_F(SkinTest, MarloToolBarComboBoxAndEditStandOnTheBarsGradient)
{
    CurrentMarlo marlo;
    ASSERT_NE(marlo.skin, nullptr);
    BarControls controls;
    const QImage shot = controls.window.grab().toImage();
    EXPECT_TRUE(quorix_test::SaveScreenshot(controls.bar, "skin-marlo-toolbar-controls.png"));
    const int h = controls.bar->height();
    const QColor window = ToQ(AfxGetSysColor(COLOR_WINDOW));
    for (QWidget* control : {static_cast<QWidget*>(controls.combo), static_cast<QWidget*>(controls.edit)}) {
        SCOPED_TRACE(control->metaObject()->className());
        // The control's edge shows the bar's gradient at its own rows, the
        // inside of its field the window colour.
        for (int y : {0, control->height() / 2, control->height() - 1}) {
            const QColor edge = controls.At(shot, control, 0, y);
            EXPECT_TRUE(Near(edge, BarBandAt(*marlo.skin, controls.BarRow(control, y), h), 2))
                << "row " << y << ": " << Name(edge);
        }
        const QColor inside = controls.At(shot, control, control->width() / 2 + 20, 3);
        EXPECT_EQ(inside, window) << Name(inside);
    }
}

TEST_F(SkinTest, MarloToolBarComboBoxLightsUpUnderTheMouseAndWhileDropped)
{
    CurrentMarlo marlo;
    ASSERT_NE(marlo.skin, nullptr);
    COXSkinMarlo& skin = *marlo.skin;
    BarControls controls;
    QStyle* style = QApplication::style();
    const struct {
        const char* name;
        const char* file;
        QStyle::State state;
        QColor buttonTop;  // the button part's first row inside its frame
        QColor frame;      // the edit part's left edge
        QColor arrow;
    } cases[] = {
        {"resting", "resting", QStyle::State_Enabled, ToQ(AfxGetSysColor(COLOR_WINDOW)), ToQ(AfxGetSysColor(COLOR_WINDOW)),
         ToQ(AfxGetSysColor(COLOR_BTNTEXT))},
        {"under the mouse", "hot", QStyle::State_Enabled | QStyle::State_MouseOver, ToQ(0xCCF4FF),
         ToQ(skin.GetHotItemBorderColor()), ToQ(AfxGetSysColor(COLOR_BTNTEXT))},
        {"dropped", "dropped", QStyle::State_Enabled | QStyle::State_On, ToQ(0x4E91FE), ToQ(skin.GetHotItemBorderColor()),
         ToQ(AfxGetSysColor(COLOR_HIGHLIGHTTEXT))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOptionComboBox option;
        option.initFrom(controls.combo);
        option.rect = controls.combo->rect();
        option.state = c.state;
        option.subControls = QStyle::SC_All;
        const QRect edit = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                 controls.combo);
        const QRect button = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow,
                                                   controls.combo);
        QImage image = Canvas(option.rect.width(), option.rect.height());
        {
            QPainter painter(&image);
            style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, controls.combo);
        }
        const QColor top = image.pixelColor(button.left() + 2, button.top() + 1);
        EXPECT_TRUE(Near(top, c.buttonTop, 6)) << Name(top);
        EXPECT_EQ(image.pixelColor(edit.left(), edit.center().y()), c.frame);
        EXPECT_EQ(image.pixelColor(button.left() + button.width() / 2, button.top() + button.height() / 2 - 1),
                  c.arrow);
        EXPECT_TRUE(image.save(quorix_test::ScreenshotPath(QString("skin-marlo-toolbar-combo-%1.png").arg(c.file))));
    }
}

TEST_F(SkinTest, MarloShortcutBarBackgroundRunsUnderItsPage)
{
    CurrentMarlo marlo;
    ASSERT_NE(marlo.skin, nullptr);
    QToolBox box;
    auto* list = new QListWidget;
    box.addItem(list, "Sites");
    box.resize(180, 320);
    box.show();
    QCoreApplication::processEvents();
    const QImage shot = box.grab().toImage();
    EXPECT_TRUE(quorix_test::SaveScreenshot(&box, "skin-marlo-shortcut-bar.png"));
    // The whole bar's gradient, as the skin draws it over the bar.
    COLORREF crLight = 0;
    COLORREF crDark = 0;
    marlo.skin->GetGradientPair(COXSkinMarlo::kPairE, crLight, crDark);
    QImage reference = Canvas(box.width(), box.height());
    {
        QPainter painter(&reference);
        COXSkinMarlo::FillGradient4(painter, CRect(0, 0, box.width(), box.height()), crLight, crDark, crDark, crDark);
    }
    EXPECT_EQ(shot.pixelColor(box.width() - 1, box.height() - 1), ToQ(crDark));
    for (const QPoint& inList : {QPoint(4, 4), QPoint(list->width() / 2, list->height() / 2)}) {
        const QPoint at = list->mapTo(&box, inList);
        EXPECT_TRUE(Near(shot.pixelColor(at), reference.pixelColor(at), 1))
            << at.x() << "," << at.y() << ": " << Name(shot.pixelColor(at));
    }
}

TEST_F(SkinTest, MarloTreeCheckBoxesAreFramedInTheViewBorder)
{
    CurrentMarlo marlo;
    ASSERT_NE(marlo.skin, nullptr);
    COXSkinMarlo& skin = *marlo.skin;
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    for (const auto& [text, check] : {std::pair{"Temperature", Qt::Checked}, std::pair{"Turbidity", Qt::Unchecked}}) {
        auto* item = new QTreeWidgetItem(&tree, QStringList{text});
        item->setCheckState(0, check);
    }
    tree.resize(200, 80);
    tree.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(quorix_test::SaveScreenshot(&tree, "skin-marlo-tree-check-boxes.png"));

    QStyle* style = QApplication::style();
    const QColor window = ToQ(AfxGetSysColor(COLOR_WINDOW));
    const QColor text = ToQ(skin.GetTextColor());
    const struct {
        const char* name;
        QStyle::State state;
        QColor frame;
        QColor centre;
    } cases[] = {
        {"clear", QStyle::State_Enabled | QStyle::State_Off, ToQ(skin.GetViewBorderColor()), window},
        {"ticked", QStyle::State_Enabled | QStyle::State_On, ToQ(skin.GetViewBorderColor()), QColor()},
        {"partly", QStyle::State_Enabled | QStyle::State_NoChange, ToQ(skin.GetViewBorderColor()), text},
        {"under the mouse", QStyle::State_Enabled | QStyle::State_Off | QStyle::State_MouseOver,
         ToQ(skin.GetHotItemBorderColor()), ToQ(skin.GetHotItemColor())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStyleOptionViewItem option;
        option.initFrom(tree.viewport());
        option.rect = QRect(0, 0, 13, 13);
        option.state = c.state;
        QImage image = Canvas(13, 13);
        {
            QPainter painter(&image);
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &option, &painter, &tree);
        }
        EXPECT_EQ(image.pixelColor(0, 6), c.frame);
        EXPECT_EQ(image.pixelColor(12, 0), c.frame);
        if (c.centre.isValid()) {
            EXPECT_EQ(image.pixelColor(6, 6), c.centre);
            continue;
        }
        // A tick: some pixels of the text colour inside the box.
        int nTick = 0;
        for (int y = 1; y < 12; ++y)
            for (int x = 1; x < 12; ++x)
                nTick += image.pixelColor(x, y) == text ? 1 : 0;
        EXPECT_GT(nTick, 6);
    }
}

// A main window with a menu bar, a tool bar, a docked panel, tabs and a
// status bar, for a person to look at in each skin.
TEST_F(SkinTest, Screenshots)
{
    COXSkinnedApp app("SkinTest");
    ASSERT_TRUE(app.AddSkin(std::make_unique<COXSkinMarlo>()));
    const struct {
        const char* name;
        const char* file;
    } skins[] = {{"Classic", "skin-classic.png"},
                 {"Office 2003", "skin-office-2003.png"},
                 {"Office XP", "skin-office-xp.png"},
                 {"Marlo Skin", "skin-marlo.png"}};
    for (const auto& s : skins) {
        ASSERT_TRUE(app.SetCurrentSkin(s.name));
        QMainWindow window;
        window.resize(520, 320);
        window.menuBar()->addMenu("&File")->addAction("&Open...");
        window.menuBar()->addMenu("&Project");
        QToolBar* bar = window.addToolBar("Main Toolbar");
        bar->addAction("New");
        QAction* checked = bar->addAction("Run");
        checked->setCheckable(true);
        checked->setChecked(true);
        bar->addSeparator();
        bar->addAction("Report")->setEnabled(false);
        auto* dock = new QDockWidget("Navigation Panel", &window);
        dock->setWidget(new QLabel("Sites"));
        dock->setMinimumWidth(160);
        window.addDockWidget(Qt::LeftDockWidgetArea, dock);
        auto* tabs = new QTabWidget;
        tabs->addTab(new QLabel("Run view"), "Device");
        tabs->addTab(new QLabel("Data"), "Data");
        window.setCentralWidget(tabs);
        window.statusBar()->addPermanentWidget(new QLabel("Sample 4 s"));
        window.statusBar()->showMessage("Ready");
        window.show();
        EXPECT_TRUE(quorix_test::SaveScreenshot(&window, s.file)) << s.file;
    }
}

} // namespace
