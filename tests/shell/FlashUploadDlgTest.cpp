// The flash upload dialog's checks of the file name and the page range, its
// browse button and range radios, and the upload statistics box.

#include "tests/support/ShellTest.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "widgets/CUploadFlsDlg.h"
#include "widgets/CUploadStatDlg.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QLineEdit>
#include <QWidget>

#include <vector>

namespace {

using FlashUploadDlgTest = ShellTest;

struct RangeCase {
    const char* name;
    int nRange;
    const char* first;
    const char* num;
    const char* file;
    const char* refusal; // null when OK closes the dialog
    int nFirstBack;
    int nNumBack;
};

// Runs the dialog over a flash of 100 pages with the case typed in; OK is
// pressed once, and a refused dialog is then cancelled.
void RunRangeCase(const RangeCase& c)
{
    SCOPED_TRACE(c.name);
    CScriptedResponder responder;
    CUploadFlsDlg dlg;
    dlg.m_nTotalPages = 100;
    dlg.m_nFirstPage = 0;
    dlg.m_nNumPages = 100;
    dlg.m_nRange = c.nRange;
    responder.ExpectWindow([&c](CWnd& window) {
        CUserInput::Type(window, CUploadFlsDlg::IDC_FILE_NAME, c.file);
        CUserInput::Type(window, CUploadFlsDlg::IDC_FIRST_PAGE, c.first);
        CUserInput::Type(window, CUploadFlsDlg::IDC_NUM_PAGES, c.num);
        CUserInput::Press(window, IDOK);
        if (c.refusal != nullptr) {
            EXPECT_TRUE(window.IsWindowVisible());
            CUserInput::Press(window, IDCANCEL);
        }
    });
    const INT_PTR result = dlg.DoModal();
    const std::vector<CString> texts = responder.MessageTexts();
    if (c.refusal == nullptr) {
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(texts.empty());
        EXPECT_EQ(dlg.m_nFirstPage, c.nFirstBack);
        EXPECT_EQ(dlg.m_nNumPages, c.nNumBack);
        EXPECT_STREQ(dlg.m_strFileName, CString(c.file).Trim());
        return;
    }
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(texts[0], c.refusal);
}

TEST_F(FlashUploadDlgTest, OkChecksTheFileNameAndThePageRange)
{
    const int kFull = CUploadFlsDlg::kFull;
    const int kPartial = CUploadFlsDlg::kPartial;
    const RangeCase cases[] = {
        {"last page alone", kPartial, "99", "1", "/tmp/flash.ifs", nullptr, 99, 1},
        {"one page past the end", kPartial, "99", "2", "/tmp/flash.ifs", "Bad number of pages", 0, 0},
        {"first page past the end", kPartial, "100", "1", "/tmp/flash.ifs", "Bad 1st page number", 0, 0},
        {"negative first page", kPartial, "-1", "1", "/tmp/flash.ifs", "Bad 1st page number", 0, 0},
        {"no pages", kPartial, "0", "0", "/tmp/flash.ifs", "Bad number of pages", 0, 0},
        {"more pages than the flash", kPartial, "0", "101", "/tmp/flash.ifs", "Bad number of pages", 0, 0},
        {"whole flash as a part", kPartial, "0", "100", "/tmp/flash.ifs", nullptr, 0, 100},
        {"a sum past the largest int", kPartial, "50", "2147483647", "/tmp/flash.ifs", "Bad number of pages", 0,
         0},
        {"blanks are no name", kPartial, "0", "1", "   ", "Empty file name.", 0, 0},
        {"empty name", kFull, "0", "100", "", "Empty file name.", 0, 0},
        {"full ignores the page edits", kFull, "70", "999", "  /tmp/flash.ifs ", nullptr, 0, 100},
    };
    for (const RangeCase& c : cases)
        RunRangeCase(c);
}

TEST_F(FlashUploadDlgTest, PageEditsFollowTheRangeAndTheChoicesComeBack)
{
    CScriptedResponder responder;
    CUploadFlsDlg dlg;
    dlg.m_nTotalPages = 64;
    dlg.m_nFirstPage = 0;
    dlg.m_nNumPages = 64;
    dlg.m_strFileName = "/tmp/old.ifs";
    responder.ExpectWindow([](CWnd& window) {
        const auto enabled = [&window](int nID) { return window.GetDlgItem(nID)->m_hWnd->isEnabled(); };
        EXPECT_FALSE(enabled(CUploadFlsDlg::IDC_FIRST_PAGE));
        EXPECT_FALSE(enabled(CUploadFlsDlg::IDC_NUM_PAGES));
        CUserInput::SetCheck(window, CUploadFlsDlg::IDC_PARTIAL, BST_CHECKED);
        EXPECT_TRUE(enabled(CUploadFlsDlg::IDC_FIRST_PAGE));
        EXPECT_TRUE(enabled(CUploadFlsDlg::IDC_NUM_PAGES));
        CUserInput::SetCheck(window, CUploadFlsDlg::IDC_FULL, BST_CHECKED);
        EXPECT_FALSE(enabled(CUploadFlsDlg::IDC_FIRST_PAGE));
        CUserInput::SetCheck(window, CUploadFlsDlg::IDC_PARTIAL, BST_CHECKED);
        CUserInput::SetCheck(window, CUploadFlsDlg::IDC_APPEND, BST_CHECKED);
        CUserInput::Type(window, CUploadFlsDlg::IDC_FIRST_PAGE, "10");
        CUserInput::Type(window, CUploadFlsDlg::IDC_NUM_PAGES, "20");
        CUserInput::Press(window, CUploadFlsDlg::IDC_BROWSE);
        CString shown;
        window.GetDlgItemText(CUploadFlsDlg::IDC_FILE_NAME, shown);
        EXPECT_STREQ(shown, "/data/pelk/flash.ifs");
        // The page numbers typed before browsing survive it.
        window.GetDlgItemText(CUploadFlsDlg::IDC_FIRST_PAGE, shown);
        EXPECT_STREQ(shown, "10");
        CUserInput::Press(window, IDOK);
    });
    responder.ExpectCommonDialog([](CCommonDialog& common) {
        auto& file = static_cast<CFileDialog&>(common);
        EXPECT_STREQ(file.m_ofn.lpstrTitle, "Pelk Flash File");
        EXPECT_STREQ(file.GetFilter(), "Korvane Pelk Flash File (*.ifs)|*.ifs|All Files (*.*)|*.*||");
        file.SetChosenPaths({"/data/pelk/flash.ifs"});
        return IDOK;
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nRange, CUploadFlsDlg::kPartial);
    EXPECT_EQ(dlg.m_nOutputMode, CUploadFlsDlg::kAppend);
    EXPECT_EQ(dlg.m_nFirstPage, 10);
    EXPECT_EQ(dlg.m_nNumPages, 20);
    EXPECT_STREQ(dlg.m_strFileName, "/data/pelk/flash.ifs");
}

TEST_F(FlashUploadDlgTest, CancelledBrowseKeepsTheTypedName)
{
    CScriptedResponder responder;
    CUploadFlsDlg dlg;
    dlg.m_nTotalPages = 8;
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CUploadFlsDlg::IDC_FILE_NAME, "/tmp/typed.ifs");
        CUserInput::Press(window, CUploadFlsDlg::IDC_BROWSE);
        CUserInput::Press(window, IDOK);
    });
    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.m_strFileName, "/tmp/typed.ifs");
    EXPECT_EQ(dlg.m_nNumPages, 8);
}

TEST_F(FlashUploadDlgTest, StatisticsBoxShowsItsThreeTextsReadOnly)
{
    CScriptedResponder responder;
    CUploadStatDlg dlg;
    EXPECT_TRUE(dlg.m_strNumRecords.IsEmpty() && dlg.m_strFirstRecord.IsEmpty() && dlg.m_strLastRecord.IsEmpty());
    dlg.m_strNumRecords = "1024";
    dlg.m_strFirstRecord = "12/01/26 00:00:00";
    dlg.m_strLastRecord = "12/14/26 23:45:00";
    responder.ExpectWindow([](CWnd& window) {
        const struct {
            int nID;
            const char* text;
        } shown[] = {{CUploadStatDlg::IDC_NUM_RECORDS, "1024"},
                     {CUploadStatDlg::IDC_FIRST_RECORD, "12/01/26 00:00:00"},
                     {CUploadStatDlg::IDC_LAST_RECORD, "12/14/26 23:45:00"}};
        for (const auto& s : shown) {
            auto* edit = qobject_cast<QLineEdit*>(window.GetDlgItem(s.nID)->m_hWnd);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text().toStdString(), s.text);
            EXPECT_TRUE(edit->isReadOnly());
        }
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(FlashUploadDlgTest, Screenshots)
{
    CUploadFlsDlg upload;
    upload.m_nTotalPages = 2048;
    upload.m_nNumPages = 2048;
    upload.m_strFileName = "/data/pelk/site4-flash.ifs";
    CUploadStatDlg stats;
    stats.m_strNumRecords = "1024";
    stats.m_strFirstRecord = "12/01/26 00:00:00";
    stats.m_strLastRecord = "12/14/26 23:45:00";
    const struct {
        CDialog* dlg;
        UINT nID;
        const char* file;
    } shots[] = {{&upload, CUploadFlsDlg::IDD, "upload-flash.png"},
                 {&stats, CUploadStatDlg::IDD, "upload-statistic.png"}};
    for (const auto& s : shots) {
        ASSERT_TRUE(s.dlg->Create(s.nID)) << s.file;
        s.dlg->ShowWindow(SW_SHOW);
        EXPECT_TRUE(quorix_test::SaveScreenshot(s.dlg->m_hWnd, s.file)) << s.file;
        s.dlg->DestroyWindow();
    }
}

} // namespace
