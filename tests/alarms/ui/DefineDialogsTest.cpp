// The alarm and data-flag definition dialogs driven as a user would: the
// value checks against the parameter's precision, the first action that
// must be set, the confirmation of a disabled alarm, the duplicate action,
// and the data-flag rule's layout and option bits.

#include "AlarmDialogTestSupport.h"

#include "alarms/ui/CAlarmActDlg.h"
#include "alarms/ui/CKiv2_DefAlarmDlg.h"
#include "alarms/ui/CKiv2_DefDataFlgDlg.h"

#include <QWidget>

namespace {

using alarmdlgtest::AlarmDialogTest;

class DefineDialogsTest : public AlarmDialogTest {
protected:
    // Chooses a flash message for the action behind the "..." button.
    void ExpectFlashAction(int nType = CAlarmAct::kFlashMessage)
    {
        responder.ExpectWindow([nType](CWnd& window) {
            CUserInput::Choose(window, CAlarmActDlg::IDC_ACTION, FindAlarmActRow(nType));
            CUserInput::Press(window, 977);
        });
    }
};

TEST_F(DefineDialogsTest, ValueChecksFollowTheParameterPrecision)
{
    const char* const kSame = "The difference of 'set value' and 'reset value' is less than the significant of the "
                              "parameter.  Thus, they are practically the same.\n\nPlease reenter the values.";
    const char* const kSame2 = "The difference of 'set Value 1' and 'set Value 2' is less than the significant of "
                               "the parameter.  Thus, they are practically the same.\n\nPlease reenter the values.";
    struct Case {
        const char* what;
        int nType;
        const char* set1;
        const char* reset;
        bool bRange;
        const char* set2;
        const char* refusal; // null: accepted
    };
    const Case cases[] = {
        {"half a tenth of the last place apart", 0, "10.000", "10.0005", false, "0", kSame},
        {"two tenths apart", 0, "10.000", "10.002", false, "0", nullptr},
        {"high below its reset", 1, "5", "6", false, "0",
         "'Set value' must be greater than 'reset value' for 'High threshold' alarm."},
        {"low above its reset", 0, "6", "5", false, "0",
         "'Set value' must be less than 'reset value' for 'Low threshold' alarm."},
        {"range ends the same", 1, "6", "5", true, "6.0001", kSame2},
        {"high range upside down", 1, "6", "5", true, "5.5",
         "'Set value 1' must be less than 'set value 2' for 'High threshold' alarm."},
        {"low range upside down", 0, "5", "6", true, "5.5",
         "'Set value 1' must be greater than 'set value 2' for 'Low threshold' alarm"},
        {"a data-flag alarm skips the values", 2, "6", "6", true, "6", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        CKiv2_DefAlarmDlg dlg(&doc);
        dlg.m_nPrecision = 2;
        bool bOpenAfterOk = false;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Choose(window, CKiv2_DefAlarmDlg::IDC_TYPE, c.nType);
            CUserInput::SetCheck(window, CKiv2_DefAlarmDlg::IDC_RANGE, c.bRange ? BST_CHECKED : BST_UNCHECKED);
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_SET_VALUE1, c.set1);
            CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_RESET_VALUE, c.reset);
            if (c.bRange)
                CUserInput::Type(window, CKiv2_DefAlarmDlg::IDC_SET_VALUE2, c.set2);
            CUserInput::Press(window, CKiv2_DefAlarmDlg::IDC_EDIT_ACTION1);
            CUserInput::Press(window, IDOK);
            bOpenAfterOk = c.refusal != nullptr && IsOpen(window);
            if (c.refusal != nullptr)
                CUserInput::Press(window, IDCANCEL);
        });
        ExpectFlashAction();
        const INT_PTR nResult = dlg.DoModal();
        if (c.refusal == nullptr) {
            EXPECT_EQ(nResult, IDOK);
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(dlg.m_Alarm.GetCondType(), c.nType);
        } else {
            EXPECT_EQ(nResult, IDCANCEL);
            EXPECT_TRUE(bOpenAfterOk);
            EXPECT_EQ(Messages(), std::vector<std::string>{c.refusal});
        }
    }
}

TEST_F(DefineDialogsTest, ANewAlarmNeedsAFirstActionAndADisabledOneAConfirmation)
{
    CKiv2_DefAlarmDlg dlg(&doc);
    bool bOpenWithoutAction = false;
    bool bOpenAfterNo = false;
    CString firstDescription;
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_EQ(IsDlgChecked(window, CKiv2_DefAlarmDlg::IDC_ENABLE), BST_CHECKED);
        EXPECT_EQ(window.GetDlgItem(CKiv2_DefAlarmDlg::IDC_ENABLE)->m_hWnd->toolTip().toStdString(),
                  "Unchecked to disable alarm but preserve all alarm settings");
        EXPECT_EQ(Text(window, CKiv2_DefAlarmDlg::IDC_SET_VALUE1).GetString(), std::string("1"));
        // The second action alone is not enough.
        CUserInput::Press(window, CKiv2_DefAlarmDlg::IDC_EDIT_ACTION2);
        CUserInput::Press(window, IDOK);
        bOpenWithoutAction = IsOpen(window);
        // The same type in the first slot is a duplicate and is not taken.
        CUserInput::Press(window, CKiv2_DefAlarmDlg::IDC_EDIT_ACTION1);
        CUserInput::Press(window, CKiv2_DefAlarmDlg::IDC_EDIT_ACTION1);
        firstDescription = Text(window, CKiv2_DefAlarmDlg::IDC_ACTION1);
        CUserInput::SetCheck(window, CKiv2_DefAlarmDlg::IDC_ENABLE, BST_UNCHECKED);
        CUserInput::Press(window, IDOK);
        bOpenAfterNo = IsOpen(window);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "define-alarm.png"));
        CUserInput::Press(window, IDOK);
    });
    ExpectFlashAction(CAlarmAct::kFlashMessage);   // action 2
    ExpectFlashAction(CAlarmAct::kFlashMessage);   // action 1: duplicate
    ExpectFlashAction(CAlarmAct::kCreateFile);     // action 1
    responder.AnswerMessageBox(IDNO);
    responder.AnswerMessageBox(IDYES);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(bOpenWithoutAction);
    EXPECT_TRUE(bOpenAfterNo);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Please define at least one alarm action.",
                                                    "Duplicate alarm action.",
                                                    "Alarm is disabled.  Do you want to continue?",
                                                    "Alarm is disabled.  Do you want to continue?"}));
    EXPECT_FALSE(dlg.m_Alarm.IsEnabled());
    EXPECT_EQ(dlg.m_Alarm.GetAction(0)->GetType(), CAlarmAct::kCreateFile);
    EXPECT_EQ(dlg.m_Alarm.GetAction(1)->GetType(), CAlarmAct::kFlashMessage);
    EXPECT_EQ(firstDescription, dlg.m_Alarm.GetAction(0)->Describe());
}

TEST_F(DefineDialogsTest, DataFlagRuleLayoutAndOptionBits)
{
    struct Case {
        int nCondition;
        bool bValueA;
        const char* labelB; // null: hidden
    };
    const Case cases[] = {
        {0, false, nullptr}, {1, true, nullptr}, {4, true, nullptr}, {5, true, "AND less than"}, {6, true, "OR less than"},
    };
    CKiv2_DefDataFlgDlg dlg;
    dlg.m_Flg.m_dwOptions = 0x6 | 0x100; // graph and Floxweb; a bit the dialog does not know
    responder.ExpectWindow([&](CWnd& window) {
        for (const Case& c : cases) {
            CUserInput::Choose(window, CKiv2_DefDataFlgDlg::IDC_CONDITION, c.nCondition);
            EXPECT_EQ(IsShown(window, CKiv2_DefDataFlgDlg::IDC_VALUE_A), c.bValueA) << c.nCondition;
            EXPECT_EQ(IsShown(window, CKiv2_DefDataFlgDlg::IDC_VALUE_B), c.labelB != nullptr) << c.nCondition;
            if (c.labelB != nullptr) {
                EXPECT_EQ(Text(window, CKiv2_DefDataFlgDlg::IDC_VALUE_B_LABEL).GetString(), std::string(c.labelB));
            }
        }
        CUserInput::Type(window, CKiv2_DefDataFlgDlg::IDC_VALUE_A, "10");
        CUserInput::Type(window, CKiv2_DefDataFlgDlg::IDC_VALUE_B, "2");
        CUserInput::Choose(window, CKiv2_DefDataFlgDlg::IDC_FLAG, 7);
        CUserInput::SetCheck(window, CKiv2_DefDataFlgDlg::IDC_REPLACE, BST_CHECKED);
        CUserInput::Type(window, CKiv2_DefDataFlgDlg::IDC_REPLACE_TEXT, "Überlauf");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "define-data-flag.png"));
        CUserInput::Press(window, IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Flg.m_nCondition, 6);
    EXPECT_EQ(dlg.m_Flg.m_dValA, 10.0);
    EXPECT_EQ(dlg.m_Flg.m_dValB, 2.0);
    EXPECT_EQ(dlg.m_Flg.m_nDataFlag, 7);
    EXPECT_EQ(dlg.m_Flg.m_dwOptions, 0x107u);
    EXPECT_STREQ(dlg.m_Flg.m_strReplace, "Überlauf");
}

} // namespace
