// A user's first logger against the simulated loggers `make run` starts
// (scripts/run-with-logger, here through StartSampleLoggerPair): File > New
// Project, a site, a logger on COM1, a 4-20 mA sensor, Program Pelk and
// Finish; the run view's Interrogate then stores the readings the logger
// logged from its new program. No Advanced command is needed and no warning
// shows on the way.

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/shell/QuorixAppFixture.h"
#include "tests/shell/SampleLoggerPair.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/CommonDialogs.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupDumbSensorPg.h"
#include "setup/CKiv2_SetupLoggerPg.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TreeMouse.h"

#include "graphics/customview/CBasemapDispCompSht.h"
#include "graphics/customview/CQuorixCustomView.h"
#include "graphics/customview/CustViewDialogs.h"
#include "graphics/drawing/CDrawingObj.h"
#include "graphics/drawing/CReadoutComp.h"
#include "shell/CPromptBasemapNameDlg.h"
#include "widgets/CParmTreeCtrl.h"
#include "widgets/CustViewHooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using NewLoggerBasePg = CKiv2_ProjSetup_BasePg;

constexpr DWORD kNewLoggerPelk = 0x00100001;
constexpr DWORD kNewLogger420mA = 0x00270010;
// The logger of the shipped simulator that answers on COM1.
constexpr const char* kNewLoggerAddress = "5";
constexpr int kCom1PortIndex = 0;
// The display page's commands: Parameter Readout, and Edit, which leaves
// the page's edit mode.
constexpr UINT kParameterReadoutCmd = 36312;
constexpr UINT kEditCmd = 36250;

void ChooseCom1(CWnd& page)
{
    auto* pPorts = static_cast<CComboBox*>(page.GetDlgItem(CKiv2_SetupLoggerPg::IDC_PC_PORT));
    for (int i = 0; i < pPorts->GetCount(); ++i) {
        if (pPorts->GetItemData(i) == kCom1PortIndex)
            CUserInput::Choose(page, CKiv2_SetupLoggerPg::IDC_PC_PORT, i);
    }
}

class NewLoggerOnTheShippedSimulatorTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        std::string error;
        ASSERT_TRUE(StartSampleLoggerPair(loggers, simFolder.Path(), error)) << error;
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", loggers.PtyPath());
    }

    CRunDevOpView* RunView(CQuorixDoc& doc) const
    {
        POSITION pos = doc.GetFirstViewPosition();
        while (pos != nullptr) {
            if (auto* view = dynamic_cast<CRunDevOpView*>(doc.GetNextView(pos)))
                return view;
        }
        return nullptr;
    }

    CKiv2_SiteTreeCtrl& SiteTree() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        return dynamic_cast<CNavigatorBar&>(*frame->GetPanel(CMainFrame::kPanelNavigation)).GetPanel().GetSiteTree();
    }

    // The user clicks the label of the first site's first device in the
    // main window's site tree.
    void ClickFirstLogger()
    {
        CKiv2_SiteTreeCtrl& tree = SiteTree();
        HTREEITEM site = tree.GetRootItem();
        ASSERT_NE(site, nullptr);
        tree.Expand(site, TVE_EXPAND);
        HTREEITEM item = tree.GetChildItem(site);
        ASSERT_NE(item, nullptr);
        tree.EnsureVisible(item);
        TreeMouse mouse(tree);
        mouse.Click(mouse.LabelOf(item));
        ASSERT_EQ(tree.GetSelectedItem(), item);
    }

    // File > New Project on "North", the wizard played as a user plays it:
    // a site, the logger at address 5 on COM1 named "North inlet", a 4-20 mA
    // sensor on its third channel, Program Pelk, then Finish (Close when the
    // logger was left unprogrammed).
    void MakeProjectWithProgrammedLogger(std::vector<CString>& wizardMessages, BOOL& bReprogramAfter)
    {
        QWidget* mainWindow = app->m_pMainWnd->m_hWnd;
        const fs::path path = UsersFolder() / "North.qpr";
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
            CQuorixDoc& doc = *sheet.GetDocument();
            CUserInput::Press(window, ID_WIZNEXT);
            CUserInput::Type(sheet.m_sitePg, NewLoggerBasePg::IDC_NAME, "North");
            CUserInput::Press(window, ID_WIZNEXT);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_loggerPg);
            CKiv2_SiteObj& north = *doc.m_SiteArray.GetSiteAt(0);
            projectmaptest::ClickSite(sheet.m_loggerPg, north);
            projectmaptest::PickDevice(sheet.m_loggerPg, kNewLoggerPelk);
            CUserInput::Type(sheet.m_loggerPg, NewLoggerBasePg::IDC_NAME, "North inlet");
            responder.ExpectWindow([](CWnd& loggerSheet) {
                CWnd& page = *static_cast<CPropertySheet&>(loggerSheet).GetActivePage();
                ChooseCom1(page);
                CUserInput::Type(page, CKiv2_SetupLoggerPg::IDC_LOGGER_ADDR, kNewLoggerAddress);
                CUserInput::Press(loggerSheet, ID_WIZFINISH);
            });
            CUserInput::Press(sheet.m_loggerPg, NewLoggerBasePg::IDC_ADD);
            ASSERT_EQ(north.GetDevCount(), 1);
            CKiv_DevNode& logger = *north.GetDev(0);

            CUserInput::Press(window, ID_WIZNEXT);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_sensorPg);
            projectmaptest::PickDevice(sheet.m_sensorPg, kNewLogger420mA);
            CUserInput::Type(sheet.m_sensorPg, NewLoggerBasePg::IDC_NAME, "Inlet level");
            responder.ExpectWindow([](CWnd& sensorSheet) {
                CWnd& page = *static_cast<CPropertySheet&>(sensorSheet).GetActivePage();
                CUserInput::Choose(page, CKiv2_SetupDumbSensorPg::IDC_CHANNEL, 2);
                CUserInput::Press(sensorSheet, ID_WIZFINISH);
            });
            CUserInput::Press(sheet.m_sensorPg, NewLoggerBasePg::IDC_ADD);
            ASSERT_EQ(logger.GetChildCount(), 1);

            for (int i = 0; i < 3; ++i)
                CUserInput::Press(window, ID_WIZNEXT);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
            projectmaptest::ClickDevice(sheet.m_finishPg, doc, logger);
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(sheet.m_finishPg, CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
            bReprogramAfter = doc.GetDataSrc(logger.GetDataSrcIdx())->IsReprogramRequired();
            quorix_test::SaveScreenshot(window.m_hWnd, "NewLoggerOnTheShippedSimulator-programmed.png");
            // A logger left unprogrammed would hold Finish with a question;
            // the checks below say what went wrong.
            CUserInput::Press(window, bReprogramAfter ? IDCANCEL : ID_WIZFINISH);
            wizardMessages = responder.MessageTexts();
        });
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, CQuorixApp::ID_NEW_PROJECT), "");
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    TestFolder simFolder;
    CSimProcess loggers;
    std::unique_ptr<CScopedEnv> comPort;
};


TEST_F(NewLoggerOnTheShippedSimulatorTest, ANewLoggerIsProgrammedAndInterrogatedWithoutAdvancedCommands)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    QWidget* mainWindow = app->m_pMainWnd->m_hWnd;
    std::vector<CString> wizardMessages;
    BOOL bReprogramAfter = TRUE;
    MakeProjectWithProgrammedLogger(wizardMessages, bReprogramAfter);

    // The question of Program Pelk and its success (the logger named with
    // its id); Finish says nothing.
    const auto says = [](const CString& text, const std::string& start, const std::string& end) {
        const std::string shown = text.GetString();
        return shown.rfind(start, 0) == 0 && shown.size() >= start.size() + end.size() &&
               shown.compare(shown.size() - end.size(), end.size(), end) == 0;
    };
    ASSERT_EQ(wizardMessages.size(), 2u) << ::testing::PrintToString(wizardMessages) << DiagText()
                                         << ::testing::PrintToString(loggers.Events());
    EXPECT_TRUE(says(wizardMessages[0], "Device 'North inlet[", "]' has not been programmed.  Would you like to program it?"))
        << wizardMessages[0].GetString();
    EXPECT_TRUE(says(wizardMessages[1], "Successfully programmed 'North inlet[", "]'."))
        << wizardMessages[1].GetString() << DiagText() << ::testing::PrintToString(loggers.Events());
    EXPECT_FALSE(bReprogramAfter);
    // The second-generation program of a firmware 8 logger reached it, and
    // the logger took it (one channel of one value) and logged from it.
    for (const char* command : {"OP 214 ", "LOGPROGRAM 5 0:1", "LOGGED 5 "})
        EXPECT_TRUE(loggers.HasEvent(command)) << command << ::testing::PrintToString(loggers.Events());

    // The run view's Interrogate on the new logger stores what it logged.
    ASSERT_EQ(ProjectCount(), 1) << DiagText();
    CQuorixDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    // Straight after Finish the heading names the new logger with its id,
    // as the site tree does, and the navigation panel took the project.
    CBaseDataSrc* pMade = doc->GetDataSrc(0);
    ASSERT_NE(pMade, nullptr);
    const std::string named = "North.North inlet [" + std::to_string(pMade->GetDeviceID()) + "]";
    CString heading;
    view->GetDlgItem(CRunDevOpView::IDC_LABEL_PANEL)->GetWindowText(heading);
    EXPECT_EQ(std::string(heading.GetString()), named);
    EXPECT_EQ(DiagText().find("Fail initializing NavPanel."), std::string::npos) << DiagText();
    HTREEITEM northItem = SiteTree().GetRootItem();
    ASSERT_NE(northItem, nullptr);
    HTREEITEM loggerItem = SiteTree().GetChildItem(northItem);
    ASSERT_NE(loggerItem, nullptr) << "the site tree shows the new logger";
    EXPECT_EQ(std::string(SiteTree().GetItemText(loggerItem).GetString()),
              "North inlet[" + std::to_string(pMade->GetDeviceID()) + "]");
    quorix_test::SaveScreenshot(mainWindow, "NewLoggerOnTheShippedSimulator-finished.png");
    responder.ClearMessageBoxes();
    ClickFirstLogger();
    CBaseDataSrc* pLogger = doc->GetCurDataSrc();
    ASSERT_NE(pLogger, nullptr);
    ASSERT_EQ(pLogger->GetParmObjCount(), 1);
    CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(loggers.HasEvent("UPLOAD")) << ::testing::PrintToString(loggers.Events());
    quorix_test::SaveScreenshot(mainWindow, "NewLoggerOnTheShippedSimulator-interrogated.png");

    const LoggedValues logged = ReadLoggedValues(simFolder.Path() / "inlet.txt");
    ASSERT_FALSE(logged.empty()) << "the programmed logger logged nothing";
    const std::vector<double>& last = logged.rbegin()->second;
    ASSERT_EQ(last.size(), 1u) << "one value a record: the analog channel";
    const CTimeStampData* pStored = pLogger->GetParmObj(0)->GetLastRec();
    ASSERT_NE(pStored, nullptr) << DiagText();
    EXPECT_EQ(static_cast<long>(pStored->GetTime().GetTime()), logged.rbegin()->first);
    EXPECT_FLOAT_EQ(static_cast<float>(pStored->GetValue()), static_cast<float>(last[0]));
}

// A display page made on the new project after its logger was
// interrogated: a Parameter Readout bound to the logger's parameter shows,
// once the page is saved and in run mode, the value the run view shows, and
// the run view stays open behind the page.
TEST_F(NewLoggerOnTheShippedSimulatorTest, APageMadeOnTheNewProjectShowsTheRunViewsValue)
{
    RegisterCustViewDialogs();
    ASSERT_TRUE(Start({"/nodoc"}));
    QWidget* mainWindow = app->m_pMainWnd->m_hWnd;
    std::vector<CString> wizardMessages;
    BOOL bReprogramAfter = TRUE;
    MakeProjectWithProgrammedLogger(wizardMessages, bReprogramAfter);
    ASSERT_FALSE(bReprogramAfter) << ::testing::PrintToString(wizardMessages) << DiagText();
    ASSERT_EQ(ProjectCount(), 1) << DiagText();
    CQuorixDoc* doc = OpenDoc();
    ASSERT_NE(doc, nullptr);
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    responder.ClearMessageBoxes();
    ClickFirstLogger();
    CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
    ASSERT_EQ(view->GetShownParmCount(), 1);
    const std::string shown = view->GetGrid().QuickGetText(1, 0).Trim().GetString();
    ASSERT_NE(shown.find_first_of("0123456789"), std::string::npos) << shown << DiagText();

    // Basemap > New Basemap..., its name as offered; a Parameter Readout of
    // the logger's parameter; Edit again, saving the page.
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CPromptBasemapNameDlg::IDC_OK); });
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(mainWindow, CQuorixDoc::kCmdNewBasemap), "");
    CQuorixCustomView* page = nullptr;
    for (POSITION v = doc->GetFirstViewPosition(); v != nullptr && page == nullptr;)
        page = dynamic_cast<CQuorixCustomView*>(doc->GetNextView(v));
    ASSERT_NE(page, nullptr) << DiagText();
    ASSERT_TRUE(page->IsEditMode());
    responder.ExpectWindow([](CWnd& window) {
        CParmTreeCtrl& tree = static_cast<CBasemapDispCompSht&>(window).m_Page1.m_ParmTree;
        HTREEITEM parm = nullptr;
        for (HTREEITEM dev = tree.GetRootItem(); dev != nullptr && parm == nullptr; dev = tree.GetNextSiblingItem(dev))
            for (HTREEITEM item = tree.GetChildItem(dev); item != nullptr && parm == nullptr;
                 item = tree.GetNextSiblingItem(item))
                for (HTREEITEM leaf = item; leaf != nullptr && parm == nullptr; leaf = tree.GetChildItem(leaf))
                    if ((static_cast<DWORD>(tree.GetItemData(leaf)) & 0xFFFF) != 0xFFFF &&
                        static_cast<DWORD>(tree.GetItemData(leaf)) != CParmTreeCtrl::kNoData)
                        parm = leaf;
        ASSERT_NE(parm, nullptr) << "no parameter offered";
        tree.EnsureVisible(parm);
        qobject_cast<QTreeWidget*>(tree.m_hWnd)
            ->scrollToItem(reinterpret_cast<QTreeWidgetItem*>(parm), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        TreeMouse(tree).Click(TreeMouse(tree).LabelOf(parm));
        CUserInput::Press(window, IDOK);
    });
    page->SendMessage(WM_COMMAND, kParameterReadoutCmd, 0);
    ASSERT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(page->GetCustomDoc().GetReadoutLayer().size(), 1u);
    responder.AnswerMessageBox(IDYES);
    // The main toolbar's Edit button.
    app->m_pMainWnd->SendMessage(WM_COMMAND, kEditCmd, 0);
    ASSERT_FALSE(page->IsEditMode());

    auto* pReadout = dynamic_cast<CReadoutComp*>(page->GetCustomDoc().GetReadoutLayer().at(0)->GetComp(0));
    ASSERT_NE(pReadout, nullptr);
    ASSERT_NE(pReadout->GetCompWnd(), nullptr);
    CString readout;
    pReadout->GetCompWnd()->GetWindowText(readout);
    EXPECT_EQ(std::string(readout.GetString()), shown);
    EXPECT_EQ(RunView(*doc), view) << "the run view was closed";
    quorix_test::SaveScreenshot(mainWindow, "NewLoggerOnTheShippedSimulator-page.png");

    // With the page in front the menu bar is still the project's, and its
    // Window menu brings the run view back.
    auto* mainFrame = dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd);
    ASSERT_NE(mainFrame, nullptr);
    ASSERT_NE(mainFrame->MDIGetActive(), view->GetParentFrame());
    QMenu* windows = nullptr;
    QStringList titles;
    for (QAction* top : static_cast<QMainWindow*>(mainWindow)->menuBar()->actions()) {
        titles << top->text();
        if (top->text() == "&Window")
            windows = top->menu();
    }
    EXPECT_TRUE(titles.contains("&Project")) << titles.join(' ').toStdString();
    ASSERT_NE(windows, nullptr) << titles.join(' ').toStdString();
    Q_EMIT windows->aboutToShow();
    auto* runFrame = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    ASSERT_NE(runFrame, nullptr);
    const QString runTitle = runFrame->GetSubWindow()->windowTitle();
    QAction* runItem = nullptr;
    for (QAction* item : windows->actions())
        if (item->text().endsWith(" " + runTitle))
            runItem = item;
    ASSERT_NE(runItem, nullptr) << runTitle.toStdString();
    runItem->trigger();
    EXPECT_EQ(mainFrame->MDIGetActive(), runFrame);
    SetCustViewHooks(CCustViewHooks{});
}

} // namespace
