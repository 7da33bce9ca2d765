// The diagnostic output bar: its lines, their limit, and the day's log file
// as the settings decide it.

#include "ShellSettings.h"
#include "tests/support/ShellTest.h"

#include "platform/afx/CTime.h"
#include "platform/ui/CFrameWnd.h"
#include "shell/COutputCtrlBar.h"
#include "tests/support/Screenshot.h"

#include <QListWidget>
#include <QScrollBar>
#include <QPixmap>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr UINT IDW_DIAG_OUTPUT = 59138;
constexpr const char* kOffLine = "*** Diagnostic output is OFF ***";

class OutputCtrlBarTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Quorix", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 420)));
    }

    void TearDown() override
    {
        bar.reset();
        frame->DestroyWindow();
        ShellTest::TearDown();
    }

    void CreateBar()
    {
        bar = std::make_unique<COutputCtrlBar>();
        ASSERT_TRUE(bar->CreateBar(frame, "Diagnostic Output", IDW_DIAG_OUTPUT));
    }

    std::filesystem::path LogPath() const
    {
        return std::filesystem::path(COutputCtrlBar::MakeLogFilePath(CTime::GetCurrentTime()).GetString());
    }

    std::vector<std::string> LogLines() const
    {
        std::ifstream in(LogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::vector<std::string> BarLines() const
    {
        std::vector<std::string> lines;
        const COXHistoryCtrl& history = bar->GetHistoryCtrl();
        for (int i = 0; i < history.GetNumEntries(); ++i)
            lines.emplace_back(history.GetEntry(i).GetString());
        return lines;
    }

    CScratchProgramFolder folder{"outputbar"};
    CShellTestSettings settings;
    CFrameWnd* frame = nullptr;
    std::unique_ptr<COutputCtrlBar> bar;
};

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(OutputCtrlBarNameTest, LogFileIsNamedAfterTheDayInTheTemporaryFolder)
{
    const CString path = COutputCtrlBar::MakeLogFilePath(CTime(2026, 3, 5, 23, 59, 0));
    EXPECT_TRUE(EndsWith(path.GetString(), "/~tmp/_quorixlog_260305.txt")) << path.GetString();
}

TEST_F(OutputCtrlBarTest, LogsEveryLineAfterTheStartBanner)
{
    settings.appProfile.m_bLogOutputTimeStamp = FALSE;
    CreateBar();
    bar->AddMessage("SEND: 0x10   |   RECV: <nul>\r\n");
    bar->AddMessage("Comm timeout.");

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(StartsWith(lines[0], "=========================Start: ")) << lines[0];
    EXPECT_TRUE(EndsWith(lines[0], "=========================")) << lines[0];
    EXPECT_EQ(lines[1], "SEND: 0x10   |   RECV: <nul>");
    EXPECT_EQ(lines[2], "Comm timeout.");
    EXPECT_EQ(BarLines(), (std::vector<std::string>{lines[0], lines[1], lines[2]}));
}

TEST_F(OutputCtrlBarTest, TimeStampSettingStampsBarAndFileLines)
{
    CreateBar();
    bar->AddMessage("stamped");
    settings.appProfile.m_bLogOutputTimeStamp = FALSE;
    bar->AddMessage("plain");

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(EndsWith(lines[1], " stamped")) << lines[1];
    EXPECT_GT(lines[1].size(), std::string(" stamped").size() + 8);
    EXPECT_EQ(lines[2], "plain");
    EXPECT_EQ(BarLines()[1], lines[1]);
}

TEST_F(OutputCtrlBarTest, WithoutFileLoggingNothingIsWrittenButLinesShow)
{
    settings.appProfile.m_bLogOutputToFile = FALSE;
    settings.appProfile.m_bLogDiagnosticData = FALSE;
    CreateBar();
    bar->AddMessage("only on screen");

    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    ASSERT_EQ(BarLines().size(), 1u);
    EXPECT_TRUE(EndsWith(BarLines()[0], "only on screen"));
}

TEST_F(OutputCtrlBarTest, DiagnosticOutputOffIsNotedAfterTheBanner)
{
    settings.appProfile.m_bLogDiagnosticData = FALSE;
    CreateBar();
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(StartsWith(lines[0], "=========================Start: "));
    EXPECT_EQ(lines[1], kOffLine);
}

TEST_F(OutputCtrlBarTest, SecondRunOfTheDayAppendsWithItsOwnBanner)
{
    settings.appProfile.m_bLogOutputTimeStamp = FALSE;
    CreateBar();
    bar->AddMessage("first run");
    bar.reset();
    CreateBar();
    bar->AddMessage("second run");

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "first run");
    EXPECT_TRUE(StartsWith(lines[2], "=========================Start: "));
    EXPECT_EQ(lines[3], "second run");
}

TEST_F(OutputCtrlBarTest, TextIsShownAsItStandsNeverAsAFormat)
{
    settings.appProfile.m_bLogOutputTimeStamp = FALSE;
    CreateBar();
    const char* reply = "RECV: %s%s%n%x %d%%";
    bar->AddMessage(reply);
    EXPECT_EQ(BarLines().back(), reply);
    EXPECT_EQ(LogLines().back(), reply);
}

TEST_F(OutputCtrlBarTest, KeepsTheLastFiveThousandLines)
{
    settings.appProfile.m_bLogOutputToFile = FALSE;
    settings.appProfile.m_bLogOutputTimeStamp = FALSE;
    CreateBar();
    for (int i = 0; i < COutputCtrlBar::MaxEntries + 25; ++i)
        bar->AddMessage(std::to_string(i).c_str());

    const std::vector<std::string> lines = BarLines();
    ASSERT_EQ(lines.size(), 5000u);
    EXPECT_EQ(lines.front(), "25");
    EXPECT_EQ(lines.back(), std::to_string(COutputCtrlBar::MaxEntries + 24));
    auto* list = qobject_cast<QListWidget*>(bar->GetHistoryCtrl().m_hWnd);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 5000);
    EXPECT_EQ(list->item(0)->text().toStdString(), "25");
}

// A burst of lines, as a large project's start-up writes, leaves the
// newest line in view once the window has been drawn.
TEST_F(OutputCtrlBarTest, BurstOfLinesEndsWithTheNewestInView)
{
    settings.appProfile.m_bLogOutputToFile = FALSE;
    CreateBar();
    frame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    constexpr int kLines = 1500;
    for (int i = 0; i < kLines; ++i)
        bar->AddMessage(("Next interrogation " + std::to_string(i)).c_str());
    QCoreApplication::processEvents();

    auto* list = qobject_cast<QListWidget*>(bar->GetHistoryCtrl().m_hWnd);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), kLines);
    QListWidgetItem* newest = list->item(list->count() - 1);
    EXPECT_TRUE(EndsWith(newest->text().toStdString(), "Next interrogation " + std::to_string(kLines - 1)));
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(newest)));
}

TEST_F(OutputCtrlBarTest, ClearEmptiesTheBarAndAddsAfterwards)
{
    CreateBar();
    bar->AddMessage("before");
    bar->ClearMessages();
    EXPECT_EQ(bar->GetHistoryCtrl().GetNumEntries(), 0);
    bar->AddMessage("after");
    EXPECT_EQ(bar->GetHistoryCtrl().GetNumEntries(), 1);
}

TEST_F(OutputCtrlBarTest, BeforeCreationAddAndClearDoNothing)
{
    COutputCtrlBar early;
    early.AddMessage("lost on purpose");
    early.ClearMessages();
    EXPECT_EQ(early.GetHistoryCtrl().GetNumEntries(), 0);
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

// A flood of lines (a peer of the server connecting again and again) cannot
// fill the disk: a full log file is moved aside and a new one started.
TEST_F(OutputCtrlBarTest, LogFileIsBoundedByMovingAFullFileAside)
{
    settings.appProfile.m_bLogOutputTimeStamp = FALSE;
    CreateBar();
    const std::filesystem::path old = LogPath().string() + ".old";
    const auto limit = static_cast<std::uintmax_t>(COutputCtrlBar::MaxLogFileBytes);
    // A day's file almost full, as hours of such lines leave it.
    {
        std::ofstream fill(LogPath(), std::ios::app | std::ios::binary);
        fill << std::string(static_cast<std::size_t>(limit - std::filesystem::file_size(LogPath()) - 10), 'x');
    }
    ASSERT_EQ(std::filesystem::file_size(LogPath()), limit - 10);
    bar->AddMessage("==> Client localhost:000004D2 has disconnected");
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_EQ(std::filesystem::file_size(old), limit - 10);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"==> Client localhost:000004D2 has disconnected"});

    // Moved aside again once the new file is full: two files at most.
    {
        std::ofstream fill(LogPath(), std::ios::app | std::ios::binary);
        fill << std::string(static_cast<std::size_t>(limit - std::filesystem::file_size(LogPath())), 'y');
    }
    for (int i = 0; i < 100; ++i)
        bar->AddMessage("==> Client localhost:000004D2 has disconnected");
    EXPECT_LE(std::filesystem::file_size(LogPath()) + std::filesystem::file_size(old), 2 * limit);
    EXPECT_EQ(LogLines().size(), 100u);
    EXPECT_EQ(BarLines().back(), "==> Client localhost:000004D2 has disconnected");
}

TEST_F(OutputCtrlBarTest, UnwritableLogFileKeepsTheLinesInTheBar)
{
    std::filesystem::remove_all(folder.Path() / "~tmp");
    CreateBar();
    bar->AddMessage("kept on screen");
    EXPECT_FALSE(bar->GetHistoryCtrl().IsLogHealthy());
    EXPECT_TRUE(EndsWith(BarLines().back(), "kept on screen"));
}

TEST_F(OutputCtrlBarTest, HistoryFillsTheBarAndScreenshot)
{
    CreateBar();
    bar->AddMessage("Interrogating station Lake Outlet (COM1, 9600 baud)");
    bar->AddMessage("SEND: RDATA   |   RECV: 12.5,7.81,0.034");
    bar->AddMessage("Comm timeout.");
    frame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();

    CRect history;
    bar->GetHistoryCtrl().GetClientRect(&history);
    EXPECT_GT(history.Width(), 0);
    EXPECT_GT(history.Height(), 0);
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "OutputCtrlBar.png"));
}

} // namespace
