// File > Export... of the report window, chosen from its menu bar with the
// mouse: the file dialog opens in the project's export folder and the
// report's rows go to the chosen file, read back by Python's csv module;
// Cancel writes nothing, and an export folder that cannot be made is said
// before any dialog opens.

#include "tests/reports/output/ui/ScheduledOutputFixture.h"
#include "tests/shell/MenuBarClicks.h"
#include "tests/support/Screenshot.h"

#include "core/ProgramPaths.h"
#include "platform/afx/CTime.h"

#include <QEventLoop>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace scheduledoutputtest;

// The rows of a tab-delimited file as Python's csv module reads them, the
// fields of each joined by " | ".
std::vector<std::string> TabExportRows(const std::string& path)
{
    const CommandResult result = RunPython("import csv, sys\n"
                                           "with open(sys.argv[1], newline='') as f:\n"
                                           "    for row in csv.reader(f, delimiter='\\t'):\n"
                                           "        print(' | '.join(row))\n",
                                           {path});
    EXPECT_TRUE(result.Succeeded()) << result.Describe();
    return Lines(result.m_output);
}

std::set<std::string> TabExportFilesUnder(const std::string& folder)
{
    std::set<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        files.insert(entry.path().string());
    return files;
}

class ReportTabExportTest : public ScheduledOutputFixture {
protected:
    void SetUp() override
    {
        ScheduledOutputFixture::SetUp();
        if (HasFatalFailure())
            return;
        Profile().m_strCSVDelimiter = "\t";
        Profile().m_strDateFmtLong = "%m/%d/%Y";
        Profile().m_strTimeFmtLong = "%H:%M:%S";
        // The report shows the day the schedule refreshes to.
        RunDueSchedule();
    }

    std::string ExportFolder() const { return GetProjectExportFolder(ProjectPath().c_str()).GetString(); }

    // File > Export... from the frame's menu bar; what stopped the choice,
    // or empty.
    std::string ChooseExport() { return menuclicks::ChooseFromMenuBar(frame->m_hWnd, CMirelHtmlView::ID_EXPORT); }

    // The rows the fixture logged: each hour of the day, both temperatures,
    // in the report's date, time and decimals.
    std::vector<std::string> FixtureRows() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < kHours; ++i) {
            const CTime when(2009, 3, 5, i, 0, 0);
            CString row;
            row.Format("%s | %.2f | %.2f", when.Format("%m/%d/%Y %H:%M:%S").GetString(), 10.0 + i * 0.5,
                       20.0 + i * 0.5);
            rows.push_back(row.GetString());
        }
        return rows;
    }
};

TEST_F(ReportTabExportTest, ExportFromTheFileMenuWritesTheReportRowsToTheChosenFile)
{
    const std::string chosen = home.Path() + "lake-export.txt";
    const int lastReportTime = doc->GetReptProperty().GetLastReportTime();
    std::string startFolder;
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        auto& files = dynamic_cast<CFileDialog&>(dialog);
        startFolder = files.m_ofn.lpstrInitialDir != nullptr ? files.m_ofn.lpstrInitialDir : "";
        files.SetChosenPaths({CString(chosen.c_str())});
        return IDOK;
    });
    ASSERT_EQ(ChooseExport(), "");
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    EXPECT_EQ(startFolder, ExportFolder());
    EXPECT_TRUE(std::filesystem::is_directory(ExportFolder()));
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
    ASSERT_TRUE(std::filesystem::exists(chosen));

    const std::vector<std::string> rows = TabExportRows(chosen);
    const std::vector<std::string> expected = FixtureRows();
    ASSERT_GT(rows.size(), expected.size());
    // The headings come first: the parameters' row names the time column.
    const std::vector<std::string> headings(rows.begin(), rows.end() - static_cast<long>(expected.size()));
    bool bNamed = false;
    for (const std::string& heading : headings)
        bNamed = bNamed || heading.rfind("Date/Time | ", 0) == 0;
    EXPECT_TRUE(bNamed) << rows.front();
    EXPECT_EQ(std::vector<std::string>(rows.end() - static_cast<long>(expected.size()), rows.end()), expected);
    // A hand-made export does not move the scheduled output on.
    EXPECT_EQ(doc->GetReptProperty().GetLastReportTime(), lastReportTime);
}

TEST_F(ReportTabExportTest, CancelInTheFileDialogWritesNothing)
{
    std::filesystem::create_directories(ExportFolder());
    const std::set<std::string> before = TabExportFilesUnder(home.Path());
    doc->SetModifiedFlag(FALSE);
    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    ASSERT_EQ(ChooseExport(), "");
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    EXPECT_EQ(TabExportFilesUnder(home.Path()), before);
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
    EXPECT_FALSE(doc->IsModified());
}

// A file stands where the export folder should be: the message names the
// folder, no dialog opens, and the file and the report stay as they were.
TEST_F(ReportTabExportTest, AnExportFolderThatCannotBeMadeIsSaidAndNothingChanges)
{
    const std::string folder = ExportFolder();
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    std::ofstream(folder) << "in the way";
    const std::set<std::string> before = TabExportFilesUnder(home.Path());
    doc->SetModifiedFlag(FALSE);
    bool bAsked = false;
    responder.ExpectCommonDialog([&](CCommonDialog&) {
        bAsked = true;
        return IDCANCEL;
    });
    ASSERT_EQ(ChooseExport(), "");
    EXPECT_FALSE(bAsked);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes.back(), "Unable to create export folder '" + folder + "'.");
    EXPECT_EQ(TabExportFilesUnder(home.Path()), before);
    EXPECT_EQ(ReadTextFile(folder), "in the way");
    EXPECT_FALSE(doc->IsModified());
}

// The report window with its File menu open on the Export item.
TEST_F(ReportTabExportTest, ScreenshotOfTheFileMenuWithExport)
{
    doc->GetReptProperty().SetIncludeSummary(TRUE);
    doc->GetReptProperty().SetIncludeData(TRUE);
    doc->GenerateHtmlReport();
    CMirelHtmlView* view = View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(WaitFor([&] {
        return reportbrowser::RunScriptText(view->GetBrowser(), "document.body && "
                                                                "document.body.textContent.indexOf('Date/Time') >= 0") ==
               "true";
    }));
    // The page paints a moment after it loaded.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    QWidget* window = frame->m_hWnd;
    QMenuBar* bar = static_cast<QMainWindow*>(window)->menuBar();
    std::vector<QAction*> path;
    ASSERT_TRUE(menuclicks::FindPath(bar, CMirelHtmlView::ID_EXPORT, path));
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[1]->text().toStdString(), "Expor&t...");
    // The status bar's prompt of the item.
    CString prompt;
    EXPECT_TRUE(prompt.LoadString(CMirelHtmlView::ID_EXPORT));
    EXPECT_STREQ(prompt, "Export to tab delimited file.");
    menuclicks::Click(bar, bar->actionGeometry(path[0]).center());
    QMenu* file = path[0]->menu();
    ASSERT_TRUE(menuclicks::WaitShown(file, 10000));
    EXPECT_TRUE(path[1]->isEnabled());
    file->setActiveAction(path[1]);
    QPixmap shot = window->grab();
    {
        QPainter painter(&shot);
        painter.drawPixmap(file->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), file->grab());
    }
    EXPECT_TRUE(shot.save(quorix_test::ScreenshotPath("report-window-export-menu.png")));
    file->hide();
}

} // namespace
