// The prompt dialogs: the ranges they refuse with their messages, the times
// of day a date-only range keeps, the keys that must not close the file
// prompt, its file controls and SQL browse, and the basemap name's blanks.

#include "tests/support/ShellTest.h"

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CKiv2_SensorPropDlg.h"
#include "shell/CMaxMinScale.h"
#include "shell/CPromptBasemapNameDlg.h"
#include "shell/CPromptEmailAddr.h"
#include "shell/CPromptTimeDlg.h"
#include "shell/CPromptFromToTimeDlg.h"
#include "shell/CPromptTimeLimitDlg.h"
#include "widgets/DateTimeCtrlAt.h"
#include "tests/support/Screenshot.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace {

using PromptDialogsTest = ShellTest;

CDateTimeCtrl& Picker(CWnd& window, int nID)
{
    CWnd* pItem = window.GetDlgItem(nID);
    EXPECT_NE(pItem, nullptr) << nID;
    return *static_cast<CDateTimeCtrl*>(pItem);
}

void PickTime(CWnd& window, int nID, const CTime& time)
{
    Picker(window, nID).SetTime(&time);
}

std::vector<CString> PromptDialogsTexts(const CScriptedResponder& responder)
{
    return responder.MessageTexts();
}

TEST_F(PromptDialogsTest, TimeLimitKeepsTheCallersTimesOfDayAndRefusesAReversedRange)
{
    struct Case {
        const char* name;
        CTime pickFrom;
        CTime pickTo;
        std::vector<CString> messages;
        CTime wantFrom;
        CTime wantTo;
    };
    // The caller asks from 08:30 to 17:45; the pickers show dates only.
    const Case cases[] = {
        {"later dates", CTime(2026, 3, 2, 0, 0, 0), CTime(2026, 3, 9, 0, 0, 0), {},
         CTime(2026, 3, 2, 8, 30, 0), CTime(2026, 3, 9, 17, 45, 0)},
        {"same day", CTime(2026, 3, 4, 12, 0, 0), CTime(2026, 3, 4, 1, 0, 0), {},
         CTime(2026, 3, 4, 8, 30, 0), CTime(2026, 3, 4, 17, 45, 0)},
        {"reversed", CTime(2026, 3, 9, 0, 0, 0), CTime(2026, 3, 2, 0, 0, 0), {"The start of the time range is after its end."},
         CTime(2026, 3, 1, 8, 30, 0), CTime(2026, 3, 5, 17, 45, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedResponder responder;
        CPromptTimeLimitDlg dlg;
        dlg.m_tFrom = CTime(2026, 3, 1, 8, 30, 0);
        dlg.m_tTo = CTime(2026, 3, 5, 17, 45, 0);
        bool refused = !c.messages.empty();
        responder.ExpectWindow([&](CWnd& window) {
            auto* from = qobject_cast<QDateTimeEdit*>(Picker(window, CPromptTimeLimitDlg::IDC_FROM_TIME).m_hWnd);
            ASSERT_NE(from, nullptr);
            EXPECT_EQ(from->displayFormat().toStdString(), "MM/dd/yy");
            EXPECT_EQ(from->date(), QDate(2026, 3, 1));
            PickTime(window, CPromptTimeLimitDlg::IDC_FROM_TIME, c.pickFrom);
            PickTime(window, CPromptTimeLimitDlg::IDC_TO_TIME, c.pickTo);
            CUserInput::Press(window, IDOK);
            if (refused) {
                EXPECT_TRUE(window.IsWindowVisible());
                CUserInput::Press(window, IDCANCEL);
            }
        });
        EXPECT_EQ(dlg.DoModal(), refused ? IDCANCEL : IDOK);
        EXPECT_EQ(PromptDialogsTexts(responder), c.messages);
        EXPECT_EQ(dlg.m_tFrom, c.wantFrom);
        EXPECT_EQ(dlg.m_tTo, c.wantTo);
    }
}

TEST_F(PromptDialogsTest, FromToTimeAcceptsTheSameMinuteAndRefusesAReversedRange)
{
    const CTime noon(2026, 7, 1, 12, 5, 0);
    struct Case {
        const char* name;
        CTime from;
        CTime to;
        std::vector<CString> messages;
    };
    const Case cases[] = {
        {"same minute", noon, noon, {}},
        {"an hour", noon, CTime(2026, 7, 1, 13, 5, 0), {}},
        {"reversed", CTime(2026, 7, 1, 12, 6, 0), noon, {"'From' time must be less than 'To' time."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedResponder responder;
        CPromptFromToTimeDlg dlg;
        const bool refused = !c.messages.empty();
        responder.ExpectWindow([&](CWnd& window) {
            auto* from = qobject_cast<QDateTimeEdit*>(Picker(window, CPromptFromToTimeDlg::IDC_FROM_TIME).m_hWnd);
            ASSERT_NE(from, nullptr);
            EXPECT_EQ(from->displayFormat().toStdString(), "MM/dd/yyyy h:mm AP");
            PickTime(window, CPromptFromToTimeDlg::IDC_FROM_TIME, c.from);
            PickTime(window, CPromptFromToTimeDlg::IDC_TO_TIME, c.to);
            CUserInput::PressEnter(window); // the default button is OK
            if (refused) {
                EXPECT_TRUE(window.IsWindowVisible());
                CUserInput::Press(window, CPromptFromToTimeDlg::IDC_CANCEL);
            }
        });
        EXPECT_EQ(dlg.DoModal(), refused ? IDCANCEL : IDOK);
        EXPECT_EQ(PromptDialogsTexts(responder), c.messages);
        if (!refused) {
            EXPECT_EQ(dlg.m_tFrom, c.from);
            EXPECT_EQ(dlg.m_tTo, c.to);
        }
    }
}

TEST_F(PromptDialogsTest, FromToTimeIgnoresEscapeAndTheCloseBox)
{
    CScriptedResponder responder;
    CPromptFromToTimeDlg dlg;
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::PressEscape(window);
        CUserInput::CloseWindow(window);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Press(window, CPromptFromToTimeDlg::IDC_CANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(PromptDialogsTest, FromToTimeFileControlsFollowSendToFileAndBrowseAsksForAnSqlFile)
{
    CScriptedResponder responder;
    CPromptFromToTimeDlg dlg;
    dlg.m_strFileName = "  ";
    CFileDialog* pSeen = nullptr;
    CString seenTitle;
    responder.ExpectCommonDialog([&](CCommonDialog& common) {
        auto& file = static_cast<CFileDialog&>(common);
        pSeen = &file;
        seenTitle = file.m_ofn.lpstrTitle;
        EXPECT_FALSE(file.IsOpenDialog());
        EXPECT_STREQ(file.GetDefExt(), "sql");
        EXPECT_TRUE(file.GetInitialFileName().IsEmpty());
        EXPECT_STREQ(file.GetFilter(), "SQL Files (*.sql)| *.sql|All Files (*.*)|*.*||");
        EXPECT_EQ(file.m_ofn.Flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        file.SetChosenPaths({"/data/repost.sql"});
        return IDOK;
    });
    responder.ExpectWindow([](CWnd& window) {
        CWnd* pEdit = window.GetDlgItem(CPromptFromToTimeDlg::IDC_FILE_NAME);
        CWnd* pBrowse = window.GetDlgItem(CPromptFromToTimeDlg::IDC_BROWSE);
        EXPECT_FALSE(pEdit->IsWindowEnabled());
        EXPECT_FALSE(pBrowse->IsWindowEnabled());
        CUserInput::SetCheck(window, CPromptFromToTimeDlg::IDC_SEND_TO_FILE, BST_CHECKED);
        EXPECT_TRUE(pEdit->IsWindowEnabled());
        EXPECT_TRUE(pBrowse->IsWindowEnabled());
        CUserInput::Press(window, CPromptFromToTimeDlg::IDC_BROWSE);
        CString shown;
        pEdit->GetWindowText(shown);
        EXPECT_STREQ(shown, "/data/repost.sql");
        CUserInput::Press(window, CPromptFromToTimeDlg::IDC_OK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(pSeen, nullptr);
    EXPECT_STREQ(seenTitle, "SQL File");
    EXPECT_EQ(dlg.m_bSendToFile, 1);
    EXPECT_STREQ(dlg.m_strFileName, "/data/repost.sql");
}

TEST_F(PromptDialogsTest, BasemapNameIsTrimmedAndBlanksAloneAreRefused)
{
    struct Case {
        const char* typed;
        const char* name;
        std::vector<CString> messages;
    };
    const Case cases[] = {
        {"  Lake map \t", "Lake map", {}},
        {"Basemap 1", "Basemap 1", {}},
        {"   ", "", {"Empty basemap name."}},
        {"", "", {"Empty basemap name."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CScriptedResponder responder;
        CPromptBasemapNameDlg dlg;
        const bool refused = !c.messages.empty();
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, CPromptBasemapNameDlg::IDC_NAME, c.typed);
            CUserInput::PressEnter(window);
            if (refused) {
                EXPECT_TRUE(window.IsWindowVisible());
                CUserInput::Type(window, CPromptBasemapNameDlg::IDC_NAME, " Kept ");
                CUserInput::Press(window, CPromptBasemapNameDlg::IDC_OK);
            }
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(PromptDialogsTexts(responder), c.messages);
        EXPECT_STREQ(dlg.m_strName, refused ? "Kept" : c.name);
    }
}

TEST_F(PromptDialogsTest, OneDateIsMidnightOfTheChosenDay)
{
    CScriptedResponder responder;
    CPromptTimeDlg dlg;
    dlg.m_Time = CTime(2026, 5, 20, 13, 47, 12);
    responder.ExpectWindow([](CWnd& window) {
        auto* picker = qobject_cast<QDateTimeEdit*>(Picker(window, CPromptTimeDlg::IDC_TIME).m_hWnd);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->date(), QDate(2026, 5, 20));
        PickTime(window, CPromptTimeDlg::IDC_TIME, CTime(2026, 6, 2, 23, 59, 59));
        CUserInput::PressEnter(window);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_Time, CTime(2026, 6, 2, 0, 0, 0));
}

TEST_F(PromptDialogsTest, ScaleEndsAndAddressAreExchangedAsText)
{
    CScriptedResponder responder;
    CMaxMinScale scale;
    EXPECT_EQ(scale.m_dMax, 100.0);
    EXPECT_EQ(scale.m_dMin, 0.0);
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CMaxMinScale::IDC_MAX, "full");
        CUserInput::Press(window, IDOK);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Type(window, CMaxMinScale::IDC_MAX, "12.5");
        CUserInput::Type(window, CMaxMinScale::IDC_MIN, "-3");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(scale.DoModal(), IDOK);
    EXPECT_EQ(PromptDialogsTexts(responder), (std::vector<CString>{"Please enter a number."}));
    EXPECT_EQ(scale.m_dMax, 12.5);
    EXPECT_EQ(scale.m_dMin, -3.0);

    CPromptEmailAddr address;
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CPromptEmailAddr::IDC_ADDRESS, " not checked@ ");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(address.DoModal(), IDOK);
    EXPECT_STREQ(address.m_strAddress, " not checked@ ");
}

TEST_F(PromptDialogsTest, PickerTakesThePlaceholdersIdOrIsRefusedWithoutOne)
{
    CPromptTimeLimitDlg dlg;
    ASSERT_TRUE(dlg.Create(CPromptTimeLimitDlg::IDD));
    CDateTimeCtrl extra;
    EXPECT_FALSE(CreateDateTimeCtrlAt(&dlg, 4242, extra, CTime(2026, 1, 1, 0, 0, 0), 0));
    EXPECT_EQ(extra.GetSafeHwnd(), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(CPromptTimeLimitDlg::IDC_FROM_TIME), &dlg.m_FromPicker);
    EXPECT_EQ(dlg.GetDlgItem(CPromptTimeLimitDlg::IDC_TO_TIME), &dlg.m_ToPicker);
    dlg.DestroyWindow();
}

// The widest text a format gives over every date of a leap year's first
// 28 days of each month and every minute of the day, each text measured.
int WidestTextOfEveryTime(const QDateTimeEdit& picker)
{
    const QFontMetrics metrics(picker.font());
    int nWidest = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; day += 1) {
            for (int minute = 0; minute < 24 * 60; minute += (day == 1 ? 1 : 24 * 60)) {
                const QDateTime when(QDate(2000, month, day), QTime(minute / 60, minute % 60, minute % 60), Qt::UTC);
                nWidest = std::max(nWidest, metrics.horizontalAdvance(picker.locale().toString(when, picker.displayFormat())));
            }
        }
    }
    return nWidest;
}

TEST_F(PromptDialogsTest, PickerAtItsSmallestWidthShowsTheWidestTextOfItsFormat)
{
    const DWORD styles[] = {0, DTS_LONGDATEFORMAT, DTS_TIMEFORMAT, DTS_SHOWNONE, DTS_TIMEFORMAT | DTS_SHOWNONE};
    std::vector<int> widths;
    for (int pass = 0; pass < 2; ++pass) { // the second pass meets the measured widths again
        for (const DWORD& style : styles) {
            CPromptTimeLimitDlg dlg;
            ASSERT_TRUE(dlg.Create(CPromptTimeLimitDlg::IDD));
            CDateTimeCtrl picker;
            ASSERT_TRUE(CreateDateTimeCtrlAt(&dlg, IDCANCEL, picker, CTime(2026, 1, 1, 0, 0, 0), style));
            auto* edit = qobject_cast<QDateTimeEdit*>(picker.m_hWnd);
            ASSERT_NE(edit, nullptr);
            // The spin box's own hint measures its first and last values only.
            EXPECT_GE(edit->minimumWidth(), WidestTextOfEveryTime(*edit) + edit->fontMetrics().horizontalAdvance(' '))
                << edit->displayFormat().toStdString();
            if (pass == 0)
                widths.push_back(edit->minimumWidth());
            else
                EXPECT_EQ(edit->minimumWidth(), widths.at(static_cast<size_t>(&style - styles)))
                    << edit->displayFormat().toStdString();
            dlg.DestroyWindow();
        }
    }
}

TEST_F(PromptDialogsTest, Screenshots)
{
    struct Shot {
        CDialog* dlg;
        UINT nID;
        const char* file;
    };
    CPromptTimeLimitDlg limit;
    limit.m_tFrom = CTime(2026, 3, 1, 0, 0, 0);
    limit.m_tTo = CTime(2026, 3, 31, 0, 0, 0);
    CPromptFromToTimeDlg fromTo;
    fromTo.m_tFrom = CTime(2026, 3, 1, 8, 0, 0);
    fromTo.m_tTo = CTime(2026, 3, 1, 17, 30, 0);
    fromTo.m_bSendToFile = 1;
    fromTo.m_strFileName = "/data/lake/repost.sql";
    CPromptBasemapNameDlg name;
    name.m_strName = "Basemap 2";
    CPromptTimeDlg oneDate;
    oneDate.m_Time = CTime(2026, 3, 1, 0, 0, 0);
    CPromptEmailAddr address;
    address.m_strAddress = "operator@example.org";
    CMaxMinScale scale;
    CKiv2_SensorPropDlg sensor;
    const Shot shots[] = {
        {&oneDate, CPromptTimeDlg::IDD, "prompt-time.png"},
        {&address, CPromptEmailAddr::IDD, "prompt-email-address.png"},
        {&scale, CMaxMinScale::IDD, "max-min-scale.png"},
        {&sensor, CKiv2_SensorPropDlg::IDD, "sensor-property.png"},
        {&limit, CPromptTimeLimitDlg::IDD, "prompt-time-limit.png"},
        {&fromTo, CPromptFromToTimeDlg::IDD, "prompt-from-to-time.png"},
        {&name, CPromptBasemapNameDlg::IDD, "prompt-basemap-name.png"},
    };
    for (const Shot& s : shots) {
        ASSERT_TRUE(s.dlg->Create(s.nID)) << s.file;
        s.dlg->ShowWindow(SW_SHOW);
        EXPECT_TRUE(quorix_test::SaveScreenshot(s.dlg->m_hWnd, s.file)) << s.file;
        s.dlg->DestroyWindow();
    }
}

} // namespace
