// What a user sees of the main window of the real application: the tool
// bars' buttons with their texts and pictures (screenshots of both bars),
// a picture and a tip on the button of every tool bar the window holds,
// the program's icon on its windows, and a message box in the middle of
// the window it belongs to.

#include "QuorixAppFixture.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/QtBridge.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/PictureColours.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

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

// Each bar the window holds, the alarm and device bars shown as their
// commands show them: every button shows a picture, never its text, and
// has a tip in words. (The basemap tool window's bars are its own test's.)
TEST_F(QuorixAppTest, EveryToolBarButtonOfTheMainWindowHasAPictureAndATip)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CMainFrame* frame = app->GetMainFrame();
    frame->MoveWindow(CRect(0, 0, 1000, 640));
    frame->SendMessage(WM_COMMAND, CMainFrame::ID_TOGGLE_ALARM_TOOLBAR, 0);
    frame->SendMessage(WM_COMMAND, CMainFrame::ID_TOGGLE_DEVICE_TOOLBAR, 0);
    ASSERT_TRUE(frame->GetAlarmToolBar().IsWindowVisible());
    ASSERT_TRUE(frame->GetDeviceToolBar().IsWindowVisible());
    QCoreApplication::processEvents();

    const QList<QToolBar*> bars = frame->m_hWnd->findChildren<QToolBar*>();
    EXPECT_TRUE(bars.contains(qobject_cast<QToolBar*>(frame->GetAlarmToolBar().m_hWnd)));
    int nButtons = 0;
    for (int nBar = 0; nBar < bars.size(); ++nBar) {
        QToolBar* toolBar = bars[nBar];
        for (QAction* action : toolBar->actions()) {
            auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
            if (action->isSeparator() || button == nullptr)
                continue;
            ++nButtons;
            SCOPED_TRACE("bar " + std::to_string(nBar) + ": button \"" + button->toolTip().toStdString() + "\" " +
                         action->text().toStdString());
            EXPECT_FALSE(button->toolTip().trimmed().isEmpty());
            EXPECT_FALSE(IsNumber(button->toolTip()));
            EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            EXPECT_FALSE(button->icon().isNull());
            EXPECT_GE(quorix_test::OpaqueColourCount(quorix_test::IconPicture(button->icon(), 24)), 1);
        }
        EXPECT_TRUE(quorix_test::SaveScreenshot(toolBar, QStringLiteral("main-window-bar-%1.png").arg(nBar)));
    }
    // The main, alarm, device and navigation bars at least.
    EXPECT_GE(nButtons, 19 + 2 + 3 + 3);
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "main-window-alarm-and-device-bars.png"));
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

// On this platform Qt places a new dialog itself; a desktop whose window
// manager places windows has Qt leave that to it, and with no window
// manager running (a virtual display) a box nobody places stands at the top
// left of the screen. While this lives, every dialog is shown as there: as
// if already placed, so that only the program's own placing moves it.
class CWindowManagerPlacing : public QObject {
public:
    CWindowManagerPlacing() { QCoreApplication::instance()->installEventFilter(this); }
    ~CWindowManagerPlacing() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(object);
        if (dialog != nullptr && event->type() == QEvent::Show && !event->spontaneous())
            dialog->setAttribute(Qt::WA_Moved);
        return false;
    }
};

// Lets the real Qt box come up, waits until it stands at its final place
// and size (a round of pending events and layout that changes nothing),
// notes where it stands, saves a picture of it and presses its button.
class CQtBoxResponder : public CScriptedResponder {
public:
    int OnMessageBox(const AfxMessageBoxRequest& request) override
    {
        QTimer::singleShot(0, [this] { MeasureAndClose(); });
        return AfxShowQtMessageBox(request);
    }
    QRect boxGeometry;
    bool bScreenshotSaved = false;

private:
    void MeasureAndClose()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        QDeadlineTimer deadline(10000);
        QRect last;
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const QRect now = box->isVisible() ? box->frameGeometry() : QRect();
            if (!now.isEmpty() && now == last)
                break;
            last = now;
        }
        boxGeometry = last;
        bScreenshotSaved = quorix_test::SaveScreenshot(box, "message-box.png");
        box->buttons().front()->click();
    }
    CWindowManagerPlacing m_placing;
};

TEST_F(QuorixAppTest, AMessageBoxOpensInTheMiddleOfItsWindow)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CMainFrame* frame = app->GetMainFrame();
    // The window stands whole on the screen, away from its middle and its
    // corner, so that a box placed on the screen alone is seen to be off;
    // a box is kept on the screen, so a window reaching past its edge
    // would pull the box off the window's middle.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect wanted(screen.topLeft() + QPoint(screen.width() / 12, screen.height() / 10),
                       QSize(screen.width() * 2 / 3, screen.height() * 2 / 3));
    frame->MoveWindow(CRect(wanted.left(), wanted.top(), wanted.right() + 1, wanted.bottom() + 1));
    const QRect owner = frame->m_hWnd->frameGeometry();
    ASSERT_TRUE(screen.contains(owner)) << "window at " << owner.x() << "," << owner.y() << " " << owner.width()
                                        << "x" << owner.height();

    QRect box;
    {
        CQtBoxResponder boxes;
        // Advanced > ZNode FR/Ax-RS485 Adapter > Codeupdate... says so in a
        // box.
        frame->SendMessage(WM_COMMAND, CMainFrame::ID_AX485_CODE_UPDATE, 0);
        box = boxes.boxGeometry;
        EXPECT_TRUE(boxes.bScreenshotSaved);
    }
    ASSERT_FALSE(box.isEmpty());
    EXPECT_LE((box.center() - owner.center()).manhattanLength(), 4)
        << "box at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height() << ", window at "
        << owner.x() << "," << owner.y() << " " << owner.width() << "x" << owner.height();
}

} // namespace
