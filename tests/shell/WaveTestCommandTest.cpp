// The wave calculation test of the Advanced menu in the running program:
// every .csv file of the chosen folder goes through the logger driver's
// raw wave analysis, in name order, and the results file in the temporary
// folder gets one line per file; each way the command ends early.
// The command has no window of its own (the folder dialog is the
// toolkit's), so there is no screenshot.

#include "QuorixAppFixture.h"

#include "core/ui/CFolderBrowser.h"
#include "drivers/korvane/loggers/WaveRawData.h"
#include "shell/CMainFrame.h"
#include "shell/WaveTestCommand.h"
#include "tests/services/WaveRecordSupport.h"

namespace {

class WaveTestCommandTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        responder.ClearMessageBoxes();
    }

    void RunOn(const fs::path& folder)
    {
        responder.ExpectCommonDialog([folder](CCommonDialog& dialog) {
            auto& chooser = dynamic_cast<CFolderDialog&>(dialog);
            EXPECT_STREQ(chooser.GetTitle(), "Raw Wave Data Folder");
            chooser.SetChosenFolder(folder.c_str());
            return IDOK;
        });
        app->GetMainFrame()->SendMessage(WM_COMMAND, CMainFrame::ID_TEST_WAVE_CALC, 0);
    }

    fs::path OutputPath() const { return home.Path() / "~tmp" / kWaveTestOutputName; }
};

// A burst the analysis can read, one it cannot (no sample rate), a folder
// and a text file that are not wave files.
TEST_F(WaveTestCommandTest, EachCsvFileGetsItsResultsLineInNameOrder)
{
    const wavetest::CBurstFile burst(2.0, wavetest::PressureRecord(1024, 2.0, 5.0, {{64, 0.25}}));
    const fs::path folder = fs::path(burst.Path()).parent_path();
    std::ofstream(folder / "bad.csv") << "FileVersion=1\r\nSampleSize=4\r\nSampleTime=240607_120000\r\n1\r\n2\r\n";
    fs::create_directory(folder / "subfolder.csv");
    std::ofstream(folder / "notes.txt") << "not a wave file\r\n";

    const CWaveBurstResult expected = ReadWaveRawDataFile(burst.Path().c_str(), {});
    ASSERT_EQ(expected.nCode, WAVE_OK);
    ASSERT_GT(expected.dFirst, 0.0);
    CString good;
    good.Format("06/07/24 12:00:00,%1.3f,%1.0f\r\n", expected.dFirst, expected.dSecond);

    RunOn(folder);

    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadText(OutputPath()), std::string("\r\n\r\n") + good.GetString());
    const std::string bad = (folder / "bad.csv").string();
    const std::string diag = DiagText();
    EXPECT_TRUE(Contains(diag, ",Processing file '" + bad + "'...")) << diag;
    EXPECT_TRUE(Contains(diag, ",Processing file '" + burst.Path() + "'...")) << diag;
    EXPECT_TRUE(Contains(diag, "Fail processing wave file '" + bad + "'.  Error code = -7")) << diag;
    EXPECT_FALSE(Contains(diag, "subfolder")) << diag;

    // A file gone between the listing and its turn (a link to nothing is
    // listed but does not exist) ends the run with a message; the lines of
    // the files before it stay written.
    const fs::path gone = folder / "zz_gone.csv";
    fs::create_symlink(folder / "removed.csv", gone);
    RunOn(folder);
    EXPECT_EQ(Messages(), std::vector<std::string>{"File '" + gone.string() + "' does not exist."});
    EXPECT_EQ(ReadText(OutputPath()), std::string("\r\n\r\n") + good.GetString());
}

TEST_F(WaveTestCommandTest, NothingIsProcessedWithoutAFolderOfCsvFiles)
{
    const fs::path empty = UsersFolder() / "no-waves";
    fs::create_directories(empty);
    std::ofstream(empty / "readme.txt") << "text\r\n";
    const fs::path missing = UsersFolder() / "missing";

    struct Case {
        const char* name;
        fs::path folder;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"missing folder", missing, {"Folder '" + missing.string() + "' does not exist"}},
        {"no csv file", empty, {"Folder '" + empty.string() + "' does not contain any .csv file."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        responder.ClearMessageBoxes();
        RunOn(c.folder);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_FALSE(fs::exists(OutputPath()));
    }

    // Cancelling the folder dialog ends the command quietly.
    responder.ClearMessageBoxes();
    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    app->GetMainFrame()->SendMessage(WM_COMMAND, CMainFrame::ID_TEST_WAVE_CALC, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(fs::exists(OutputPath()));
}

// A results file that cannot be written ends the command without a message
// box; the diagnostic output says why.
TEST_F(WaveTestCommandTest, AnUnwritableResultsFileEndsQuietly)
{
    const wavetest::CBurstFile burst(2.0, wavetest::PressureRecord(1024, 2.0, 5.0, {{64, 0.25}}));
    fs::create_directory(OutputPath());
    RunOn(fs::path(burst.Path()).parent_path());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(fs::is_directory(OutputPath()));
    EXPECT_FALSE(Contains(DiagText(), ",Processing file")) << DiagText();
}

} // namespace
