// The program's file dialogs, the folder picker and the browse edits.

#include "CoreUiTest.h"

#include "core/ProgramPaths.h"
#include "core/ui/CBrowseEdits.h"
#include "core/ui/CFolderBrowser.h"
#include "core/ui/FileDialogs.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/win/ProgramFolder.h"

#include <QAction>
#include <QLineEdit>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class FileDialogsTest : public CoreUiTest {
protected:
    CScriptedResponder responder;
};

// What a file dialog was asked to show.
struct Asked {
    BOOL open = FALSE;
    std::string title;
    std::string filter;
    std::string defExt;
    std::string initialFile;
    std::string initialDir;
};

TEST_F(FileDialogsTest, EachFileTypeHasItsTitleFilterExtensionAndFolder)
{
    const std::string users = GetUsersFolder().GetString();
    const std::string program = GetProgramFolder();
    struct Case {
        const char* name;
        std::function<CString()> prompt;
        Asked expected;
    };
    const Case cases[] = {
        {"project", [] { return PromptProjectFile(TRUE); },
         {TRUE, "Quorix Project File", "Quorix Project Files (*.qpr)|*.qpr|All Files (*.*)|*.*||", "qpr", "", users}},
        {"project, own title", [] { return PromptProjectFile(FALSE, 62889); },
         {FALSE, "KS230 Profile File", "Quorix Project Files (*.qpr)|*.qpr|All Files (*.*)|*.*||", "qpr", "", users}},
        {"KS230", [] { return PromptKS1ProfileFile(TRUE); },
         {TRUE, "KS230 Profile File", "Korvane KS230 Profile (*.ks1)|*.ks1|All Files (*.*)|*.*||", "ks1", "", program}},
        {"flash", [] { return PromptPelkFlashFile(TRUE); },
         {TRUE, "Pelk Flash File", "Korvane Pelk Flash File (*.ifs)|*.ifs|All Files (*.*)|*.*||", "ifs", "", program}},
        {"raw", [] { return PromptPelkRawFile(FALSE); },
         {FALSE, "Pelk Raw Data File", "Pelk Raw Data File (*.raw)|*.raw|All Files (*.*)|*.*||", "raw", "", users}},
        {"csv", [] { return PromptCsvFile(FALSE, 0, "/data", "lake.csv"); },
         {FALSE, "CSV Data File", "CSV Data File (*.csv)|*.csv|All Files (*.*)|*.*||", "csv", "lake.csv", "/data"}},
        {"csv, nothing given", [] { return PromptCsvFile(TRUE, 0, "", ""); },
         {TRUE, "CSV Data File", "CSV Data File (*.csv)|*.csv|All Files (*.*)|*.*||", "csv", "", ""}},
        {"xml", [] { return PromptXmlFile(TRUE, 0, "/xml", nullptr); },
         {TRUE, "XML File", "XML Data File (*.xml)|*.xml|All Files (*.*)|*.*||", "xml", "", "/xml"}},
        {"report", [] { return PromptReportFile(TRUE); },
         {TRUE, "Quorix Report File", "Quorix Report (*.qrp)|*.qrp|All Files (*.*)|*.*||", "qrp", "", users}},
        {"report in a folder", [] { return PromptReportFile(TRUE, "/reports"); },
         {TRUE, "Quorix Report File", "Quorix Report (*.qrp)|*.qrp|All Files (*.*)|*.*||", "qrp", "", "/reports"}},
        // The tab-delimited export offers the comma-delimited filter.
        {"tab export", [] { return PromptTabExportFile(FALSE); },
         {FALSE, "Quorix Tab Delimited Export File", "Comma Delimited Files(*.csv)|*.csv|All Files (*.*)|*.*||",
          "txt", "", users}},
    };
    for (const Case& c : cases) {
        Asked asked;
        responder.ExpectCommonDialog([&asked](CCommonDialog& dialog) {
            auto& files = static_cast<CFileDialog&>(dialog);
            asked = {files.IsOpenDialog(),
                     files.m_ofn.lpstrTitle != nullptr ? files.m_ofn.lpstrTitle : "",
                     files.GetFilter().GetString(),
                     files.GetDefExt().GetString(),
                     files.GetInitialFileName().GetString(),
                     files.m_ofn.lpstrInitialDir != nullptr ? files.m_ofn.lpstrInitialDir : ""};
            EXPECT_TRUE(files.m_ofn.Flags & OFN_HIDEREADONLY);
            EXPECT_TRUE(files.m_ofn.Flags & OFN_OVERWRITEPROMPT);
            EXPECT_TRUE(files.m_ofn.Flags & OFN_NOREADONLYRETURN);
            files.SetChosenPaths({"/chosen/file"});
            return IDOK;
        });
        EXPECT_STREQ(c.prompt(), "/chosen/file") << c.name;
        EXPECT_EQ(asked.open, c.expected.open) << c.name;
        EXPECT_EQ(asked.title, c.expected.title) << c.name;
        EXPECT_EQ(asked.filter, c.expected.filter) << c.name;
        EXPECT_EQ(asked.defExt, c.expected.defExt) << c.name;
        EXPECT_EQ(asked.initialFile, c.expected.initialFile) << c.name;
        EXPECT_EQ(asked.initialDir, c.expected.initialDir) << c.name;
    }

    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    EXPECT_STREQ(PromptProjectFile(TRUE), "");
}

TEST_F(FileDialogsTest, AReadOnlyFileIsRefusedAndTheUserChoosesAgain)
{
    const std::string locked = dir / "locked.qrp";
    const std::string open = dir / "open.qrp";
    CCoreTempDir::WriteFile(locked, "x");
    CCoreTempDir::WriteFile(open, "x");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    for (const std::string& path : {locked, open}) {
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            static_cast<CFileDialog&>(dialog).SetChosenPaths({path.c_str()});
            return IDOK;
        });
    }
    // The refusal, then the question before the other file is replaced.
    responder.AnswerMessageBox(IDOK);
    responder.AnswerMessageBox(IDYES);
    EXPECT_STREQ(PromptReportFile(FALSE), open.c_str());
    ASSERT_EQ(responder.MessageTexts().size(), 2u);
    EXPECT_NE(responder.MessageTexts()[0].Find("read-only"), -1);
    EXPECT_STREQ(responder.MessageTexts()[1], "open.qrp already exists.\nDo you want to replace it?");
}

TEST_F(FileDialogsTest, FolderPickerWritesThePathOnlyWhenAFolderIsChosen)
{
    CFolderBrowser browser;
    browser.SetFlags(CFolderBrowser::BIF_NEWDIALOGSTYLE | 1, 0);
    browser.SetFlags(0, 1);
    EXPECT_EQ(browser.GetFlags(), CFolderBrowser::BIF_NEWDIALOGSTYLE);
    browser.SetTitle("Select the folder to send the report output to:");
    browser.SetTitle(nullptr);

    char path[CFolderBrowser::kMaxPath] = "unchanged";
    EXPECT_EQ(browser.Browse(nullptr, nullptr), 1);

    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        EXPECT_STREQ(static_cast<CFolderDialog&>(dialog).GetTitle(), "Select the folder to send the report output to:");
        return IDCANCEL;
    });
    EXPECT_EQ(browser.Browse(nullptr, path), 0);
    EXPECT_STREQ(path, "unchanged");

    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        auto& folders = static_cast<CFolderDialog&>(dialog);
        EXPECT_STREQ(folders.GetInitialFolder(), "/srv/reports");
        folders.SetChosenFolder("/srv/reports/daily/");
        return IDOK;
    });
    EXPECT_EQ(browser.BrowseFrom(nullptr, path, "/srv/reports"), 2);
    EXPECT_STREQ(path, "/srv/reports/daily");
    EXPECT_STREQ(browser.GetDisplayName(), "daily");

    // A path the buffer cannot hold is not written.
    const std::string deep = "/" + std::string(300, 'd');
    responder.ExpectCommonDialog([&deep](CCommonDialog& dialog) {
        static_cast<CFolderDialog&>(dialog).SetChosenFolder(deep.c_str());
        return IDOK;
    });
    EXPECT_EQ(browser.Browse(nullptr, path), 1);
    EXPECT_STREQ(path, "/srv/reports/daily");
}

TEST_F(FileDialogsTest, BrowseButtonsPutTheChosenPathIntoTheirEdit)
{
    CDialog dlg(30001);
    ASSERT_TRUE(dlg.Create(30001));
    CMyBrowserFileEdit fileEdit;
    fileEdit.m_strFilter = "Script (*.py)|*.py||";
    fileEdit.m_strTitle = "Python script";
    ASSERT_TRUE(fileEdit.Initialize(101, &dlg));
    CMyBrowserFolderEdit folderEdit;
    folderEdit.m_strTitle = "Data Replication Folder";
    ASSERT_TRUE(folderEdit.Initialize(105, &dlg));
    folderEdit.SetWindowText("/data/old");

    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        auto& files = static_cast<CFileDialog&>(dialog);
        EXPECT_STREQ(files.m_ofn.lpstrTitle, "Python script");
        EXPECT_STREQ(files.GetFilter(), "Script (*.py)|*.py||");
        return IDCANCEL;
    });
    // The button is the edit's trailing action.
    auto* line = qobject_cast<QLineEdit*>(fileEdit.m_hWnd);
    ASSERT_EQ(line->actions().size(), 1);
    line->actions().front()->trigger();
    EXPECT_STREQ(TextOf(dlg, 101), "");

    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({"/scripts/blend.py"});
        return IDOK;
    });
    fileEdit.OnBrowse();
    EXPECT_STREQ(TextOf(dlg, 101), "/scripts/blend.py");
    EXPECT_STREQ(fileEdit.m_strChosenPath, "/scripts/blend.py");

    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        auto& folders = static_cast<CFolderDialog&>(dialog);
        EXPECT_STREQ(folders.GetTitle(), "Data Replication Folder");
        EXPECT_STREQ(folders.GetInitialFolder(), "/data/old");
        folders.SetChosenFolder("/data/new");
        return IDOK;
    });
    folderEdit.OnBrowse();
    EXPECT_STREQ(TextOf(dlg, 105), "/data/new");
    dlg.DestroyWindow();
}

} // namespace
