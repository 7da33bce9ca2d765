// The alarm setup dialog and its action dialog: the variables offered,
// conditions built with the buttons, what OK refuses, and the action slots
// edited through the action dialog.

#include "LiveAlarmDialogFixture.h"

#include "alarms/expression/ui/CAlarmSetupDlg.h"
#include "alarms/expression/ui/CDefQLVAlarmActionDlg.h"
#include "project/Alarm.h"
#include "project/AlarmModule.h"
#include "tests/support/Screenshot.h"

#include <functional>

namespace {

using SetupDlg = CAlarmSetupDlg;
using ActionDlg = CDefQLVAlarmActionDlg;
using alarmtest::Sample;

std::string TrimRight(std::string text)
{
    return text.erase(text.find_last_not_of(' ') + 1);
}

class AlarmSetupDialogTest : public LiveAlarmDialogTest {
protected:
    AlarmSetupDialogTest()
    {
        lake = AddDataSrc("Lake", 7, {{"Water Temp", "deg C"}, {"DO", "mg/L"}});
        river = AddDataSrc("River", 8, {{"Stage", "m"}});
        pond = AddDataSrc("Pond", 9, {{"Level", "m"}});
        DataSrc(river).SetEnabled(FALSE);
        DataSrc(pond).SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
    }

    // Runs the dialog (on the alarm, when given); act works on it as the
    // user and ends it.
    int Run(SetupDlg& dlg, std::function<void(CWnd&)> act, Alarm* pAlarm = nullptr)
    {
        dlg.SetDataProvider(&provider);
        dlg.SetAlarm(pAlarm);
        responder.ExpectWindow([&](CWnd& window) { act(window); });
        return static_cast<int>(dlg.DoModal());
    }

    // An action dialog the setup dialog opens for a slot: act fills it.
    void ExpectActionDialog(std::function<void(CWnd&)> act)
    {
        responder.ExpectWindow([act](CWnd& window) { act(window); });
    }

    static void ChooseType(CWnd& w, int nType) { CUserInput::Choose(w, ActionDlg::IDC_TYPE, nType); }

    // A whole alarm typed in: name, both conditions, windows, one e-mail
    // action.
    void FillValidAlarm(CWnd& w)
    {
        CUserInput::Type(w, SetupDlg::IDC_NAME, "Warm water");
        CUserInput::Type(w, SetupDlg::IDC_ALARM_EXPRESSION, "Water_Temp[deg_C]_0_0>=25");
        CUserInput::Type(w, SetupDlg::IDC_RESET_EXPRESSION, "Water_Temp[deg_C]_0_0<=20");
        CUserInput::Type(w, SetupDlg::IDC_ALARM_MINUTES, "15");
        CUserInput::Type(w, SetupDlg::IDC_RESET_MINUTES, "0");
        ExpectActionDialog([](CWnd& a) {
            ChooseType(a, AlarmAction::kEmail);
            CUserInput::Type(a, ActionDlg::IDC_ADDRESS, "ops@lake.test");
            CUserInput::Type(a, ActionDlg::IDC_MESSAGE, "Water is warm");
            CUserInput::Press(a, IDOK);
        });
        CUserInput::Press(w, SetupDlg::kSlotEditIDs[SetupDlg::kAlarmAction1]);
    }

    int lake = 0, river = 0, pond = 0;
};

// Disabled and deleted data sources offer no variables; names take the
// underscores and brackets the conditions need.
TEST_F(AlarmSetupDialogTest, TheListOffersTheVariablesOfEnabledDataSourcesOnly)
{
    SetupDlg dlg(&doc);
    Run(dlg, [](CWnd& w) { CUserInput::Press(w, IDCANCEL); });
    EXPECT_EQ(dlg.GetVariableNames(), (std::vector<std::string>{"Water_Temp[deg_C]_0_0", "DO[mg/L]_0_1"}));
}

// Each button appends its token and the separator to the chosen condition;
// values are checked; Delete Last takes back exactly the last token.
TEST_F(AlarmSetupDialogTest, TheButtonsBuildTheChosenConditionTokenByToken)
{
    SetupDlg dlg(&doc);
    Run(dlg, [&](CWnd& w) {
        const std::string sep = SetupDlg::kSeparator;
        CUserInput::Choose(w, SetupDlg::IDC_VARIABLES, 0);
        CUserInput::Press(w, SetupDlg::IDC_INSERT_PARAMETER);
        CUserInput::Press(w, SetupDlg::IDC_GREATER_EQUAL);
        const struct {
            const char* value;
            bool accepted;
        } values[] = {{"12", true}, {"3.5", true}, {"-7", true}, {".5", true}, {" - 4 ", true},
                      {"1.2.3", false}, {"12a", false}, {"", false}, {"-", false}, {".", false}};
        std::string expected = "Water_Temp[deg_C]_0_0" + sep + ">=" + sep;
        for (const auto& v : values) {
            SCOPED_TRACE(v.value);
            CUserInput::Type(w, SetupDlg::IDC_VALUE, v.value);
            CUserInput::Press(w, SetupDlg::IDC_INSERT_VALUE);
            if (v.accepted) {
                CString stripped = v.value;
                stripped.Remove(' ');
                expected += std::string(stripped.GetString()) + sep;
            }
            EXPECT_EQ(Text(w, SetupDlg::IDC_ALARM_EXPRESSION), expected);
        }
        for (int i = 0; i < 5; ++i)
            CUserInput::Press(w, SetupDlg::IDC_DELETE_LAST);
        // The blanks before a removed token stay; they separate nothing.
        EXPECT_EQ(TrimRight(Text(w, SetupDlg::IDC_ALARM_EXPRESSION)), "Water_Temp[deg_C]_0_0" + sep + ">=");
        CUserInput::Press(w, SetupDlg::IDC_DELETE_LAST);
        CUserInput::Press(w, SetupDlg::IDC_DELETE_LAST);
        EXPECT_EQ(Text(w, SetupDlg::IDC_ALARM_EXPRESSION), "");

        CUserInput::SetCheck(w, SetupDlg::IDC_EDIT_RESET, BST_CHECKED);
        const struct {
            int button;
            const char* token;
        } buttons[] = {{SetupDlg::IDC_OPEN, "("},          {SetupDlg::IDC_LESS_EQUAL, "<="}, {SetupDlg::IDC_CLOSE, ")"},
                       {SetupDlg::IDC_OR, "|"},            {SetupDlg::IDC_AND, "&"},         {SetupDlg::IDC_GREATER_EQUAL, ">="}};
        expected.clear();
        for (const auto& b : buttons) {
            CUserInput::Press(w, b.button);
            expected += std::string(b.token) + sep;
        }
        EXPECT_EQ(Text(w, SetupDlg::IDC_RESET_EXPRESSION), expected);
        EXPECT_EQ(Text(w, SetupDlg::IDC_ALARM_EXPRESSION), "");
        CUserInput::Press(w, SetupDlg::IDC_DELETE_LAST);
        EXPECT_EQ(TrimRight(Text(w, SetupDlg::IDC_RESET_EXPRESSION)), "(" + sep + "<=" + sep + ")" + sep + "|" + sep + "&");
        CUserInput::Press(w, IDCANCEL);
    });
}

// A value inserted with a minus sign is a negative number in the condition:
// DO >= -7 holds for -5 and -6. Read as a name, "-7" would stand for the
// variable its digits decode to (the water temperature, 10 and 11) and the
// condition would fail.
TEST_F(AlarmSetupDialogTest, AnInsertedNegativeValueIsANumberWhenTheAlarmIsEvaluated)
{
    const long long t0 = CTime(2026, 1, 20, 6, 0, 0).GetTime();
    Store(lake, 0, {Sample(t0 - 120, 10.0), Sample(t0 - 60, 11.0)});
    Store(lake, 1, {Sample(t0 - 120, -5.0), Sample(t0 - 60, -6.0)});
    SetupDlg dlg(&doc);
    ASSERT_EQ(Run(dlg,
                  [&](CWnd& w) {
                      FillValidAlarm(w);
                      CUserInput::Type(w, SetupDlg::IDC_ALARM_EXPRESSION, "");
                      CUserInput::Choose(w, SetupDlg::IDC_VARIABLES, 1);
                      CUserInput::Press(w, SetupDlg::IDC_INSERT_PARAMETER);
                      CUserInput::Press(w, SetupDlg::IDC_GREATER_EQUAL);
                      CUserInput::Type(w, SetupDlg::IDC_VALUE, "-7");
                      CUserInput::Press(w, SetupDlg::IDC_INSERT_VALUE);
                      CUserInput::Press(w, IDOK);
                  }),
              IDOK);
    AlarmModule module;
    auto pAlarm = std::make_unique<Alarm>();
    ASSERT_TRUE(pAlarm->SetAlarmExpression(dlg.m_strAlarmExpression.GetString())) << dlg.m_strAlarmExpression;
    ASSERT_TRUE(pAlarm->SetResetExpression(dlg.m_strResetExpression.GetString()));
    pAlarm->SetAlarmSeconds(15 * 60);
    Alarm& alarm = *pAlarm;
    module.AddAlarm(std::move(pAlarm));
    module.SetDataProvider(&provider);
    module.ProcessAlarmsAt(&doc, CTime(t0));
    EXPECT_EQ(alarm.GetAlarmVariables(), std::vector<std::string>{"DO[mg/L]_0_1"});
    EXPECT_EQ(alarm.GetAlarmSampleCount(), 2);
    EXPECT_TRUE(alarm.IsOn());
}

TEST_F(AlarmSetupDialogTest, OkRefusesWhatIsMissingOrBadlyFormedInOneMessage)
{
    const std::string all = "Enter a name for the alarm!\n"
                            "Define an alarm expression!\n"
                            "Define an reset expression!\n"
                            "Enter positive integer for minutes alarm must be true!\n"
                            "Enter positive integer for minutes reset condition must be true!\n"
                            "Must define at least 1 alarm action\n.";
    const struct {
        const char* what;
        std::function<void(CWnd&)> spoil;
        std::string message;
    } cases[] = {
        {"nothing filled", [](CWnd& w) {
             for (int id : {SetupDlg::IDC_NAME, SetupDlg::IDC_ALARM_EXPRESSION, SetupDlg::IDC_RESET_EXPRESSION,
                            SetupDlg::IDC_ALARM_MINUTES, SetupDlg::IDC_RESET_MINUTES})
                 CUserInput::Type(w, id, "");
         }, all},
        {"badly formed conditions", [](CWnd& w) {
             CUserInput::Type(w, SetupDlg::IDC_ALARM_EXPRESSION, "A>1)");
             CUserInput::Type(w, SetupDlg::IDC_RESET_EXPRESSION, "&A");
         }, "Badly formmed alarm expression, check syntax!\nBadly formmed reset expression, check syntax!\n"},
        {"minutes -5 and 1.5", [](CWnd& w) {
             CUserInput::Type(w, SetupDlg::IDC_ALARM_MINUTES, "-5");
             CUserInput::Type(w, SetupDlg::IDC_RESET_MINUTES, "1.5");
         }, "Enter positive integer for minutes alarm must be true!\n"
            "Enter positive integer for minutes reset condition must be true!\n"},
        {"minutes 0 and 15", [](CWnd& w) {
             CUserInput::Type(w, SetupDlg::IDC_ALARM_MINUTES, "0");
             CUserInput::Type(w, SetupDlg::IDC_RESET_MINUTES, "15");
         }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        SetupDlg dlg(&doc);
        const int result = Run(dlg, [&](CWnd& w) {
            FillValidAlarm(w);
            c.spoil(w);
            if (c.message == all)
                ExpectActionDialog([](CWnd& a) {
                    ChooseType(a, AlarmAction::kNone);
                    CUserInput::Press(a, IDOK);
                });
            if (c.message == all)
                CUserInput::Press(w, SetupDlg::kSlotEditIDs[SetupDlg::kAlarmAction1]);
            CUserInput::Press(w, IDOK);
            if (!c.message.empty()) {
                EXPECT_TRUE(w.m_hWnd->isVisible()) << "the dialog stays open";
                CUserInput::Press(w, IDCANCEL);
            }
        });
        EXPECT_EQ(result, c.message.empty() ? IDOK : IDCANCEL);
        if (c.message.empty()) {
            EXPECT_TRUE(responder.MessageBoxes().empty());
            continue;
        }
        ASSERT_EQ(responder.MessageBoxes().size(), 1u);
        EXPECT_EQ(std::string(responder.MessageBoxes()[0].text.GetString()), c.message);
        EXPECT_EQ(std::string(responder.MessageBoxes()[0].caption.GetString()), SetupDlg::kErrorCaption);
    }
}

// Opened on an alarm, the dialog shows it; an e-mail action switched to
// "Set Pelk DIO 0" with a logger becomes a logger-output action, "None"
// empties a slot, and the alarm's own actions are not touched.
TEST_F(AlarmSetupDialogTest, EditingAnAlarmShowsItAndActionDialogsReplaceTheSlotsCopies)
{
    Alarm alarm;
    alarm.SetName("Low oxygen");
    ASSERT_TRUE(alarm.SetAlarmExpression("DO[mg/L]_0_1<=4"));
    ASSERT_TRUE(alarm.SetResetExpression("DO[mg/L]_0_1>=5"));
    alarm.SetAlarmSeconds(600);
    alarm.SetResetSeconds(1800);
    alarm.SetEnabled(false);
    alarm.SetResetActionEnabled(true);
    auto pEmail = std::make_unique<AlarmActionEmail>();
    pEmail->SetAddress("ops@lake.test");
    pEmail->SetMessage("Oxygen is low");
    alarm.SetAlarmAction1(std::move(pEmail));
    auto pClear = std::make_unique<CAlarmActionPelkDIO>(AlarmAction::kClearPelkDIO);
    pClear->SetDeviceID(8);
    pClear->SetChannel(0);
    pClear->SetState(0);
    alarm.SetResetAction1(std::move(pClear));

    SetupDlg dlg(&doc);
    ASSERT_EQ(Run(dlg,
                  [&](CWnd& w) {
                      EXPECT_EQ(Text(w, SetupDlg::IDC_NAME), "Low oxygen");
                      EXPECT_EQ(Text(w, SetupDlg::IDC_ALARM_EXPRESSION), "DO[mg/L]_0_1<=4");
                      EXPECT_EQ(Text(w, SetupDlg::IDC_ALARM_MINUTES), "10");
                      EXPECT_EQ(Text(w, SetupDlg::IDC_RESET_MINUTES), "30");
                      EXPECT_TRUE(w.IsDlgButtonChecked(SetupDlg::IDC_DISABLE_ALARM));
                      EXPECT_TRUE(w.IsDlgButtonChecked(SetupDlg::IDC_ENABLE_RESET));
                      EXPECT_EQ(Text(w, SetupDlg::kSlotNameIDs[0]), GetActionTypeName(AlarmAction::kEmail));
                      EXPECT_EQ(Text(w, SetupDlg::kSlotNameIDs[1]), "None");
                      EXPECT_EQ(Text(w, SetupDlg::kSlotNameIDs[2]), GetActionTypeName(AlarmAction::kClearPelkDIO));
                      EXPECT_TRUE(quorix_test::SaveScreenshot(w.m_hWnd, "live-alarm-setup-dialog.png"));
                      ExpectActionDialog([](CWnd& a) {
                          EXPECT_EQ(Text(a, ActionDlg::IDC_ADDRESS), "ops@lake.test");
                          EXPECT_TRUE(a.GetDlgItem(ActionDlg::IDC_ADDRESS)->IsWindowVisible());
                          EXPECT_FALSE(a.GetDlgItem(ActionDlg::IDC_LOGGER)->IsWindowVisible());
                          ChooseType(a, AlarmAction::kSetPelkDIO);
                          EXPECT_FALSE(a.GetDlgItem(ActionDlg::IDC_ADDRESS)->IsWindowVisible());
                          EXPECT_TRUE(a.GetDlgItem(ActionDlg::IDC_LOGGER)->IsWindowVisible());
                          CUserInput::Press(a, IDOK);
                          ASSERT_TRUE(a.m_hWnd->isVisible()) << "no logger chosen yet";
                          CUserInput::Choose(a, ActionDlg::IDC_LOGGER, 0);
                          EXPECT_TRUE(quorix_test::SaveScreenshot(a.m_hWnd, "live-alarm-action-dialog.png"));
                          CUserInput::Press(a, IDOK);
                      });
                      CUserInput::Press(w, SetupDlg::kSlotEditIDs[SetupDlg::kAlarmAction1]);
                      ExpectActionDialog([](CWnd& a) {
                          CUserInput::Choose(a, ActionDlg::IDC_LOGGER, 1);
                          EXPECT_EQ(Text(a, ActionDlg::IDC_LOGGER), "River [8]");
                          ChooseType(a, AlarmAction::kNone);
                          CUserInput::Press(a, IDOK);
                      });
                      CUserInput::Press(w, SetupDlg::kSlotEditIDs[SetupDlg::kResetAction1]);
                      EXPECT_EQ(Text(w, SetupDlg::kSlotNameIDs[0]), GetActionTypeName(AlarmAction::kSetPelkDIO));
                      EXPECT_EQ(Text(w, SetupDlg::kSlotNameIDs[2]), "None");
                      CUserInput::Press(w, IDOK);
                  },
                  &alarm),
              IDOK);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{ActionDlg::kSelectLogger});
    const auto* pOutput = dynamic_cast<const CAlarmActionPelkDIO*>(dlg.GetAction(SetupDlg::kAlarmAction1));
    ASSERT_NE(pOutput, nullptr);
    EXPECT_EQ(pOutput->GetType(), AlarmAction::kSetPelkDIO);
    EXPECT_EQ(pOutput->GetDeviceID(), 7);
    EXPECT_EQ(pOutput->GetChannel(), 0);
    EXPECT_EQ(pOutput->GetState(), 1);
    EXPECT_EQ(dlg.GetAction(SetupDlg::kResetAction1), nullptr);
    EXPECT_EQ(alarm.GetAlarmAction1()->GetType(), AlarmAction::kEmail) << "only the copies change";
}

TEST_F(AlarmSetupDialogTest, TheActionDialogRefusesAnEmptyMessageOrAddress)
{
    const struct {
        const char* message;
        const char* address;
        const char* refusal;
    } cases[] = {{"  ", "ops@lake.test", ActionDlg::kEmptyMessage},
                 {"Warm", " ", ActionDlg::kEmptyAddress},
                 {" Warm ", " ops@lake.test ", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        responder.ClearMessageBoxes();
        ActionDlg dlg(&doc, nullptr);
        responder.ExpectWindow([&](CWnd& a) {
            EXPECT_FALSE(a.GetDlgItem(ActionDlg::IDC_ADDRESS)->IsWindowVisible());
            ChooseType(a, AlarmAction::kEmail);
            CUserInput::Type(a, ActionDlg::IDC_MESSAGE, c.message);
            CUserInput::Type(a, ActionDlg::IDC_ADDRESS, c.address);
            CUserInput::Press(a, IDOK);
            if (c.refusal != nullptr)
                CUserInput::Press(a, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), c.refusal != nullptr ? IDCANCEL : IDOK);
        if (c.refusal != nullptr) {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.refusal});
        } else {
            EXPECT_EQ(dlg.m_strMessage, "Warm");
            EXPECT_EQ(dlg.m_strAddress, "ops@lake.test");
        }
    }
}

} // namespace
