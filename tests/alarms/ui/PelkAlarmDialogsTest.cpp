// The Pelk logger's alarm condition and action dialogs, driven as a user
// would: what each offers, which entries OK refuses (the dialog staying
// open with the logger's messages), and what it stores.

#include "alarms/ui/CKiv2_DefPelkAlarmDlgs.h"
#include "alarms/ui/CKiv2_DefPelkCtrlOutputDlg.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/Screenshot.h"

#include "datasrc/CParmObj.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

namespace {

using ActDlg = CKiv2_DefPelkAlarmActDlg;
using CondDlg = CKiv2_DefPelkAlarmCondDlg;
using OutputDlg = CKiv2_DefPelkCtrlOutputDlg;

class PelkAlarmDialogs : public ::testing::Test {
protected:
    PelkAlarmDialogs()
    {
        TestApplication();
        SetSettingsServices(&settings);
        CString errors;
        loaded = AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors);
    }
    ~PelkAlarmDialogs() override { SetSettingsServices(nullptr); }

    // The item of the combo whose data is the value; -1 when none.
    static int ItemWithData(CWnd& dialog, int nID, DWORD_PTR value)
    {
        auto* pCombo = static_cast<CComboBox*>(CWnd::FromHandlePermanent(dialog.GetDlgItem(nID)->m_hWnd));
        for (int i = 0; pCombo != nullptr && i < pCombo->GetCount(); ++i) {
            if (pCombo->GetItemData(i) == value)
                return i;
        }
        return -1;
    }
    static std::vector<DWORD_PTR> ItemData(CWnd& dialog, int nID)
    {
        auto* pCombo = static_cast<CComboBox*>(CWnd::FromHandlePermanent(dialog.GetDlgItem(nID)->m_hWnd));
        std::vector<DWORD_PTR> data;
        for (int i = 0; pCombo != nullptr && i < pCombo->GetCount(); ++i)
            data.push_back(pCombo->GetItemData(i));
        return data;
    }

    CSettingsSet settings;
    CScriptedResponder responder;
    bool loaded = false;
};

TEST_F(PelkAlarmDialogs, OutputActionPulseWidthsAndChannels)
{
    ASSERT_TRUE(loaded);
    struct Case {
        const char* what;
        int nCode;
        int nStoredChannel;
        const char* pulse;
        const char* refusal; // null: accepted
    };
    const Case cases[] = {
        {"3000 ms", 4, 0, "3000", nullptr},
        {"3001 ms", 4, 0, "3001", "Pulse width must be from 10ms and 3000ms."},
        {"15 ms", 29, 1, "15", "Pulse width must be in multiple of 10ms."},
        {"no pulse shown, still checked", 1, 0, "5", "Pulse width must be from 10ms and 3000ms."},
        {"channel 2 hidden without the advanced interface", 1, 2, "100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        ActDlg dialog(nullptr);
        dialog.m_nKind = 1;
        dialog.m_Act.m_nAction = c.nCode;
        dialog.m_Act.m_nOutput = c.nStoredChannel;
        responder.ExpectWindow([&](CWnd& window) {
            EXPECT_EQ(ItemData(window, ActDlg::IDC_ACTION), (std::vector<DWORD_PTR>{1, 2, 4, 29, 7, 10, 31, 18, 35}));
            EXPECT_EQ(ItemData(window, ActDlg::IDC_CHANNEL).size(), 2u);
            CUserInput::Type(window, ActDlg::IDC_PULSE_WIDTH, c.pulse);
            CUserInput::Press(window, IDOK);
            if (c.refusal == nullptr)
                return;
            ASSERT_NE(window.m_hWnd, nullptr);
            const std::vector<CString> texts = responder.MessageTexts();
            if (*c.refusal != 0) {
                ASSERT_EQ(texts.size(), 1u);
                EXPECT_EQ(std::string(texts[0]), c.refusal);
            } else {
                EXPECT_TRUE(texts.empty());
            }
            CUserInput::Press(window, IDCANCEL);
        });
        const INT_PTR nResult = dialog.DoModal();
        EXPECT_EQ(nResult, c.refusal == nullptr ? IDOK : IDCANCEL);
        if (c.refusal == nullptr) {
            EXPECT_EQ(dialog.m_Act.m_nPulseWidth, 3000);
        }
    }
}

TEST_F(PelkAlarmDialogs, AlarmActionIntervalsAndMessages)
{
    ASSERT_TRUE(loaded);
    struct Case {
        const char* what;
        DWORD dwDevType;
        int nCode;
        const char* sample;
        const char* log;
        const char* refusal;
    };
    const Case cases[] = {
        {"both 0", 0x100004, 18, "0", "0", nullptr},
        {"log 10 of sample 5", 0x100007, 18, "5", "10", nullptr},
        {"log 10 of sample 3", 0x100004, 18, "3", "10", "Log interval must be multiple of sample interval."},
        {"log below sample", 0x100004, 18, "3", "2", "Log interval must be greater than sample interval."},
        {"e-mail from a cellular logger", 0x100004, 19, "0", "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        ActDlg dialog(nullptr);
        dialog.m_dwDevType = c.dwDevType;
        dialog.m_Act.m_nAction = c.nCode;
        dialog.m_Act.m_strDestination = "ops@lake.test";
        responder.ExpectWindow([&](CWnd& window) {
            EXPECT_EQ(ItemData(window, ActDlg::IDC_ACTION), (std::vector<DWORD_PTR>{18, 19, 20}));
            CUserInput::Type(window, ActDlg::IDC_SAMPLE_INTERVAL, c.sample);
            CUserInput::Type(window, ActDlg::IDC_LOG_INTERVAL, c.log);
            if (c.nCode == 19) {
                EXPECT_TRUE(window.GetDlgItem(ActDlg::IDC_DESTINATION)->IsWindowVisible());
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "pelk-alarm-action-email.png"));
            }
            CUserInput::Press(window, IDOK);
            if (c.refusal == nullptr)
                return;
            ASSERT_NE(window.m_hWnd, nullptr);
            const std::vector<CString> texts = responder.MessageTexts();
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(std::string(texts.back()), c.refusal);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), c.refusal == nullptr ? IDOK : IDCANCEL);
        if (c.refusal == nullptr && c.nCode == 18) {
            EXPECT_EQ(dialog.m_Act.m_nLogInterval, std::atoi(c.log) * 60);
        }
    }

    // A logger without a modem offers only the interval action.
    ActDlg plain(nullptr);
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_EQ(ItemData(window, ActDlg::IDC_ACTION), (std::vector<DWORD_PTR>{18}));
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(plain.DoModal(), IDCANCEL);
}

TEST_F(PelkAlarmDialogs, AConditionNeedsAnOperatorBeforeOK)
{
    ASSERT_TRUE(loaded);
    datasrctest::CTestAcquisitionServices services;
    datasrctest::CTestParmSrc parmSrc(services);
    datasrctest::CTestDataSrc dataSrc(&parmSrc);
    for (const char* name : {"Level", "Flow"}) {
        auto* pParm = new CParmObj;
        pParm->SetCustomText(TRUE);
        pParm->SetLongName(name);
        pParm->SetLongUnit("m");
        dataSrc.InsertParmObj(pParm, -1);
    }

    CondDlg dialog(&dataSrc, nullptr);
    dialog.m_nKind = 1;
    responder.ExpectWindow([&](CWnd& window) {
        CString title;
        window.GetWindowText(title);
        EXPECT_EQ(std::string(title), "Pelk Control Output Condition");
        EXPECT_FALSE(window.GetDlgItem(CondDlg::IDC_RESET_CONDITION)->IsWindowVisible());
        // No operator chosen yet: OK does nothing.
        CUserInput::Press(window, IDOK);
        ASSERT_NE(window.m_hWnd, nullptr);
        CUserInput::Choose(window, CondDlg::IDC_PARM, 1);
        CUserInput::Choose(window, CondDlg::IDC_CONDITION, ItemWithData(window, CondDlg::IDC_CONDITION, 8));
        CUserInput::Type(window, CondDlg::IDC_VALUE, "2.5");
        CUserInput::Type(window, CondDlg::IDC_HYSTERESIS, "0.25");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "pelk-alarm-condition.png"));
        CUserInput::Press(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_Cond.m_nParm, 1);
    EXPECT_EQ(dialog.m_Cond.m_nOperator, 8);
    EXPECT_FLOAT_EQ(dialog.m_Cond.m_fValue, 2.5f);
    EXPECT_FLOAT_EQ(dialog.m_Cond.m_fHysteresis, 0.25f);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// A control output built from nothing: two conditions linked to each
// other, the output action, the refusals of OK, and removing the last
// condition taking the action with it.
TEST_F(PelkAlarmDialogs, AControlOutputLinksItsConditionsAndNeedsAnAction)
{
    ASSERT_TRUE(loaded);
    datasrctest::CTestAcquisitionServices services;
    datasrctest::CTestParmSrc parmSrc(services);
    datasrctest::CTestDataSrc dataSrc(&parmSrc);
    auto* pParm = new CParmObj;
    pParm->SetCustomText(TRUE);
    pParm->SetLongName("Level");
    pParm->SetLongUnit("m");
    dataSrc.InsertParmObj(pParm, -1);

    const auto addCondition = [this](const char* value) {
        responder.ExpectWindow([this, value](CWnd& window) {
            CUserInput::Choose(window, CondDlg::IDC_PARM, 0);
            CUserInput::Choose(window, CondDlg::IDC_CONDITION, ItemWithData(window, CondDlg::IDC_CONDITION, 4));
            CUserInput::Type(window, CondDlg::IDC_VALUE, value);
            CUserInput::Press(window, IDOK);
        });
    };
    OutputDlg dialog(&dataSrc, nullptr);
    dialog.m_nKind = 1;
    dialog.m_Obj.m_nEnabled = 1;
    dialog.m_Obj.m_strName = "   ";
    CPelkAlarmObj untouched;
    responder.ExpectWindow([&](CWnd& window) {
        CString output;
        window.GetDlgItemText(OutputDlg::IDC_OUTPUT, output);
        EXPECT_EQ(std::string(output), "Not defined");
        EXPECT_FALSE(window.GetDlgItem(OutputDlg::IDC_EDIT_OUTPUT)->IsWindowEnabled());
        CUserInput::Press(window, IDOK);

        addCondition("1.5");
        CUserInput::Press(window, OutputDlg::IDC_ADD);
        addCondition("2.75");
        CUserInput::Press(window, OutputDlg::IDC_ADD);
        CUserInput::Press(window, IDOK);

        responder.ExpectWindow([](CWnd& action) {
            CUserInput::Choose(action, ActDlg::IDC_ACTION, 0);
            CUserInput::Choose(action, ActDlg::IDC_CHANNEL, 1);
            CUserInput::Type(action, ActDlg::IDC_PULSE_WIDTH, "200");
            CUserInput::Press(action, IDOK);
        });
        CUserInput::Press(window, OutputDlg::IDC_EDIT_OUTPUT);
        window.GetDlgItemText(OutputDlg::IDC_OUTPUT, output);
        EXPECT_EQ(std::string(output), "Set DIO high");
        CUserInput::Press(window, IDOK);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "pelk-control-output.png"));
        CUserInput::Type(window, OutputDlg::IDC_NAME, "  Pump 1 ");
        CUserInput::Press(window, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    std::vector<std::string> texts;
    for (const CString& text : responder.MessageTexts())
        texts.emplace_back(text);
    EXPECT_EQ(texts, (std::vector<std::string>{"No control prameter specified.", "No control output specified.",
                                               "No name specified."}));
    const CPelkAlarmObj& obj = dialog.m_Obj;
    EXPECT_EQ(std::string(obj.m_strName), "Pump 1");
    ASSERT_EQ(obj.GetCondCount(), 2);
    EXPECT_EQ(obj.GetCond(0)->m_nChained, 1);
    EXPECT_EQ(obj.GetCond(0)->m_nJoin, 2);
    EXPECT_EQ(obj.GetCond(1)->m_nChained, 0);
    EXPECT_EQ(obj.GetCond(1)->m_nJoin, 0);
    EXPECT_FLOAT_EQ(obj.GetCond(1)->m_fValue, 2.75f);
    ASSERT_EQ(obj.GetActCount(), 1);
    EXPECT_EQ(obj.GetAct(0)->m_nAction, 1);
    EXPECT_EQ(obj.GetAct(0)->m_nOutput, 1);

    // Removing both conditions removes the action; Cancel keeps the
    // caller's record as it was.
    OutputDlg again(&dataSrc, nullptr);
    again.m_nKind = 1;
    again.m_Obj.CopyFrom(obj);
    responder.ClearMessageBoxes();
    responder.ExpectWindow([&](CWnd& window) {
        for (int i = 0; i < 2; ++i) {
            CUserInput::Choose(window, OutputDlg::IDC_CONDITIONS, 0);
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(window, OutputDlg::IDC_REMOVE);
        }
        CString output;
        window.GetDlgItemText(OutputDlg::IDC_OUTPUT, output);
        EXPECT_EQ(std::string(output), "Not defined");
        EXPECT_EQ(again.m_Obj.GetActCount(), 0);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(obj.GetCondCount(), 2);
}

} // namespace
