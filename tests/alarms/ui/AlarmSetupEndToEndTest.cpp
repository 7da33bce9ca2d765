// The alarm and data-flag setup end to end in the program, on the sample
// project: from the Project menu a high alarm with an e-mail action is
// added to the inlet logger's temperature, copied to its two other
// parameters and to the outfall logger, and tested, which mails it through
// the program's executor to a real SMTP server on loopback; OK saves the
// project. A data-flag rule is then added to the temperature the same way.

#include "alarms/CAlarmObjArray.h"
#include "core/CDebugObj.h"
#include "alarms/ui/AlarmDialogs.h"
#include "alarms/ui/CAlarmActDlg.h"
#include "alarms/ui/CCopyAlarmDlg.h"
#include "alarms/ui/CCopyMultiAlarmDlg.h"
#include "alarms/ui/CKiv2_DefAlarmDlg.h"
#include "alarms/ui/CKiv2_DefDataFlgDlg.h"
#include "alarms/ui/CKiv2_SetupQuorixAlarmDlg.h"
#include "alarms/ui/CKiv2_SetupQuorixDataFlgDlg.h"
#include "platform/ui/CListCtrl.h"
#include "tests/alarms/threshold/ExecutorTestSupport.h"
#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/SampleProjectFixture.h"
#include "tests/sim/TestSmtpServer.h"
#include "tests/support/Screenshot.h"
#include "tests/support/EventWait.h"


namespace {

// Long, since only a failure waits it out.
constexpr int kMailWaitMs = 60000;

} // namespace

class AlarmSetupEndToEnd : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        RegisterAlarmDialogs();
        const std::string mailFolder = (home.Path() / "mail").string();
        fs::create_directories(mailFolder);
        std::string error;
        ASSERT_TRUE(smtp.Start(mailFolder, {}, error)) << error;
    }

    void UseSmtpServer()
    {
        executortest::UseTestSmtpServer(GetAppProfile(), smtp.Port());
        GetAppProfile().m_bTestSuccess = TRUE;
    }

    void Choose(UINT nID)
    {
        ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, nID), "") << nID;
    }

    bool WaitForMail()
    {
        return quorix_test::WaitUntil([this] { return !smtp.Mails().empty(); }, kMailWaitMs);
    }

    static int AlarmCount(CQuorixDoc& doc, int nDataSrc, int nParm)
    {
        const CAlarmObjArray* pAlarms = GetThresholdAlarms(doc.GetDataSrc(nDataSrc)->GetParmObj(nParm));
        return pAlarms != nullptr ? pAlarms->GetSize() : -1;
    }

    mailtest::CTestSmtpServer smtp;
};

TEST_F(AlarmSetupEndToEnd, AHighMailAlarmIsAddedCopiedTestedAndADataFlagAdded)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    UseSmtpServer();
    GetDebugObj().SetEnabled(TRUE);
    doc->SelectDevice(0);
    const auto savedBefore = fs::last_write_time(ProjectPath());

    bool bMailArrived = false;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Press(window, CKiv2_SetupQuorixAlarmDlg::IDC_ADD);
        CUserInput::Choose(window, CKiv2_SetupQuorixAlarmDlg::IDC_ALARM_LIST, 0);
        CUserInput::Press(window, CKiv2_SetupQuorixAlarmDlg::IDC_COPY_ONE);
        CUserInput::Press(window, CKiv2_SetupQuorixAlarmDlg::IDC_COPY_ALL);
        CUserInput::Press(window, CKiv2_SetupQuorixAlarmDlg::IDC_TEST);
        bMailArrived = WaitForMail();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "setup-quorix-alarm-sample.png"));
        CUserInput::Press(window, IDOK);
    });
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Choose(window, CKiv2_DefAlarmDlg::IDC_TYPE, CAlarmObj::kHighThreshold);
        CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_SET_VALUE1, "25");
        CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_RESET_VALUE, "20");
        CUserInput::Press(window, CKiv2_DefAlarmDlg::IDC_EDIT_ACTION1);
        CUserInput::Press(window, IDOK);
    });
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Choose(window, CAlarmActDlg::IDC_ACTION, FindAlarmActRow(CAlarmAct::kSendEmail));
        CUserInput::Type(window, CAlarmActDlg::IDC_ADDRESS, "operator@quorix.test");
        CUserInput::Type(window, CAlarmActDlg::IDC_MESSAGE, "Temperature alarm test");
        CUserInput::Press(window, 977);
    });
    responder.ExpectWindow([](CWnd& window) {
        auto* pList = static_cast<CListCtrl*>(window.GetDlgItem(CCopyAlarmDlg::IDC_PARMS));
        pList->SetCheck(0);
        pList->SetCheck(1);
        CUserInput::Press(window, CCopyAlarmDlg::IDC_COPY);
        CUserInput::Press(window, CCopyAlarmDlg::IDC_CLOSE);
    });
    responder.ExpectWindow([](CWnd& window) {
        static_cast<CListCtrl*>(window.GetDlgItem(CCopyMultiAlarmDlg::IDC_PARMS))->SetCheck(0);
        static_cast<CListCtrl*>(window.GetDlgItem(CCopyMultiAlarmDlg::IDC_DATASRCS))->SetCheck(0);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "copy-alarm-to-devices-sample.png"));
        CUserInput::Press(window, CCopyMultiAlarmDlg::IDC_COPY);
        CUserInput::Press(window, CCopyMultiAlarmDlg::IDC_CLOSE);
    });
    Choose(CQuorixDoc::kCmdSetupQuorixAlarm);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Successfully copied alarm to 2 parameters.",
                                                    "Successfully copied alarm from 1 parameters to 1 data source."}));
    for (int nParm = 0; nParm < 3; ++nParm)
        EXPECT_EQ(AlarmCount(*doc, 0, nParm), 1) << nParm;
    EXPECT_EQ(AlarmCount(*doc, 1, 0), 1);
    EXPECT_EQ(AlarmCount(*doc, 1, 1), 0);
    const CAlarmObj* pTested = GetThresholdAlarms(doc->GetDataSrc(0)->GetParmObj(0))->GetAt(0);
    EXPECT_FALSE(pTested->IsActive());
    EXPECT_EQ(pTested->GetAction(0)->GetTries(), 0);
    EXPECT_TRUE(fs::last_write_time(ProjectPath()) != savedBefore);

    ASSERT_TRUE(bMailArrived) << DiagText();
    const std::optional<mailtest::ParsedMail> mail = smtp.OnlyMail();
    ASSERT_TRUE(mail.has_value());
    EXPECT_EQ((*mail)["to"], "operator@quorix.test");
    EXPECT_TRUE(Contains(mail->BodyText(), "Temperature alarm test")) << mail->BodyText();
    EXPECT_TRUE(Contains(DiagText(), "Testing alarm...")) << DiagText();
    EXPECT_TRUE(Contains(DiagText(), "Finish testing alarm.")) << DiagText();

    // ---- A data-flag rule on the temperature.
    responder.ClearMessageBoxes();
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Press(window, CKiv2_SetupQuorixDataFlgDlg::IDC_ADD);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "setup-quorix-data-flag-sample.png"));
        CUserInput::Press(window, CKiv2_SetupQuorixDataFlgDlg::IDC_CLOSE);
    });
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Choose(window, CKiv2_DefDataFlgDlg::IDC_CONDITION, CParmFlg::CondGreater);
        CUserInput::Type(window, CKiv2_DefDataFlgDlg::IDC_VALUE_A, "40");
        CUserInput::Choose(window, CKiv2_DefDataFlgDlg::IDC_FLAG, 2);
        CUserInput::Press(window, IDOK);
    });
    Choose(CQuorixDoc::kCmdSetupQuorixDataFlag);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    const CParmFlgArray& flags = doc->GetDataSrc(0)->GetParmObj(0)->GetDataFlags();
    ASSERT_EQ(flags.GetSize(), 1);
    EXPECT_EQ(flags.GetAt(0)->m_nCondition, CParmFlg::CondGreater);
    EXPECT_EQ(flags.GetAt(0)->m_dValA, 40.0);
    EXPECT_EQ(flags.GetAt(0)->m_nDataFlag, 2);
    EXPECT_TRUE(Messages().empty());
}
