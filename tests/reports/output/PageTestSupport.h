#pragma once
// What the report page tests share: a small report of fixed columns and
// rows that answers the page writer, the settings and a recording shell, a
// scratch report folder (work folder with its "IMG" folder, page path and a
// project with its note folder), and readers of what the writer wrote.

#include "reports/output/CMirelHtmlPage.h"
#include "tests/reports/output/FakeReport.h"
#include "settings/CAppProfile.h"
#include "tests/core/CoreTestShell.h"
#include "tests/shell/ShellSettings.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace pagetest {

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

inline CommandResult XmlLint(const std::filesystem::path& path)
{
    return RunCommand({"xmllint", "--noout", path.string()}, 30000);
}

// A report folder of the test's own: the project "Lake.qpr" with its note
// folder, and the report's work folder with "IMG" and the page "Report.htm".
class PageTest : public ::testing::Test {
protected:
    PageTest()
        : m_folder(std::filesystem::temp_directory_path() /
                   ("quorix-page-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(Work() / "IMG");
        std::filesystem::create_directories(m_folder / "Lake.Note");
        report.workFolder = (Work().string() + "/").c_str();
        report.htmlPath = (Work() / "Report.htm").c_str();
        report.projectPath = (m_folder / "Lake.qpr").c_str();
        report.summary.SetText(CSummaryProperty::kProject, "Lake Project");
        GetAppProfile().m_strLogoImage.Empty();
        shell.logDiagnosticData = TRUE;
    }
    ~PageTest() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::filesystem::path Work() const { return m_folder / "work"; }
    std::filesystem::path PagePath() const { return Work() / "Report.htm"; }
    std::filesystem::path XmlPath() const { return Work() / "Report.xml"; }
    std::filesystem::path NoteFile() const { return m_folder / "Lake.Note" / "fieldnote.xml"; }

    // Only the named sections on.
    void Sections(BOOL summary, BOOL stats, BOOL graph, BOOL data)
    {
        report.property.SetIncludeSummary(summary);
        report.property.SetIncludeStat(stats);
        report.property.SetIncludeGraph(graph);
        report.property.SetIncludeData(data);
    }

    // A column of count rows every minute from kDay, values 1, 2, 3, ...
    FakeColumn& MinuteColumn(int count, const CString& source = "Logger 1")
    {
        FakeColumn& column = report.AddColumn();
        column.source = source;
        for (int i = 0; i < count; ++i)
            column.rows.push_back(Sample(kDay + 60L * i, i + 1.0));
        column.ComputeStats();
        return column;
    }

    std::string WritePage()
    {
        CMirelHtmlPage page(report);
        EXPECT_EQ(page.OutputToHTMLFile(), 1) << shell.diag;
        return ReadText(PagePath());
    }

    CShellTestSettings settings;
    CCoreTestShell shell;
    FakeReport report;

private:
    std::filesystem::path m_folder;
};

} // namespace pagetest
