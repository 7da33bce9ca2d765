// Documents, views and frames: command routing and command updates, MDI
// activation, view updates, reading and writing through archives, and the
// save prompt when a modified document closes.

#include "UiTest.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/ui/CControlBar.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DDX.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/platform/afx/SaveInterruption.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <string>
#include <vector>

namespace {

constexpr UINT IDR_MAINFRAME = 500;
constexpr UINT IDR_STATION = 600;
constexpr UINT ID_INTERROGATE = 41001;
constexpr UINT ID_LIVE_DATA = 41002;
constexpr UINT ID_CALIBRATE = 41003;
constexpr UINT ID_NOBODY = 41009;
constexpr UINT ID_INDICATOR_LIVE = 41020;

std::vector<std::string> g_handled;

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Monitor") {}

protected:
    void OnCalibrate() { g_handled.push_back("app calibrate"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_CALIBRATE, OnCalibrate)
END_MESSAGE_MAP()

class CStationDoc : public CDocument {
    DECLARE_DYNCREATE(CStationDoc)
public:
    CString m_site = "Lake";
    int m_readings = 0;
    BOOL m_failSaving = FALSE;
    BOOL m_liveAllowed = TRUE;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_site;
            if (m_failSaving)
                AfxThrowArchiveException(CArchiveException::genericException);
            ar << static_cast<LONG>(m_readings);
        } else {
            LONG readings = 0;
            ar >> m_site >> readings;
            m_readings = readings;
        }
    }

protected:
    void OnInterrogate() { g_handled.push_back("doc interrogate " + std::string(GetTitle().GetString())); }
    void OnLiveData() { g_handled.push_back("doc live"); }
    void OnUpdateLiveData(CCmdUI* pCmdUI) { pCmdUI->Enable(m_liveAllowed); }
    void OnUpdateLiveIndicator(CCmdUI* pCmdUI) { pCmdUI->SetText(m_liveAllowed ? "LIVE" : "----"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CStationDoc, CDocument)

BEGIN_MESSAGE_MAP(CStationDoc, CDocument)
    ON_COMMAND(ID_INTERROGATE, OnInterrogate)
    ON_COMMAND(ID_LIVE_DATA, OnLiveData)
    ON_UPDATE_COMMAND_UI(ID_LIVE_DATA, OnUpdateLiveData)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_LIVE, OnUpdateLiveIndicator)
END_MESSAGE_MAP()

class CStationView : public CView {
    DECLARE_DYNCREATE(CStationView)
public:
    std::vector<LPARAM> hints;
    BOOL m_handleInterrogate = FALSE;
    int m_draws = 0;

    void OnUpdate(CView* pSender, LPARAM lHint, CObject*) override
    {
        if (pSender != nullptr || lHint != 0)
            hints.push_back(lHint);
    }
    void OnDraw(CDC* pDC) override
    {
        ++m_draws;
        pDC->TextOut(2, 2, "station");
    }

protected:
    BOOL OnInterrogateEx(UINT)
    {
        if (m_handleInterrogate)
            g_handled.push_back("view interrogate");
        return m_handleInterrogate;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CStationView, CView)

BEGIN_MESSAGE_MAP(CStationView, CView)
    ON_COMMAND_EX(ID_INTERROGATE, OnInterrogateEx)
END_MESSAGE_MAP()

// A form view over page template 200 with its one edit field.
class CStationForm : public CFormView {
    DECLARE_DYNCREATE(CStationForm)
public:
    CStationForm() : CFormView(200) {}
    CString m_description = "North shore";
    int m_changes = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1101, m_description); }
    void OnDescriptionChange() { ++m_changes; }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CStationForm, CFormView)

BEGIN_MESSAGE_MAP(CStationForm, CFormView)
    ON_EN_CHANGE(1101, OnDescriptionChange)
END_MESSAGE_MAP()

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CToolBar m_toolBar;
    CStatusBar m_statusBar;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_LIVE};
        if (!m_toolBar.CreateEx(this) || !m_toolBar.LoadToolBar(IDR_MAINFRAME))
            return -1;
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(indicators, 2))
            return -1;
        return 0;
    }
    void OnCalibrate() { g_handled.push_back("frame calibrate"); }
    void OnLiveData() { g_handled.push_back("frame live"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_LIVE_DATA, OnLiveData)
END_MESSAGE_MAP()

class DocViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        g_handled.clear();
        app = std::make_unique<CTestApp>();
        stations = new CMultiDocTemplate(IDR_STATION, RUNTIME_CLASS(CStationDoc), RUNTIME_CLASS(CMDIChildWnd),
                                         RUNTIME_CLASS(CStationView));
        app->AddDocTemplate(stations);
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
        app->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        app->CloseAllDocuments(TRUE);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app.reset();
        UiTest::TearDown();
    }

    CStationDoc* NewStation()
    {
        return static_cast<CStationDoc*>(stations->OpenDocumentFile(nullptr));
    }

    static CStationView* FirstView(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return static_cast<CStationView*>(doc->GetNextView(pos));
    }

    LRESULT Command(UINT nID) { return frame->SendMessage(WM_COMMAND, nID, 0); }

    std::unique_ptr<CTestApp> app;
    CMultiDocTemplate* stations = nullptr;
    CMainFrame* frame = nullptr;
};

TEST_F(DocViewTest, CommandsTravelFromTheActiveViewToItsDocumentTheFramesAndTheApplication)
{
    CStationDoc* doc = NewStation();
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->GetTitle(), "Station1");
    CStationView* view = FirstView(doc);

    Command(ID_INTERROGATE);
    view->m_handleInterrogate = TRUE;
    Command(ID_INTERROGATE);
    Command(ID_LIVE_DATA);
    Command(ID_CALIBRATE);
    Command(ID_NOBODY);
    EXPECT_EQ(g_handled, (std::vector<std::string>{"doc interrogate Station1", "view interrogate", "doc live",
                                                  "app calibrate"}));

    // Without a document the frame's own handler serves.
    app->CloseAllDocuments(FALSE);
    g_handled.clear();
    Command(ID_LIVE_DATA);
    Command(ID_INTERROGATE);
    EXPECT_EQ(g_handled, (std::vector<std::string>{"frame live"}));
}

TEST_F(DocViewTest, TheActiveChildFrameDecidesWhichDocumentHearsACommand)
{
    CStationDoc* first = NewStation();
    CStationDoc* second = NewStation();
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->GetTitle(), "Station2");
    FirstView(first)->GetParentFrame()->ActivateFrame();
    Command(ID_INTERROGATE);
    static_cast<CMDIChildWnd*>(FirstView(second)->GetParentFrame())->MDIActivate();
    Command(ID_INTERROGATE);
    EXPECT_EQ(g_handled, (std::vector<std::string>{"doc interrogate Station1", "doc interrogate Station2"}));
    EXPECT_EQ(frame->MDIGetActive(), FirstView(second)->GetParentFrame());
    EXPECT_EQ(frame->GetActiveFrame()->GetActiveDocument(), second);
}

// A new document's child frame is not shrunk to what its view needs: it
// takes most of the frame's client area.
TEST_F(DocViewTest, ANewChildFrameTakesADefaultShareOfTheClientArea)
{
    frame->m_hWnd->resize(800, 600);
    CStationDoc* doc = NewStation();
    ASSERT_NE(doc, nullptr);
    auto* child = static_cast<CMDIChildWnd*>(FirstView(doc)->GetParentFrame());
    ASSERT_NE(child->GetSubWindow(), nullptr);
    const QSize area = frame->GetMdiArea()->viewport()->size();
    EXPECT_GE(child->GetSubWindow()->width(), area.width() * 3 / 4);
    EXPECT_GE(child->GetSubWindow()->height(), area.height() * 3 / 4);
}

TEST_F(DocViewTest, MenuItemsButtonsAndPanesFollowTheUpdateHandlers)
{
    CStationDoc* doc = NewStation();
    auto* menuBar = static_cast<QMainWindow*>(frame->m_hWnd)->menuBar();
    QMenu* stationMenu = menuBar->actions().at(1)->menu();
    ASSERT_NE(stationMenu, nullptr);
    auto actionOf = [](const QList<QAction*>& actions, int index) { return actions.at(index); };

    struct Case {
        BOOL liveAllowed;
        bool liveEnabled;
        const char* pane;
    };
    for (const Case& c : {Case{TRUE, true, "LIVE"}, Case{FALSE, false, "----"}}) {
        doc->m_liveAllowed = c.liveAllowed;
        Q_EMIT stationMenu->aboutToShow();
        const QList<QAction*> items = stationMenu->actions();
        EXPECT_TRUE(actionOf(items, 0)->isEnabled());            // handled by the document
        EXPECT_EQ(actionOf(items, 1)->isEnabled(), c.liveEnabled); // its update handler decides
        EXPECT_TRUE(actionOf(items, 2)->isEnabled());            // handled by the application
        EXPECT_FALSE(actionOf(items, 3)->isEnabled());           // nobody handles it

        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        const QList<QAction*> buttons = static_cast<QToolBar*>(frame->m_toolBar.m_hWnd)->actions();
        ASSERT_EQ(buttons.size(), 5);
        EXPECT_EQ(buttons.at(4)->isEnabled(), c.liveEnabled);
        EXPECT_STREQ(frame->m_statusBar.GetPaneText(1), c.pane);
    }
    EXPECT_EQ(frame->m_toolBar.GetItemID(3), ID_INTERROGATE);
    EXPECT_EQ(static_cast<QToolBar*>(frame->m_toolBar.m_hWnd)->actions().at(3)->toolTip(), "Interrogate");
    // The bar has no image strip: the commands the icons file names show
    // their pictures, not their texts.
    EXPECT_FALSE(static_cast<QToolBar*>(frame->m_toolBar.m_hWnd)->actions().at(0)->icon().isNull());
    EXPECT_FALSE(static_cast<QToolBar*>(frame->m_toolBar.m_hWnd)->actions().at(3)->icon().isNull());

    // A disabled command is refused even when it arrives from a menu.
    doc->m_liveAllowed = FALSE;
    Command(ID_LIVE_DATA);
    EXPECT_TRUE(g_handled.empty());
    frame->SetMessageText("Ready");
    EXPECT_STREQ(frame->m_statusBar.GetPaneText(0), "Ready");
}

TEST_F(DocViewTest, UpdateAllViewsSkipsTheSenderAndViewsDraw)
{
    CStationDoc* doc = NewStation();
    CStationView* firstView = FirstView(doc);
    CFrameWnd* second = stations->CreateNewFrame(doc, nullptr);
    ASSERT_NE(second, nullptr);
    stations->InitialUpdateFrame(second, doc);
    POSITION pos = doc->GetFirstViewPosition();
    doc->GetNextView(pos);
    auto* secondView = static_cast<CStationView*>(doc->GetNextView(pos));
    ASSERT_NE(secondView, nullptr);

    doc->UpdateAllViews(firstView, 7);
    doc->UpdateAllViews(nullptr, 9);
    EXPECT_EQ(firstView->hints, std::vector<LPARAM>{9});
    EXPECT_EQ(secondView->hints, (std::vector<LPARAM>{7, 9}));

    firstView->m_hWnd->resize(120, 80);
    firstView->m_hWnd->grab();
    EXPECT_GE(firstView->m_draws, 1);

    // Closing one of two frames keeps the document.
    second->SendMessage(WM_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stations->GetDocumentCount(), 1);
    EXPECT_EQ(FirstView(doc), firstView);
}

TEST_F(DocViewTest, FormViewsExchangeDataAndRouteCommandsToTheirDocument)
{
    auto* forms = new CMultiDocTemplate(IDR_STATION, RUNTIME_CLASS(CStationDoc), RUNTIME_CLASS(CMDIChildWnd),
                                        RUNTIME_CLASS(CStationForm));
    app->AddDocTemplate(forms);
    CDocument* doc = forms->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    POSITION pos = doc->GetFirstViewPosition();
    auto* form = static_cast<CStationForm*>(doc->GetNextView(pos));
    CString shown;
    form->GetDlgItemText(1101, shown);
    EXPECT_STREQ(shown, "North shore");
    form->SetDlgItemText(1101, "South shore");
    EXPECT_GE(form->m_changes, 1);
    EXPECT_TRUE(form->UpdateData(TRUE));
    EXPECT_STREQ(form->m_description, "South shore");
    Command(ID_INTERROGATE);
    EXPECT_EQ(g_handled, std::vector<std::string>{"doc interrogate " + std::string(doc->GetTitle().GetString())});
}

class DocumentFiles : public DocViewTest {
protected:
    QString PathOf(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
    QTemporaryDir folder;
};

TEST_F(DocumentFiles, SavesAndOpensThroughTheArchive)
{
    CStationDoc* doc = NewStation();
    doc->m_site = "River gauge";
    doc->m_readings = 144;
    const QString path = PathOf("river.stn");
    ASSERT_TRUE(doc->DoSave(AfxFromQt(path)));
    EXPECT_STREQ(doc->GetTitle(), "river.stn");
    EXPECT_FALSE(doc->IsModified());

    // The open document comes forward; its name is compared ignoring case.
    auto* opened = static_cast<CStationDoc*>(app->OpenDocumentFile(AfxFromQt(PathOf("RIVER.STN"))));
    EXPECT_EQ(opened, doc);
    app->CloseAllDocuments(FALSE);

    opened = static_cast<CStationDoc*>(app->OpenDocumentFile(AfxFromQt(path)));
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(opened->m_site, "River gauge");
    EXPECT_EQ(opened->m_readings, 144);
    EXPECT_STREQ(opened->GetPathName(), AfxFromQt(path));
}

TEST_F(DocumentFiles, ABrokenFileIsRefusedWithAMessageAndNoDocument)
{
    const QString path = PathOf("broken.stn");
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x05");
    broken.close();
    CScriptedResponder responder;
    EXPECT_EQ(app->OpenDocumentFile(AfxFromQt(path)), nullptr);
    ASSERT_EQ(responder.MessageBoxes().size(), 1u);
    EXPECT_EQ(responder.MessageTexts().front().Find("Failed to open document."), 0);
    EXPECT_EQ(stations->GetDocumentCount(), 0);
}

TEST_F(DocumentFiles, AFailedSaveLeavesTheOldFileAsItWas)
{
    CStationDoc* doc = NewStation();
    const QString path = PathOf("keep.stn");
    ASSERT_TRUE(doc->DoSave(AfxFromQt(path)));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray saved = before.readAll();
    before.close();

    CScriptedResponder responder;
    doc->m_site = "Changed";
    doc->SetModifiedFlag();
    doc->m_failSaving = TRUE;
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(responder.MessageBoxes().size(), 1u);
    EXPECT_EQ(responder.MessageTexts().front().Find("Failed to save document."), 0);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), saved);
    EXPECT_FALSE(QFile::exists(path + ".saving"));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentFiles, ASaveKeepsTheFilesModeAndClearsWhatKilledSavesLeft)
{
    CStationDoc* doc = NewStation();
    const QString path = PathOf("mode.stn");
    ASSERT_TRUE(doc->DoSave(AfxFromQt(path)));
    ASSERT_EQ(::chmod(AfxFromQt(path), 0640), 0);
    for (const char* stray : {".mode.stn.~Ab12Cd", "mode.stn.saving"}) {
        QFile leftover(PathOf(stray));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("cut");
    }
    doc->m_readings = 7;
    ASSERT_TRUE(doc->DoSave(AfxFromQt(path)));
    EXPECT_EQ(save_interruption::ModeOf(AfxFromQt(path).GetStdString()), 0640u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"mode.stn"});
}

TEST_F(DocumentFiles, ASaveThatRunsOutOfRoomKeepsTheOldFile)
{
    CStationDoc* doc = NewStation();
    const QString path = PathOf("room.stn");
    ASSERT_TRUE(doc->DoSave(AfxFromQt(path)));
    const std::string before = save_interruption::ReadWhole(AfxFromQt(path).GetStdString());
    CScriptedResponder responder;
    doc->m_site = CString(std::string(4096, 's').c_str());
    EXPECT_FALSE(save_interruption::SaveUnderFileSizeLimit(
        static_cast<rlim_t>(before.size() + 64), [&] { return doc->DoSave(AfxFromQt(path)) != FALSE; }));
    EXPECT_EQ(save_interruption::ReadWhole(AfxFromQt(path).GetStdString()), before);
}

TEST_F(DocumentFiles, ClosingAModifiedDocumentAsksToSave)
{
    const QString path = PathOf("asked.stn");
    struct Case {
        int answer;
        bool closed;
        bool written;
    };
    for (const Case& c : {Case{IDCANCEL, false, false}, Case{IDNO, true, false}, Case{IDYES, true, true}}) {
        CStationDoc* doc = NewStation();
        doc->SetModifiedFlag();
        const CString title = doc->GetTitle();
        CScriptedResponder responder;
        responder.AnswerMessageBox(c.answer);
        responder.ExpectCommonDialog([&path](CCommonDialog& dialog) {
            auto& files = static_cast<CFileDialog&>(dialog);
            EXPECT_FALSE(files.IsOpenDialog());
            EXPECT_STREQ(files.GetDefExt(), "stn");
            files.SetChosenPaths({AfxFromQt(path)});
            return IDOK;
        });
        FirstView(doc)->GetParentFrame()->SendMessage(WM_CLOSE);
        ASSERT_EQ(responder.MessageBoxes().size(), 1u);
        EXPECT_STREQ(responder.MessageTexts().front(), "Save changes to " + title + "?");
        EXPECT_EQ(responder.MessageBoxes().front().nType & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_EQ(stations->GetDocumentCount() == 0, c.closed) << c.answer;
        EXPECT_EQ(QFile::exists(path), c.written) << c.answer;
        app->CloseAllDocuments(FALSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A program that closes with nobody there to answer installs a handler
// that decides in place of the question; an unmodified document closes
// without it, and the handler's refusal keeps the document open.
TEST_F(DocumentFiles, AnUnaskedCloseHandlerDecidesInPlaceOfTheQuestion)
{
    static int s_nCalls = 0;
    static BOOL s_bLetClose = TRUE;
    struct Case {
        bool modified;
        BOOL letClose;
        int calls;
        bool closed;
    };
    for (const Case& c : {Case{false, FALSE, 0, true}, Case{true, TRUE, 1, true}, Case{true, FALSE, 1, false}}) {
        SCOPED_TRACE(c.modified ? (c.letClose ? "modified, let close" : "modified, refused") : "unmodified");
        CStationDoc* doc = NewStation();
        doc->SetModifiedFlag(c.modified ? TRUE : FALSE);
        s_nCalls = 0;
        s_bLetClose = c.letClose;
        AfxSetUnaskedCloseHandler([](CDocument&) {
            ++s_nCalls;
            return s_bLetClose;
        });
        CScriptedResponder responder;
        FirstView(doc)->GetParentFrame()->SendMessage(WM_CLOSE);
        AfxSetUnaskedCloseHandler(nullptr);
        EXPECT_TRUE(responder.MessageBoxes().empty()) << responder.MessageTexts().front().GetString();
        EXPECT_EQ(s_nCalls, c.calls);
        EXPECT_EQ(stations->GetDocumentCount() == 0, c.closed);
        if (stations->GetDocumentCount() != 0)
            doc->SetModifiedFlag(FALSE);
        app->CloseAllDocuments(FALSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// A document opened while the frame is hidden (behind the start dialog)
// gets the default size once the frame is shown.
TEST_F(DocViewTest, AChildFrameMadeWhileTheFrameIsHiddenIsSizedWhenItShows)
{
    frame->ShowWindow(SW_HIDE);
    CStationDoc* doc = NewStation();
    ASSERT_NE(doc, nullptr);
    auto* child = static_cast<CMDIChildWnd*>(FirstView(doc)->GetParentFrame());
    frame->m_hWnd->resize(800, 600);
    frame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    const QSize area = frame->GetMdiArea()->viewport()->size();
    EXPECT_GE(child->GetSubWindow()->width(), area.width() * 3 / 4);
    EXPECT_GE(child->GetSubWindow()->height(), area.height() * 3 / 4);
}

// The main window losing the activation (a progress box, another program)
// leaves its active child frame active: the child's menu stays on the bar.
TEST_F(DocViewTest, TheMainWindowLosingTheActivationKeepsTheChildsMenu)
{
    CStationDoc* doc = NewStation();
    ASSERT_NE(doc, nullptr);
    auto* child = static_cast<CMDIChildWnd*>(FirstView(doc)->GetParentFrame());
    QApplication::processEvents();
    auto* menuBar = static_cast<QMainWindow*>(frame->m_hWnd)->menuBar();
    auto titles = [menuBar] {
        QStringList list;
        for (QAction* action : menuBar->actions())
            list << action->text();
        return list;
    };
    const QStringList stationTitles = titles();
    ASSERT_EQ(stationTitles.size(), 3); // the station's own menu, with its Window pop-up

    // What the area reports when its window is deactivated.
    Q_EMIT frame->GetMdiArea()->subWindowActivated(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(titles(), stationTitles);
    EXPECT_EQ(frame->MDIGetActive(), child);
}
