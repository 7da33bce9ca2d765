// The project setup wizard's Log page and what the user sees around the
// wizard, on the sample project through Project > Setup Device Wizard: the
// intervals typed on the Log page and programmed into the logger are the
// ones its Setup sheet shows after the project is opened again; letters
// typed into an interval are refused with a message naming the field; and closing the
// wizard halfway leaves the run view showing the current logger.

#include "tests/shell/SampleProjectFixture.h"
#include "tests/shell/ProjectMapTestSupport.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "platform/ui/CPropertySheet.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupLoggerPg.h"
#include "setup/device/CKiv_DevSetup_PelkPg.h"
#include "shell/CRunDevOpView.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using LogPg = CKiv2_ProjSetup_LogPg;

// Pages Intro to Log.
void NextToLogPage(CWnd& window)
{
    for (int i = 0; i < 5; ++i)
        CUserInput::Press(window, ID_WIZNEXT);
}

// Types the text key by key into an edit field, its old text selected, as
// the keyboard does: the field's own rules see every key.
void TypeKeys(CWnd& page, int nID, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(page.GetDlgItem(nID)->m_hWnd);
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    for (const char* p = text; *p != '\0'; ++p) {
        const QString key(QChar::fromLatin1(*p));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(edit, &release);
    }
}

CString ShownText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItem(nID)->GetWindowText(text);
    return text;
}

class ProjectSetupLogRoadsTest : public SampleProjectTest {
protected:
    // Project > Setup Device Wizard with the action playing the user.
    void RunWizard(CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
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

    // What the run view shows: its label and the value cells.
    static std::vector<std::string> RunViewShows(CRunDevOpView& view)
    {
        std::vector<std::string> shown{ShownText(view, CRunDevOpView::IDC_LABEL_PANEL).GetString()};
        for (int i = 0; i < view.GetShownParmCount(); ++i)
            shown.emplace_back(view.GetGrid().QuickGetText(1, 2 * i).GetString());
        return shown;
    }
};

// Fifteen minutes set on the Log page and programmed on the Finish page
// are what the logger's Setup sheet shows, also after the project (whose
// loggers are interrogated) is opened again.
TEST_F(ProjectSetupLogRoadsTest, LogPageIntervalsReachTheSetupSheetAfterTheProjectIsOpenedAgain)
{
    // A logger that takes a channel program, in place of the sample's pair.
    CSimProcess programmable;
    {
        std::string error;
        loggers.Stop();
        ASSERT_TRUE(programmable.Start(QUORIX_SOURCE_DIR "/tests/sim/prog_sim.py",
                                       {"--device", "addr=5,id=4660,model=595,ver=208/2"}, error))
            << error;
        comPort.reset();
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", programmable.PtyPath());
    }
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    ASSERT_TRUE(doc->GetDataSrc(logger.GetDataSrcIdx())->GetInterrogateSch()->IsEnabled());

    responder.AnswerMessageBox(IDYES); // program it
    RunWizard([&](CWnd& window) {
        auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
        NextToLogPage(window);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_logPg);
        CUserInput::Type(sheet.m_logPg, LogPg::IDC_LOG_INTERVAL, "15");
        CUserInput::Type(sheet.m_logPg, LogPg::IDC_SAMPLE_INTERVAL, "15");
        CUserInput::SetCheck(sheet.m_logPg, LogPg::IDC_INSTANTANEOUS, BST_CHECKED);
        CUserInput::Press(window, ID_WIZNEXT);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_finishPg);
        CUserInput::Press(sheet.m_finishPg, CKiv2_ProjSetup_FinishPg::IDC_PROGRAM);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_EQ(responder.MessageTexts().size(), 2u) << DiagText();
    ASSERT_EQ(std::string(responder.MessageTexts()[1].GetString()).rfind("Successfully programmed", 0), 0u)
        << responder.MessageTexts()[1].GetString();

    // File > Close, File > Open: the project as the file keeps it.
    app->CloseAllDocuments(TRUE);
    doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    doc->SelectDevice(0);
    CString logText;
    CString sampleText;
    responder.ExpectWindow([&](CWnd& sheet) {
        CWnd& page = *static_cast<CPropertySheet&>(sheet).GetActivePage();
        logText = ShownText(page, CKiv_DevSetup_PelkPg::IDC_LOG_INTERVAL);
        sampleText = ShownText(page, CKiv_DevSetup_PelkPg::IDC_SAMPLE_INTERVAL);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "ProjectSetup-programmed-logger-setup.png");
        CUserInput::Press(sheet, IDCANCEL);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDevice, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(logText, "15");
    EXPECT_EQ(sampleText, "15");
}

// Letters typed into an interval of the Log page are not dropped without a
// word: leaving the page says what the field wants and stays, and the
// logger's entry keeps its intervals.
TEST_F(ProjectSetupLogRoadsTest, LettersInAnIntervalAreRefusedWithAMessage)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode& logger = *doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    const CKiv_DevLibNode& entry = logger.GetLibNode();
    const int nLogBefore = entry.GetLogInterval();
    const int nSampleBefore = entry.GetSampleInterval();
    struct Field {
        int nID;
        const char* name;
    };
    for (const Field field : {Field{LogPg::IDC_LOG_INTERVAL, "Log Interval (minute)"},
                              Field{LogPg::IDC_SAMPLE_INTERVAL, "Sample Interval (minute)"}}) {
        const int nField = field.nID;
        SCOPED_TRACE(nField);
        CString typed;
        bool bStayed = false;
        responder.ClearMessageBoxes();
        RunWizard([&](CWnd& window) {
            auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
            NextToLogPage(window);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_logPg);
            TypeKeys(sheet.m_logPg, nField, "abc");
            typed = ShownText(sheet.m_logPg, nField);
            responder.ClearMessageBoxes();
            CUserInput::Press(window, ID_WIZNEXT);
            bStayed = sheet.GetActivePage() == &sheet.m_logPg;
            quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetup-log-letters.png");
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(typed, "abc");
        ASSERT_FALSE(responder.MessageTexts().empty());
        EXPECT_EQ(responder.MessageTexts().front(), "Please enter an integer.");
        // The box says which of the page's number fields it refused.
        EXPECT_EQ(responder.MessageBoxes().front().caption, field.name);
        EXPECT_TRUE(bStayed);
    }
    EXPECT_EQ(entry.GetLogInterval(), nLogBefore);
    EXPECT_EQ(entry.GetSampleInterval(), nSampleBefore);
}

// Closing the wizard halfway leaves the run view on the logger that was
// current, with its name and values, without another click in the tree.
TEST_F(ProjectSetupLogRoadsTest, ClosingTheWizardHalfwayKeepsTheRunViewOfTheCurrentLogger)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CRunDevOpView* view = RunView(*doc);
    ASSERT_NE(view, nullptr);
    CUserInput::Press(*view, CRunDevOpView::IDC_INTERROGATE);
    const std::vector<std::string> before = RunViewShows(*view);
    ASSERT_FALSE(before.front().empty());
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "ProjectSetup-run-view-before.png");
    const int nDataSrcsBefore = doc->GetDataSrcCount();
    // A logger added on the Logger page, then Close: the project has a
    // device more than it has storages.
    CScopedEnv com3("QUORIX_COM3", loggers.PtyPath());
    RunWizard([&](CWnd& window) {
        auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_LoggerPg& page = sheet.m_loggerPg;
        projectmaptest::ClickSite(page, *doc->m_SiteArray.GetSiteAt(0));
        projectmaptest::PickDevice(page, 0x00100001);
        responder.ExpectWindow([](CWnd& loggerSheet) {
            CWnd& loggerPage = *static_cast<CPropertySheet&>(loggerSheet).GetActivePage();
            projectmaptest::ChooseCom3(loggerPage);
            CUserInput::Type(loggerPage, CKiv2_SetupLoggerPg::IDC_LOGGER_ADDR, "5");
            CUserInput::Press(loggerSheet, ID_WIZFINISH);
        });
        CUserInput::Press(page, CKiv2_ProjSetup_BasePg::IDC_ADD);
        CUserInput::Press(window, IDCANCEL);
    });
    ASSERT_EQ(doc->GetDataSrcCount(), nDataSrcsBefore + 1) << DiagText();
    ASSERT_EQ(RunView(*doc), view);
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "ProjectSetup-closed-run-view.png");
    EXPECT_EQ(RunViewShows(*view), before);
}

} // namespace
