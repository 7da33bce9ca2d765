// Alarm actions reach the main frame's executors when an alarm becomes
// active, failed ones are retried up to the setting's limit, and actions
// no executor carries out are reported as not done.

#include "tests/shell/MainFrameTestSupport.h"

using namespace mainframetest;

namespace {

// Replaces the alarm's two default actions by actions of the types.
CAlarmObj& AddActions(CAlarmObj& alarm, std::initializer_list<int> types)
{
    alarm.GetActions().DeleteAll();
    for (int nType : types)
        alarm.GetActions().Add(new CAlarmAct(nType));
    return alarm;
}

} // namespace

class AlarmDispatchTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        frame = &CreateFrame();
        frame->ShowWindow(SW_SHOW);
        hooks.diagBar.texts.clear();
    }

    int TotalActivations() const
    {
        int nTotal = 0;
        for (CTestAlarmExe* pExe : hooks.executors)
            nTotal += pExe->nActivations;
        return nTotal;
    }

    CMainFrame* frame = nullptr;
};

TEST_F(AlarmDispatchTest, OnlyAChangeToActiveRunsTheActions)
{
    struct Case {
        int nWasActive;
        BOOL bActive;
        int nResult;
    };
    const Case cases[] = {{0, TRUE, 1}, {1, TRUE, 0}, {0, FALSE, 0}, {1, FALSE, 0}};
    for (const Case& c : cases) {
        CAlarmObj alarm;
        AddActions(alarm, {CAlarmAct::kSoundSpeaker});
        alarm.SetWasActive(c.nWasActive);
        alarm.SetActive(c.bActive);
        const int nBefore = TotalActivations();
        frame->ResetAlarmExecutors();
        EXPECT_EQ(frame->OnAlarmStateChange(&alarm, nullptr), c.nResult) << c.nWasActive << "->" << c.bActive;
        EXPECT_EQ(TotalActivations() - nBefore, c.nResult);
        EXPECT_EQ(frame->GetAlarmToolBar().IsWindowVisible(), c.nResult == 1);
    }
}

TEST_F(AlarmDispatchTest, EachActionGoesToItsExecutorAndOnlyDeviceActionsGetTheProject)
{
    CQuorixDoc doc;
    CAlarmObj alarm;
    AddActions(alarm, {CAlarmAct::kFlashMessage, CAlarmAct::kSoundSpeaker, CAlarmAct::kPlayWaveFile,
                       CAlarmAct::kDialVoicePhone, CAlarmAct::kSendEmail, CAlarmAct::kCreateFile, CAlarmAct::kSendSMS,
                       CAlarmAct::kTriggerSampler, CAlarmAct::kPulsePelkDIOOnce});
    EXPECT_EQ(frame->RunAlarmActions(&alarm, &doc, FALSE), 9);

    struct Expect {
        int nKind;
        int nActivations;
        CQuorixDoc* pDoc;
    };
    const Expect expected[] = {
        {CMainFrame::kExeFlashMsg, 1, nullptr},   {CMainFrame::kExeSpeaker, 1, nullptr},
        {CMainFrame::kExeWaveFile, 1, nullptr},   {CMainFrame::kExeDialPhone, 1, nullptr},
        {CMainFrame::kExeSendMail, 2, nullptr},   {CMainFrame::kExeCreateFile, 1, nullptr},
        {CMainFrame::kExeTriggerSampler, 1, &doc}, {CMainFrame::kExePulsePelkDIO, 1, &doc},
    };
    for (const Expect& e : expected) {
        CTestAlarmExe* pExe = hooks.Executor(e.nKind);
        ASSERT_NE(pExe, nullptr);
        EXPECT_EQ(pExe->nActivations, e.nActivations) << e.nKind;
        for (CQuorixDoc* pPassed : pExe->documents)
            EXPECT_EQ(pPassed, e.pDoc) << e.nKind;
    }
    EXPECT_EQ(frame->IsAnyAlarmActive(), 1);

    // E-mail and SMS share the send-mail executor: withdrawing the alarm
    // reaches it once per action.
    EXPECT_EQ(frame->DeactivateAlarm(&alarm), 9);
    EXPECT_EQ(hooks.Executor(CMainFrame::kExeSendMail)->nDeactivations, 2);
    EXPECT_EQ(hooks.Executor(CMainFrame::kExeSpeaker)->nDeactivations, 1);
    EXPECT_EQ(frame->IsAnyAlarmActive(), 0);
}

TEST_F(AlarmDispatchTest, AFailingActionIsRetriedUpToTheLimitAndDoesNotStopTheOthers)
{
    Profile().m_nNumAlarmRetry = 3;
    CTestAlarmExe* pMail = hooks.Executor(CMainFrame::kExeSendMail);
    pMail->bSucceed = FALSE;
    CAlarmObj alarm;
    AddActions(alarm, {CAlarmAct::kSendEmail, CAlarmAct::kSoundSpeaker});
    CAlarmAct& mail = *alarm.GetAction(0);

    CMainFrame::AlarmRunCounts counts;
    frame->RunAlarmActions(&alarm, nullptr, FALSE, &counts);
    EXPECT_EQ(counts.nFailed, 1);
    EXPECT_EQ(counts.nDone, 1);
    EXPECT_EQ(mail.GetTries(), 1);
    EXPECT_EQ(mail.IsFailed(), 1);
    EXPECT_EQ(hooks.Executor(CMainFrame::kExeSpeaker)->nActivations, 1);
    EXPECT_EQ(hooks.diagBar.texts.back(), "Try1: Fail activating alarm.\r\n");

    // Retry passes run only the failed action, until its count reaches the
    // limit; that pass says so.
    frame->RunAlarmActions(&alarm, nullptr, TRUE);
    EXPECT_EQ(mail.GetTries(), 2);
    frame->RunAlarmActions(&alarm, nullptr, TRUE);
    EXPECT_EQ(mail.GetTries(), 3);
    EXPECT_EQ(hooks.diagBar.texts.back(), "Quorix has reached the maximum number of retries.\r\n");
    frame->RunAlarmActions(&alarm, nullptr, TRUE, &counts);
    EXPECT_EQ(counts.nSkipped, 2);
    EXPECT_EQ(pMail->nActivations, 3);
    EXPECT_EQ(hooks.Executor(CMainFrame::kExeSpeaker)->nActivations, 1);

    // A later successful activation clears the retry state.
    pMail->bSucceed = TRUE;
    frame->RunAlarmActions(&alarm, nullptr, FALSE);
    EXPECT_EQ(mail.GetTries(), 0);
    EXPECT_EQ(mail.IsFailed(), 0);
}

TEST_F(AlarmDispatchTest, AMultiplePulseMakesTheAlarmInactiveEvenWhenItFailed)
{
    hooks.Executor(CMainFrame::kExePulsePelkDIO)->bSucceed = FALSE;
    CAlarmObj alarm;
    AddActions(alarm, {CAlarmAct::kPulsePelkDIOMultiple});
    alarm.SetActive(TRUE);
    EXPECT_EQ(frame->OnAlarmStateChange(&alarm, nullptr), 1);
    EXPECT_FALSE(alarm.IsActive());
    EXPECT_EQ(alarm.GetAction(0)->GetTries(), 1);
}

// Actions of types this program has no executor for, and kinds whose
// executor is missing, did nothing: they are reported as not done and are
// neither counted as carried out nor queued for retries.
TEST_F(AlarmDispatchTest, ActionsWithoutAnExecutorAreReportedAsNotDone)
{
    CAlarmObj alarm;
    AddActions(alarm, {CAlarmAct::kNone, CAlarmAct::kAnnounceAlarm, CAlarmAct::kModbusRelay, 42,
                       CAlarmAct::kSoundSpeaker});
    CMainFrame::AlarmRunCounts counts;
    EXPECT_EQ(frame->RunAlarmActions(&alarm, nullptr, FALSE, &counts), 5);
    // The empty "None" slot asks for nothing and is not reported.
    EXPECT_EQ(counts.nNotDone, 3);
    EXPECT_EQ(counts.nDone, 1);
    EXPECT_EQ(counts.nFailed, 0);
    EXPECT_EQ(hooks.diagBar.All().find("\"None\""), std::string::npos) << hooks.diagBar.All();
    EXPECT_NE(hooks.diagBar.All().find("\"Announce alarm\" (type 4) not carried out"), std::string::npos);
    EXPECT_NE(hooks.diagBar.All().find("\"Unknown\" (type 42) not carried out"), std::string::npos);
    EXPECT_EQ(alarm.GetAction(1)->IsFailed(), 0);
    EXPECT_EQ(frame->DeactivateAlarm(&alarm), 5);
}

TEST_F(AlarmDispatchTest, AKindWithoutItsExecutorIsNotDone)
{
    DestroyFrame();
    hooks.bWithExecutors = FALSE;
    hooks.executors.clear();
    CMainFrame& bare = CreateFrame();
    CAlarmObj alarm;
    AddActions(alarm, {CAlarmAct::kSendEmail});
    alarm.SetActive(TRUE);
    CMainFrame::AlarmRunCounts counts;
    bare.RunAlarmActions(&alarm, nullptr, FALSE, &counts);
    EXPECT_EQ(counts.nNotDone, 1);
    EXPECT_EQ(counts.nDone, 0);
    EXPECT_EQ(bare.IsAnyAlarmActive(), 0);
    bare.ResetAlarmExecutors();
}

TEST_F(AlarmDispatchTest, AnAlarmWithoutActionsStillShowsTheToolBarAndResetHidesIt)
{
    CAlarmObj alarm;
    alarm.SetActive(TRUE);
    EXPECT_EQ(frame->OnAlarmStateChange(&alarm, nullptr), 1);
    EXPECT_TRUE(frame->GetAlarmToolBar().IsWindowVisible());
    frame->ResetAlarmExecutors();
    EXPECT_FALSE(frame->GetAlarmToolBar().IsWindowVisible());
    for (CTestAlarmExe* pExe : hooks.executors)
        EXPECT_EQ(pExe->nResets, 1);
    // Hidden even when no alarm was active.
    frame->ShowAlarmToolbar(TRUE);
    frame->ResetAlarmExecutors();
    EXPECT_FALSE(frame->GetAlarmToolBar().IsWindowVisible());
}
