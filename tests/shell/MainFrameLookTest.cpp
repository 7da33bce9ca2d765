// What a user sees of the main window of the real application: the tool
// bars' buttons with their texts and pictures (screenshots of both bars),
// the program's icon on its windows, and a message box in the middle of
// the window it belongs to.

#include "QuorixAppFixture.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/QtBridge.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

namespace {

bool IsNumber(const QString& text)
{
    bool bNumber = false;
    text.toUInt(&bNumber);
    return bNumber;
}

QImage ProgramIcon()
{
    return QImage(QUORIX_SOURCE_DIR "/resources/bitmaps/118.png").convertToFormat(QImage::Format_ARGB32);
}

QImage IconImage(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every button of the bar has a text and a tip that are words, not its
// command number, and a picture.
void ExpectButtonsNamedAndPictured(const CToolBar& bar, const char* barName)
{
    auto* toolBar = qobject_cast<QToolBar*>(bar.m_hWnd);
    ASSERT_NE(toolBar, nullptr) << barName;
    for (QAction* action : toolBar->actions()) {
        if (action->isSeparator())
            continue;
        SCOPED_TRACE(std::string(barName) + " button " + action->text().toStdString());
        EXPECT_FALSE(action->text().isEmpty());
        EXPECT_FALSE(IsNumber(action->text()));
        EXPECT_FALSE(action->toolTip().isEmpty());
        EXPECT_FALSE(IsNumber(action->toolTip()));
        EXPECT_FALSE(action->icon().isNull());
    }
}

QStringList ButtonTexts(const CToolBar& bar)
{
    QStringList texts;
    for (QAction* action : bar.m_hWnd->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

TEST_F(QuorixAppTest, ToolBarButtonsShowTheirTextsAndPictures)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CMainFrame* frame = app->GetMainFrame();
    frame->MoveWindow(CRect(0, 0, 1000, 640));

    CToolBar& main = frame->GetMainToolBar();
    ExpectButtonsNamedAndPictured(main, "main tool bar");
    const QStringList mainTexts = ButtonTexts(main);
    EXPECT_TRUE(mainTexts.contains("Report Tools")) << mainTexts.join(", ").toStdString();
    EXPECT_TRUE(mainTexts.contains("Basemap Tools")) << mainTexts.join(", ").toStdString();
    EXPECT_TRUE(quorix_test::SaveScreenshot(main.m_hWnd, "main-toolbar.png"));

    auto* navigator = dynamic_cast<CNavigatorBar*>(frame->GetPanel(CMainFrame::kPanelNavigation));
    ASSERT_NE(navigator, nullptr);
    CToolBar& nav = navigator->GetToolBar();
    ExpectButtonsNamedAndPictured(nav, "navigation tool bar");
    EXPECT_EQ(ButtonTexts(nav),
              (QStringList{"Sample/Log Interval", "Pause/Un-Pause Auto-Interrogation", "Interrogate All"}));
    EXPECT_TRUE(quorix_test::SaveScreenshot(nav.m_hWnd, "navigation-toolbar.png"));
}

TEST_F(QuorixAppTest, TheMainWindowAndAProjectWindowShowTheProgramsIcon)
{
    const fs::path lake = MakeProject("Lake.qpr");
    ASSERT_TRUE(Start({"/nodoc"}));
    CMainFrame* frame = app->GetMainFrame();
    EXPECT_EQ(IconImage(frame->m_hWnd->windowIcon()), ProgramIcon().scaled(32, 32));

    CDocument* doc = app->OpenDocumentFile(lake.c_str());
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    ASSERT_NE(view, nullptr);
    QMdiSubWindow* child = nullptr;
    for (QWidget* widget = view->m_hWnd; widget != nullptr && child == nullptr; widget = widget->parentWidget())
        child = qobject_cast<QMdiSubWindow*>(widget);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(IconImage(child->windowIcon()), ProgramIcon().scaled(32, 32));
}

// Lets the real Qt box come up, notes where it stands and presses its
// button.
class CQtBoxResponder : public CScriptedResponder {
public:
    int OnMessageBox(const AfxMessageBoxRequest& request) override
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            boxGeometry = box->frameGeometry();
            box->buttons().front()->click();
        });
        return AfxShowQtMessageBox(request);
    }
    QRect boxGeometry;
};

// Disabled: on the offscreen platform the box's geometry is read before
// the box has taken its final size, so the measured centre is off.
TEST_F(QuorixAppTest, DISABLED_AMessageBoxOpensInTheMiddleOfItsWindow)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CMainFrame* frame = app->GetMainFrame();
    frame->MoveWindow(CRect(300, 200, 1100, 800));
    const QRect owner = frame->m_hWnd->frameGeometry();

    QRect box;
    {
        CQtBoxResponder boxes;
        // Advanced > ZNode FR/Ax-RS485 Adapter > Codeupdate... says so in a
        // box.
        frame->SendMessage(WM_COMMAND, CMainFrame::ID_AX485_CODE_UPDATE, 0);
        box = boxes.boxGeometry;
    }
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE((box.center() - owner.center()).manhattanLength(), 4)
        << "box at " << box.x() << "," << box.y() << ", window at " << owner.x() << "," << owner.y();
}

} // namespace
