// The report's other setup sheet over a report document: its four pages
// and single Close button; the Time page checking every value before it
// stores one; the parameter order moved up and down; the flag output kept
// on a working copy; and Report > Other Setup... opening the sheet.

#include "tests/datasrc/StorageTestSupport.h"
#include "tests/reports/sidebar/ReportSetupTestSupport.h"
#include "tests/support/Screenshot.h"

#include "core/CDebugObj.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CCmdTarget.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/document/ReportSetupHook.h"
#include "reports/model/CReptParm.h"
#include "reports/sidebar/CReptOtherSetupSht.h"

#include <QWidget>

#include <functional>

namespace {

using namespace reportdoctest;

class ReportOtherSetupTest : public reportsetuptest::ReportSetupTest {
protected:
    ReportOtherSetupTest()
    {
        doc = NewReport();
        source = new CStorageTestDataSrc(3);
        doc->m_DataSrcArray.Add(source);
    }
    ~ReportOtherSetupTest() override
    {
        doc->GetColumns().DeleteAll();
        doc->GetItems().DeleteAll();
    }

    // Items for parameters 0, 1 and 2 in that order, with display ids 10,
    // 11 and 12.
    void AddItems()
    {
        for (int i = 0; i < 3; ++i) {
            auto* pItem = new CReptParm;
            pItem->SetParmAddr(static_cast<DWORD>(i));
            pItem->SetParm(&source->Parm(i));
            doc->GetItems().Add(pItem);
            doc->GetItemOrder().Add(static_cast<DWORD>(10 + i));
        }
    }

    // The control that has the keyboard focus within its window (the
    // offscreen window is never the active one).
    static bool HasFocusInWindow(CWnd& control)
    {
        QWidget* pFocused = control.m_hWnd->window()->focusWidget();
        return pFocused != nullptr && (pFocused == control.m_hWnd || control.m_hWnd->isAncestorOf(pFocused));
    }

    static void ShowPage(CReptOtherSetupSht& sheet, CPropertyPage& page)
    {
        ASSERT_TRUE(sheet.SetActivePage(&page));
    }

    std::unique_ptr<CTestReportDoc> doc;
    CStorageTestDataSrc* source = nullptr;
};

// The four pages in order, the caption, and one Close button where OK was.
TEST_F(ReportOtherSetupTest, FourPagesAndASingleCloseButton)
{
    RunSheet(doc.get(), [](CReptOtherSetupSht& sheet) {
        CString caption;
        sheet.GetWindowText(caption);
        EXPECT_EQ(caption, "Report Other Setup");
        ASSERT_EQ(sheet.GetPageCount(), 4);
        EXPECT_EQ(sheet.GetPage(0), &sheet.m_UnitPage);
        EXPECT_EQ(sheet.GetPage(1), &sheet.m_TimePage);
        EXPECT_EQ(sheet.GetPage(2), &sheet.m_ParmOrderPage);
        EXPECT_EQ(sheet.GetPage(3), &sheet.m_FlagPage);
        const char* tabs[] = {" Unit ", "Time", " Parameter Order ", " Flag  "};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sheet.GetPage(i)->GetTabCaption(), tabs[i]);
        CWnd* pClose = sheet.GetDlgItem(IDOK);
        ASSERT_NE(pClose, nullptr);
        CString closeText;
        pClose->GetWindowText(closeText);
        EXPECT_EQ(closeText, "Close");
        EXPECT_TRUE(pClose->IsWindowVisible());
        for (int nID : {static_cast<int>(IDCANCEL), static_cast<int>(ID_APPLY_NOW), static_cast<int>(IDHELP)}) {
            CWnd* pButton = sheet.GetDlgItem(nID);
            EXPECT_TRUE(pButton == nullptr || !pButton->IsWindowVisible()) << nID;
        }
        const char* shots[] = {"report-setup-unit.png", "report-setup-time.png", "report-setup-order.png",
                               "report-setup-flag.png"};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(sheet.SetActivePage(i));
            EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, shots[i]));
        }
        CUserInput::PressEscape(sheet);
    });
}

struct TimestampCase {
    const char* name = "";
    const char* text = "";
    bool bAccepted = false;
    CTime stored;
};

// A refused timestamp shows the message, keeps the sheet open with the
// focus on the timestamp and stores nothing, not even the flags checked
// before it; the mended timestamp is then stored with every other value.
TEST_F(ReportOtherSetupTest, TimePageChecksTheTimestampBeforeStoringAnything)
{
    CScopedTimeZone berlin{"Europe/Berlin"};
    const TimestampCase cases[] = {
        {"single digits", "2024-3-5 6:7:8", true, CTime(2024, 3, 5, 6, 7, 8)},
        {"summer time", "2024-07-01 12:00:00", true, CTime(2024, 7, 1, 12, 0, 0)},
        {"out of range", "2024-13-45 25:61:61", false, {}},
        {"february 30", "2023-02-30 10:00:00", false, {}},
        {"date without time", "2024-05-06", false, {}},
        {"text", "yesterday", false, {}},
        {"empty", "", false, {}},
        {"before 1970", "1969-12-31 23:59:59", false, {}},
        {"beyond the stored range", "2100-01-01 00:00:00", false, {}},
    };
    for (const TimestampCase& c : cases) {
        SCOPED_TRACE(c.name);
        CReptProperty& property = doc->GetReptProperty();
        property.SetDescending(FALSE);
        property.SetContinueFromLast(FALSE);
        property.SetTimeLimitMode(CReptProperty::kModeCurrent);
        property.SetLastReportTime(1000000000);
        doc->SetReportFormats("%m/%d/%Y", "%H:%M", "%m/%d/%y", "%H:%M");
        responder.ClearMessageBoxes();
        bool bStayedOpen = false;
        bool bFocusOnTimestamp = false;
        const INT_PTR nResult = RunSheet(doc.get(), [&](CReptOtherSetupSht& sheet) {
            CReptTimeSetupPg& page = sheet.m_TimePage;
            ShowPage(sheet, page);
            CString shown;
            page.GetDlgItemText(CReptTimeSetupPg::IDC_LAST_TIMESTAMP, shown);
            EXPECT_EQ(shown, "2001-09-09 03:46:40");
            CUserInput::SetCheck(page, CReptTimeSetupPg::IDC_DESCENDING, BST_CHECKED);
            CUserInput::SetCheck(page, CReptTimeSetupPg::IDC_CONTINUE_FROM_LAST, BST_CHECKED);
            CUserInput::SetCheck(page, CReptTimeSetupPg::IDC_MODE_FIXED + 4, BST_CHECKED);
            CUserInput::Type(page, CReptTimeSetupPg::IDC_X_DATE_FORMAT, "%d/%m");
            CUserInput::Type(page, CReptTimeSetupPg::IDC_LAST_TIMESTAMP, c.text);
            CUserInput::Press(sheet, IDOK);
            if (c.bAccepted)
                return;
            bStayedOpen = sheet.IsWindowVisible() != FALSE;
            CWnd* pField = page.GetDlgItem(CReptTimeSetupPg::IDC_LAST_TIMESTAMP);
            bFocusOnTimestamp = pField != nullptr && HasFocusInWindow(*pField) && pField->IsWindowVisible();
            EXPECT_EQ(sheet.GetActivePage(), &page);
            EXPECT_FALSE(property.GetContinueFromLast()) << "nothing is stored before the checks pass";
            EXPECT_FALSE(property.GetDescending());
            EXPECT_EQ(doc->GetGraphDateFmt(), "%m/%d/%y");
            CUserInput::PressEscape(sheet);
        });
        if (c.bAccepted) {
            EXPECT_EQ(nResult, IDOK);
            EXPECT_TRUE(responder.MessageTexts().empty());
            EXPECT_EQ(property.GetLastReportTime(), static_cast<int>(c.stored.GetTime()));
            EXPECT_TRUE(property.GetContinueFromLast());
            EXPECT_TRUE(property.GetDescending());
            EXPECT_EQ(property.GetTimeLimitMode(), 4);
            EXPECT_EQ(doc->GetGraphDateFmt(), "%d/%m");
        } else {
            EXPECT_EQ(nResult, IDCANCEL);
            EXPECT_TRUE(bStayedOpen);
            EXPECT_TRUE(bFocusOnTimestamp);
            EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Bad time intput"}));
            EXPECT_EQ(property.GetLastReportTime(), 1000000000);
            EXPECT_FALSE(property.GetContinueFromLast());
            EXPECT_FALSE(property.GetDescending());
            EXPECT_EQ(property.GetTimeLimitMode(), CReptProperty::kModeCurrent);
        }
    }
}

// The index page check and name are shown on the page: a set check without
// a name is refused with the focus on the name, nothing stored, and the
// user can mend it there.
TEST_F(ReportOtherSetupTest, TimePageRefusesAnIndexPageWithoutAName)
{
    doc->GetReptProperty().SetLastReportTime(1000000000);
    responder.ClearMessageBoxes();
    bool bFocusOnName = false;
    const INT_PTR nResult = RunSheet(doc.get(), [&](CReptOtherSetupSht& sheet) {
        CReptTimeSetupPg& page = sheet.m_TimePage;
        ShowPage(sheet, page);
        CWnd* pCheck = page.GetDlgItem(CReptTimeSetupPg::IDC_INDEX_PAGE);
        CWnd* pName = page.GetDlgItem(CReptTimeSetupPg::IDC_INDEX_PAGE_NAME);
        ASSERT_NE(pCheck, nullptr);
        ASSERT_NE(pName, nullptr);
        EXPECT_TRUE(pCheck->IsWindowVisible());
        EXPECT_TRUE(pName->IsWindowVisible());
        EXPECT_FALSE(pName->IsWindowEnabled()) << "the name is enabled only with the check";
        CUserInput::SetCheck(page, CReptTimeSetupPg::IDC_INDEX_PAGE, BST_CHECKED);
        EXPECT_TRUE(pName->IsWindowEnabled());
        CUserInput::SetCheck(page, CReptTimeSetupPg::IDC_DESCENDING, BST_CHECKED);
        CUserInput::Type(page, CReptTimeSetupPg::IDC_INDEX_PAGE_NAME, "   ");
        CUserInput::Press(sheet, IDOK);
        EXPECT_TRUE(sheet.IsWindowVisible());
        bFocusOnName = HasFocusInWindow(*pName);
        EXPECT_FALSE(doc->GetReptProperty().GetDescending());
        EXPECT_FALSE(doc->GetSchedule().GetCreateIndexPage());
        CUserInput::Type(page, CReptTimeSetupPg::IDC_INDEX_PAGE_NAME, "  index.htm");
        CUserInput::Press(sheet, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_TRUE(bFocusOnName);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"HTML page file name is not specified."}));
    EXPECT_TRUE(doc->GetSchedule().GetCreateIndexPage());
    EXPECT_EQ(doc->GetSchedule().GetIndexPageName(), "index.htm");
    EXPECT_TRUE(doc->GetReptProperty().GetDescending());
}

// Whatever is typed into the format boxes is stored as typed, and the
// labels formatted with it are harmless text, never cut off.
TEST_F(ReportOtherSetupTest, FreeFormatTextIsStoredAndFormatsHarmlessly)
{
    doc->GetReptProperty().SetLastReportTime(1000000000);
    CString longFormat;
    for (int i = 0; i < 300; ++i)
        longFormat += "xxxxxxxxxx";
    longFormat += "%H";
    const CString formats[] = {"%", "%Q%k%", "%%", longFormat, "%H:%M %Y"};
    for (const CString& format : formats) {
        SCOPED_TRACE(format.Left(20).GetString());
        const INT_PTR nResult = RunSheet(doc.get(), [&](CReptOtherSetupSht& sheet) {
            CReptTimeSetupPg& page = sheet.m_TimePage;
            ShowPage(sheet, page);
            CUserInput::Type(page, CReptTimeSetupPg::IDC_X_TIME_FORMAT, format);
            CUserInput::Type(page, CReptTimeSetupPg::IDC_X_DATE_FORMAT, format);
            CUserInput::Press(sheet, IDOK);
        });
        EXPECT_EQ(nResult, IDOK);
        EXPECT_EQ(doc->GetGraphTimeFmt(), format);
        EXPECT_EQ(doc->GetGraphDateFmt(), format);
        const CString label = CTime(2024, 5, 6, 7, 8, 9).Format(doc->GetGraphTimeFmt());
        if (format.GetLength() > 1000) {
            EXPECT_GE(label.GetLength(), 3000) << "a long format is not cut off";
        }
    }
}

// Up and Down move the line and the item with its display id; Up is off on
// the first line and Down on the last; the order stays stored when the
// sheet is then cancelled.
TEST_F(ReportOtherSetupTest, ParameterOrderMovesItemsAndStoresAtOnce)
{
    AddItems();
    CParmObj* parms[] = {&source->Parm(0), &source->Parm(1), &source->Parm(2)};
    std::vector<CString> linesBefore;
    RunSheet(doc.get(), [&](CReptOtherSetupSht& sheet) {
        CReptParmOrderSetupPg& page = sheet.m_ParmOrderPage;
        ShowPage(sheet, page);
        CListBox& list = page.m_ItemList;
        ASSERT_EQ(list.GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            CString line;
            list.GetText(i, line);
            EXPECT_EQ(line, CReptParmOrderSetupPg::ItemLine(*doc, i));
            EXPECT_NE(line.Find("Lake Varn pier station ["), -1) << line.GetString();
            linesBefore.push_back(line);
        }
        EXPECT_FALSE(page.GetDlgItem(CReptParmOrderSetupPg::IDC_UP)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(CReptParmOrderSetupPg::IDC_DOWN)->IsWindowEnabled());

        CUserInput::Choose(page, CReptParmOrderSetupPg::IDC_ITEMS, 0);
        EXPECT_FALSE(page.GetDlgItem(CReptParmOrderSetupPg::IDC_UP)->IsWindowEnabled());
        EXPECT_TRUE(page.GetDlgItem(CReptParmOrderSetupPg::IDC_DOWN)->IsWindowEnabled());

        CUserInput::Press(page, CReptParmOrderSetupPg::IDC_DOWN);
        EXPECT_EQ(list.GetCurSel(), 1);
        CUserInput::Press(page, CReptParmOrderSetupPg::IDC_DOWN);
        EXPECT_EQ(list.GetCurSel(), 2);
        EXPECT_FALSE(page.GetDlgItem(CReptParmOrderSetupPg::IDC_DOWN)->IsWindowEnabled()) << "the last line";
        EXPECT_TRUE(page.GetDlgItem(CReptParmOrderSetupPg::IDC_UP)->IsWindowEnabled());

        CUserInput::Choose(page, CReptParmOrderSetupPg::IDC_ITEMS, 1);
        CUserInput::Press(page, CReptParmOrderSetupPg::IDC_UP);
        CString first;
        list.GetText(0, first);
        EXPECT_EQ(first, linesBefore[2]);
        CUserInput::PressEscape(sheet);
    });
    // 0 1 2 -> 1 0 2 -> 1 2 0 -> 2 1 0
    ASSERT_EQ(doc->GetItemCount(), 3);
    EXPECT_EQ(doc->GetItem(0)->GetParm(), parms[2]);
    EXPECT_EQ(doc->GetItem(1)->GetParm(), parms[1]);
    EXPECT_EQ(doc->GetItem(2)->GetParm(), parms[0]);
    EXPECT_EQ(doc->GetItemOrder().GetAt(0), 12u);
    EXPECT_EQ(doc->GetItemOrder().GetAt(1), 11u);
    EXPECT_EQ(doc->GetItemOrder().GetAt(2), 10u);
}

// A report without items: an empty unit tree and an empty order list with
// both buttons disabled.
TEST_F(ReportOtherSetupTest, AReportWithoutItemsShowsEmptyPages)
{
    RunSheet(doc.get(), [](CReptOtherSetupSht& sheet) {
        EXPECT_EQ(sheet.m_UnitPage.m_SiteTree.GetCount(), 0u);
        ShowPage(sheet, sheet.m_ParmOrderPage);
        CReptParmOrderSetupPg& page = sheet.m_ParmOrderPage;
        EXPECT_EQ(page.m_ItemList.GetCount(), 0);
        EXPECT_FALSE(page.GetDlgItem(CReptParmOrderSetupPg::IDC_UP)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(CReptParmOrderSetupPg::IDC_DOWN)->IsWindowEnabled());
        CUserInput::Press(sheet, IDOK);
    });
}

struct FlagCase {
    const char* name = "";
    bool bClose = true;
};

// The flag settings are edited on a copy: Close stores them, Escape not.
TEST_F(ReportOtherSetupTest, FlagPageStoresOnCloseOnly)
{
    const FlagCase cases[] = {{"closed", true}, {"escaped", false}};
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        CReptFlagOutput& flags = doc->GetFlagOutput();
        flags.SetFlagColumnMode(CReptFlagOutput::kOutputBlank);
        flags.SetMode(CReptFlagOutput::kFlagBad, CReptFlagOutput::kOutputValue);
        flags.SetText(CReptFlagOutput::kFlagBad, "BAD");
        flags.SetMode(CReptFlagOutput::kFlagSuspect, CReptFlagOutput::kOutputBlank);
        flags.SetText(CReptFlagOutput::kFlagSuspect, "");
        RunSheet(doc.get(), [&](CReptOtherSetupSht& sheet) {
            CReptFlagOutputSetupPg& page = sheet.m_FlagPage;
            ShowPage(sheet, page);
            CString shown;
            page.GetDlgItemText(CReptFlagOutputSetupPg::IDC_FIRST_KIND_TEXT + CReptFlagOutput::kFlagBad, shown);
            EXPECT_EQ(shown, "BAD");
            CUserInput::Choose(page, CReptFlagOutputSetupPg::IDC_FLAG_COLUMN, CReptFlagOutput::kOutputHex);
            CUserInput::Choose(page, CReptFlagOutputSetupPg::IDC_FIRST_KIND_MODE + CReptFlagOutput::kFlagSuspect,
                               CReptFlagOutput::kOutputText);
            CUserInput::Type(page, CReptFlagOutputSetupPg::IDC_FIRST_KIND_TEXT + CReptFlagOutput::kFlagSuspect,
                             "?");
            if (c.bClose)
                CUserInput::Press(sheet, IDOK);
            else
                CUserInput::PressEscape(sheet);
        });
        EXPECT_EQ(flags.GetFlagColumnMode(), c.bClose ? CReptFlagOutput::kOutputHex : CReptFlagOutput::kOutputBlank);
        EXPECT_EQ(flags.GetMode(CReptFlagOutput::kFlagSuspect),
                  c.bClose ? CReptFlagOutput::kOutputText : CReptFlagOutput::kOutputBlank);
        EXPECT_EQ(flags.GetText(CReptFlagOutput::kFlagSuspect), c.bClose ? "?" : "");
        EXPECT_EQ(flags.GetMode(CReptFlagOutput::kFlagBad), CReptFlagOutput::kOutputValue);
    }
}

// Report > Other Setup... is enabled once the sheet is registered and opens
// it on the report.
TEST_F(ReportOtherSetupTest, TheReportCommandOpensTheSheet)
{
    RegisterReportOtherSetup();
    CString caption;
    responder.ExpectWindow([&caption](CWnd& window) {
        window.GetWindowText(caption);
        CUserInput::PressEscape(window);
    });
    EXPECT_TRUE(doc->OnCmdMsg(ReportIds::ID_REPORT_OTHER_SETUP, CN_COMMAND, nullptr, nullptr));
    SetReportOtherSetupShower(nullptr);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, "Report Other Setup");
}

} // namespace
