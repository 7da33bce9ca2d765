// The report summary dialog: the nine values going in and out of the
// document, multi-line texts keeping their line breaks, and the logo file
// chosen by Browse, kept when the file dialog is cancelled.

#include "tests/reports/sidebar/ReportSetupTestSupport.h"
#include "tests/support/Screenshot.h"

#include "platform/ui/CommonDialogs.h"
#include "reports/model/CSummaryProperty.h"
#include "reports/sidebar/CReptSummary.h"

#include <functional>

namespace {

using namespace reportdoctest;

class ReportSummaryTest : public reportsetuptest::ReportSetupTest {
protected:
    ReportSummaryTest()
    {
        doc = NewReport();
        CSummaryProperty& summary = doc->GetSummary();
        summary.SetText(CSummaryProperty::kLogoFile, "/data/logo.jpg");
        summary.SetText(CSummaryProperty::kProject, "Lake");
        summary.SetText(CSummaryProperty::kSite, "North shore");
        summary.SetText(CSummaryProperty::kContent, "Levels");
        summary.SetText(CSummaryProperty::kAuthor, "R. Tam");
        summary.SetText(CSummaryProperty::kDeviceProfile, "Logger 1\r\nLogger 2");
        summary.SetText(CSummaryProperty::kSiteDescription, "Pier");
        summary.SetText(CSummaryProperty::kReportNotes, "None");
        doc->GetReptProperty().SetShowFieldNote(TRUE);
    }

    // Opens the dialog as its opener does: values in, shown, values back on OK.
    INT_PTR RunDialog(const std::function<void(CWnd&)>& user)
    {
        CReptSummary dialog(doc.get());
        dialog.LoadFrom(*doc);
        responder.ExpectWindow(user);
        const INT_PTR nResult = dialog.DoModal();
        if (nResult == IDOK)
            dialog.StoreTo(*doc);
        return nResult;
    }

    void AnswerLogoDialog(const char* path)
    {
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            if (path == nullptr)
                return IDCANCEL;
            dynamic_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path)});
            return IDOK;
        });
    }

    CString Text(int nText) const { return doc->GetSummary().GetText(nText); }

    std::unique_ptr<CTestReportDoc> doc;
};

TEST_F(ReportSummaryTest, ShowsTheDocumentsValuesAndStoresTheEditsOnOk)
{
    const INT_PTR nResult = RunDialog([](CWnd& window) {
        CString shown;
        window.GetDlgItemText(CReptSummary::IDC_AUTHOR, shown);
        EXPECT_EQ(shown, "R. Tam");
        window.GetDlgItemText(CReptSummary::IDC_LOGO, shown);
        EXPECT_EQ(shown, "/data/logo.jpg");
        EXPECT_EQ(window.IsDlgButtonChecked(CReptSummary::IDC_SHOW_FIELD_NOTE), static_cast<UINT>(BST_CHECKED));
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "report-summary-dialog.png"));
        CUserInput::Type(window, CReptSummary::IDC_PROJECT, "Reservoir");
        CUserInput::Type(window, CReptSummary::IDC_SITE, "");
        CUserInput::Type(window, CReptSummary::IDC_CONTENT, "Flow");
        CUserInput::Type(window, CReptSummary::IDC_AUTHOR, "J. Ode");
        CUserInput::Type(window, CReptSummary::IDC_DEVICE_PROFILE, "Line one\r\nLine two\r\n\r\nLine four");
        CUserInput::Type(window, CReptSummary::IDC_SITE_DESCRIPTION, "East bank");
        CUserInput::Type(window, CReptSummary::IDC_REPORT_NOTES, "Checked\r\nby hand");
        CUserInput::SetCheck(window, CReptSummary::IDC_SHOW_FIELD_NOTE, BST_UNCHECKED);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(Text(CSummaryProperty::kProject), "Reservoir");
    EXPECT_EQ(Text(CSummaryProperty::kSite), "");
    EXPECT_EQ(Text(CSummaryProperty::kContent), "Flow");
    EXPECT_EQ(Text(CSummaryProperty::kAuthor), "J. Ode");
    EXPECT_EQ(Text(CSummaryProperty::kSiteDescription), "East bank");
    EXPECT_EQ(Text(CSummaryProperty::kLogoFile), "/data/logo.jpg");
    EXPECT_NE(Text(CSummaryProperty::kDeviceProfile).Find("Line two"), -1);
    EXPECT_NE(Text(CSummaryProperty::kDeviceProfile).Find('\n'), -1) << "line breaks are kept";
    EXPECT_NE(Text(CSummaryProperty::kDeviceProfile).Find("Line four"), -1);
    EXPECT_NE(Text(CSummaryProperty::kReportNotes).Find('\n'), -1);
    EXPECT_FALSE(doc->GetReptProperty().GetShowFieldNote());
}

TEST_F(ReportSummaryTest, CancelKeepsEveryValue)
{
    AnswerLogoDialog("/data/other.jpg");
    const INT_PTR nResult = RunDialog([](CWnd& window) {
        CUserInput::Type(window, CReptSummary::IDC_AUTHOR, "Nobody");
        CUserInput::Press(window, CReptSummary::IDC_BROWSE_LOGO);
        CUserInput::SetCheck(window, CReptSummary::IDC_SHOW_FIELD_NOTE, BST_UNCHECKED);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    EXPECT_EQ(Text(CSummaryProperty::kAuthor), "R. Tam");
    EXPECT_EQ(Text(CSummaryProperty::kLogoFile), "/data/logo.jpg");
    EXPECT_TRUE(doc->GetReptProperty().GetShowFieldNote());
}

struct BrowseCase {
    const char* name = "";
    const char* chosen = nullptr;   // null: the file dialog is cancelled
    const char* logo = "";
};

// Browse keeps what was typed in the other fields; a cancelled file dialog
// leaves the logo field as it was.
TEST_F(ReportSummaryTest, BrowseSetsTheLogoAndACancelledBrowseKeepsIt)
{
    const BrowseCase cases[] = {
        {"chosen", "/pictures/banner.jpg", "/pictures/banner.jpg"},
        {"cancelled", nullptr, "/data/logo.jpg"},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc->GetSummary().SetText(CSummaryProperty::kLogoFile, "/data/logo.jpg");
        AnswerLogoDialog(c.chosen);
        CString shownAfterBrowse;
        CString authorAfterBrowse;
        const INT_PTR nResult = RunDialog([&](CWnd& window) {
            CUserInput::Type(window, CReptSummary::IDC_AUTHOR, "Typed first");
            CUserInput::Press(window, CReptSummary::IDC_BROWSE_LOGO);
            window.GetDlgItemText(CReptSummary::IDC_LOGO, shownAfterBrowse);
            window.GetDlgItemText(CReptSummary::IDC_AUTHOR, authorAfterBrowse);
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(nResult, IDOK);
        EXPECT_EQ(responder.PendingCommonDialogs(), 0);
        EXPECT_EQ(shownAfterBrowse, c.logo);
        EXPECT_EQ(authorAfterBrowse, "Typed first");
        EXPECT_EQ(Text(CSummaryProperty::kLogoFile), c.logo);
        EXPECT_EQ(Text(CSummaryProperty::kAuthor), "Typed first");
    }
}

// The file dialog offers JPEG files first, then all files.
TEST_F(ReportSummaryTest, BrowseOffersJpegFiles)
{
    CString filter;
    responder.ExpectCommonDialog([&filter](CCommonDialog& dialog) {
        filter = dynamic_cast<CFileDialog&>(dialog).GetFilter();
        return IDCANCEL;
    });
    RunDialog([](CWnd& window) {
        CUserInput::Press(window, CReptSummary::IDC_BROWSE_LOGO);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(filter, "JPEG(*.jpg)|*.jpg|All Files (*.*)|*.*||");
}

// Enter in a multi-line field starts a new line there instead of closing
// the dialog.
TEST_F(ReportSummaryTest, EnterInAMultiLineFieldStartsANewLine)
{
    bool bStillOpen = false;
    const INT_PTR nResult = RunDialog([&bStillOpen](CWnd& window) {
        auto& dialog = static_cast<CReptSummary&>(window);
        CUserInput::Type(window, CReptSummary::IDC_REPORT_NOTES, "First");
        dialog.GotoDlgCtrl(dialog.GetDlgItem(CReptSummary::IDC_REPORT_NOTES));
        CUserInput::PressEnter(window);
        bStillOpen = window.IsWindowVisible() != FALSE;
        CUserInput::Press(window, IDOK);
    });
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(nResult, IDOK);
    EXPECT_NE(Text(CSummaryProperty::kReportNotes).Find('\n'), -1);
    EXPECT_NE(Text(CSummaryProperty::kReportNotes).Find("First"), -1);
}

} // namespace
