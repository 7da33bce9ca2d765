// The logger alarm page: the condition list it shows, what Remove and the
// action editor do to the working alarm, and what reaches the logger.

#include "DeviceSheetTestSupport.h"

#include "setup/device/CKiv2_DevSetupPelkAlarmPg.h"

#include "drivers/korvane/loggers/CKorvaneConfig.h"

namespace {

using devpage_test::DevicePageTest;
using AlarmPg = CKiv2_DevSetupPelkAlarmPg;

class LoggerAlarmPageTest : public DevicePageTest {
protected:
    CKorvaneConfig& Config() { return *dynamic_cast<CKorvaneConfig*>(dataSrc.GetDevConfig()); }

    // The configuration's alarm 0: on, conditions on the parameters given,
    // and one action when asked.
    void StoreAlarm(std::initializer_list<int> parms, bool bAction)
    {
        auto* pAlarm = new CPelkAlarmObj;
        pAlarm->m_nEnabled = 1;
        for (int nParm : parms) {
            auto* pCond = new CPelkAlarmCond;
            pCond->m_nParm = nParm;
            pCond->m_nOperator = 4;
            pCond->m_fValue = 12.5f;
            pAlarm->m_Conds.Add(pCond);
        }
        if (bAction) {
            auto* pAct = new CPelkAlarmAct;
            pAct->m_nAction = 20;
            pAlarm->m_Acts.Add(pAct);
        }
        Config().m_Alarms3.DeleteAll();
        Config().m_Alarms3.Add(pAlarm);
    }
};

TEST_F(LoggerAlarmPageTest, ConditionsAreListedByTextAndRemoveTakesTheSelectedOne)
{
    ASSERT_NE(dataSrc.GetDevConfig(), nullptr);
    StoreAlarm({5, 2}, true);
    std::vector<CString> before;
    std::vector<CString> after;
    CString actionAfter;
    CPelkAlarmObj working;
    CKiv2_DevSetupPelkAlarmPg page(&dataSrc);
    RunSheet(page, [&](CWnd& window) {
        CWnd& pg = sheet_test::Page(window);
        before = sheet_test::ListItems(pg, AlarmPg::IDC_CONDITIONS);
        quorix_test::SaveScreenshot(window.m_hWnd, "LoggerAlarmPage.png");
        EXPECT_FALSE(pg.GetDlgItem(AlarmPg::IDC_REMOVE)->IsWindowEnabled());
        CUserInput::Choose(pg, AlarmPg::IDC_CONDITIONS, 0);
        EXPECT_TRUE(pg.GetDlgItem(AlarmPg::IDC_REMOVE)->IsWindowEnabled());
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(pg, AlarmPg::IDC_REMOVE);
        after = sheet_test::ListItems(pg, AlarmPg::IDC_CONDITIONS);
        // The last condition goes with the alarm's action.
        CUserInput::Choose(pg, AlarmPg::IDC_CONDITIONS, 0);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(pg, AlarmPg::IDC_REMOVE);
        actionAfter = sheet_test::Text(pg, AlarmPg::IDC_ACTION_TEXT);
        working.CopyFrom(page.GetWorkingAlarm());
        CUserInput::Press(window, IDCANCEL);
    });
    const std::vector<CString> expectedBefore = {"Parameter ' 2' -  > 12.50", "Parameter ' 5' -  > 12.50"};
    EXPECT_EQ(before, expectedBefore);
    EXPECT_EQ(after, std::vector<CString>{"Parameter ' 5' -  > 12.50"});
    EXPECT_EQ(actionAfter, AlarmPg::kNotDefined);
    EXPECT_EQ(working.GetCondCount(), 0);
    EXPECT_EQ(working.GetActCount(), 0);
    // Cancel wrote nothing into the configuration.
    EXPECT_EQ(Config().m_Alarms3.GetAt(0)->GetCondCount(), 2);
}

TEST_F(LoggerAlarmPageTest, RefusedEditsAndWritesKeepTheSheetOpen)
{
    struct Case {
        const char* name;
        std::vector<int> parms;
        bool bAction = false;
        int nButton = 0;
        const char* message = "";
    };
    const Case cases[] = {
        {"an action needs a condition", {}, false, AlarmPg::IDC_EDIT_ACTION, AlarmPg::kNeedCondition},
        {"conditions need an action", {3}, false, IDOK, AlarmPg::kNoAction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Config().m_Alarms3.DeleteAll();
        if (!c.parms.empty())
            StoreAlarm({c.parms.front()}, c.bAction);
        responder.ClearMessageBoxes();
        bool bStayed = false;
        CKiv2_DevSetupPelkAlarmPg page(&dataSrc);
        const INT_PTR nResult = RunSheet(page, [&](CWnd& window) {
            CWnd& pg = sheet_test::Page(window);
            CUserInput::SetCheck(pg, AlarmPg::IDC_ENABLE, BST_CHECKED);
            if (c.nButton == IDOK)
                CUserInput::Press(window, IDOK);
            else
                pg.SendMessage(WM_COMMAND, static_cast<WPARAM>(c.nButton), 0);
            bStayed = window.IsWindowVisible() != FALSE;
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_TRUE(bStayed);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        EXPECT_EQ(page.GetWorkingAlarm().GetActCount(), 0);
    }
}

TEST_F(LoggerAlarmPageTest, AnUnchangedAlarmSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(4));
    StoreAlarm({1}, true);
    CKiv2_DevSetupPelkAlarmPg page(&dataSrc);
    const INT_PTR nResult = RunSheet(page, [&](CWnd& window) {
        CUserInput::Press(sheet_test::Page(window), AlarmPg::IDC_UPDATE);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_TRUE(responder.MessageTexts().empty());
    EXPECT_EQ(sim.CountEvents("RX 4"), 0);
}

TEST_F(LoggerAlarmPageTest, AFailedWriteKeepsTheEditsAndTheSheet)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(4, "", {"--fault", "silence"}));
    StoreAlarm({1}, true);
    bool bStayed = false;
    CKiv2_DevSetupPelkAlarmPg page(&dataSrc);
    RunSheet(page, [&](CWnd& window) {
        CUserInput::SetCheck(sheet_test::Page(window), AlarmPg::IDC_ENABLE, BST_UNCHECKED);
        CUserInput::Press(window, IDOK);
        bStayed = window.IsWindowVisible() != FALSE;
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_TRUE(bStayed);
    const auto texts = responder.MessageTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString(AlarmPg::kUpdateFailed)), texts.end());
    EXPECT_EQ(page.GetWorkingAlarm().m_nEnabled, 0);
    EXPECT_EQ(Config().m_Alarms3.GetAt(0)->m_nEnabled, 1);
}

} // namespace
