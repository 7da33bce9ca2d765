// The MAWS station's reprogramming script: the template with the chosen log
// interval patched into its two timed events and a new start-up line,
// comments and trailing blanks dropped; no script from a template that
// lacks a marker line or is missing.
#include "MAWSSourceTestSupport.h"

#include "tests/platform/afx/SaveInterruption.h"

#include <fstream>
#include <sstream>

namespace mawstest {
namespace {

constexpr const char* kScriptTemplate = "# MAWS setup template\n"
                                        "MyStat = STAT(PR24H_SUM)   # daily rain\n"
                                        "Tev 600000 # every ten minutes\n"
                                        "Sum = 600000 + 1\n"
                                        "MyLog = LOG(L1)\n"
                                        "Tev  600000   \n"
                                        "print(\"old banner\")\n"
                                        "end\n";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MAWSSetupScriptTest : public MAWSSourceTest {
protected:
    CString Build(int nLogInterval)
    {
        CMAWSConfig edited;
        edited.SetLogInterval(nLogInterval);
        return source.buildSetupScript(edited);
    }

    CMAWSParmSrc source;
};

TEST_F(MAWSSetupScriptTest, TheLogIntervalGoesIntoBothTimedEvents)
{
    home.WriteSystemFile("_kv04.maw", kScriptTemplate);
    const CString path = Build(900);
    ASSERT_FALSE(path.IsEmpty()) << shell.diag;
    EXPECT_EQ(std::string(path.GetString()), home.Path() + "systmp/_quorix.maw");
    const std::string script = ReadText(path.GetString());
    const std::string banner = "print(\"Running setup created on " +
                               std::string(CTime::GetCurrentTime().Format("%Y/%m/%d").GetString());
    ASSERT_NE(script.find(banner), std::string::npos) << script;
    const size_t nBannerEnd = script.find('\n', script.find(banner));
    EXPECT_EQ(script.substr(nBannerEnd - 24, 24), " by Korvane Quorix\\n\\n\")") << script;
    std::string expected = "#!script\n"
                           "MyStat = STAT(PR24H_SUM)\n"
                           "Tev 900000\n"
                           "Sum = 600000 + 1\n"
                           "MyLog = LOG(L1)\n"
                           "Tev  900000\n" +
                           script.substr(script.find("print("), nBannerEnd + 1 - script.find("print(")) + "end\n";
    EXPECT_EQ(script, expected);
    EXPECT_TRUE(shell.boxes.empty());
}

// The template the program ships holds every marker line.
TEST_F(MAWSSetupScriptTest, TheShippedTemplateMakesAScript)
{
    home.WriteSystemFile("_kv04.maw", ReadText(QUORIX_SOURCE_DIR "/resources/System/_kv04.maw"));
    const CString path = Build(300);
    ASSERT_FALSE(path.IsEmpty());
    const std::string script = ReadText(path.GetString());
    const size_t nFirst = script.find("Tev 300000\n");
    ASSERT_NE(nFirst, std::string::npos) << script;
    EXPECT_NE(script.find("Tev 300000\n", nFirst + 1), std::string::npos) << script;
    EXPECT_EQ(script.find('#', 1), std::string::npos) << script;
}

TEST_F(MAWSSetupScriptTest, ATemplateWithoutEveryMarkerGivesNoScript)
{
    struct Case {
        const char* name;
        const char* text; // null: no template
        bool bMissingBox;
    } const cases[] = {
        {"banner before the log's event",
         "MyStat = STAT(PR24H_SUM)\nTev 600000\nMyLog = LOG(L1)\nprint(\"x\")\nTev 600000\n", false},
        {"no daily rain sum", "Tev 600000\nMyLog = LOG(L1)\nTev 600000\nprint(\"x\")\n", false},
        {"no template", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        std::filesystem::remove(home.SystemPath("_kv04.maw"));
        if (c.text != nullptr)
            home.WriteSystemFile("_kv04.maw", c.text);
        EXPECT_TRUE(Build(600).IsEmpty());
        if (c.bMissingBox)
            EXPECT_TRUE(shell.Showed("Missing MAWS configuration file '" + home.SystemPath("_kv04.maw") + "'."))
                << ::testing::PrintToString(shell.boxes);
        else
            EXPECT_TRUE(shell.boxes.empty()) << ::testing::PrintToString(shell.boxes);
    }
}

// A script is replaced whole: a save killed at any moment leaves the last
// script or the new one, never a cut one.
TEST_F(MAWSSetupScriptTest, AKilledBuildLeavesAWholeScript)
{
    using namespace save_interruption;
    std::string longTemplate = kScriptTemplate;
    std::string filler;
    for (int i = 0; i < 4000; ++i)
        filler += "Value" + std::to_string(i) + " = " + std::to_string(i) + "   # a line of the station's program\n";
    longTemplate.insert(longTemplate.rfind("end\n"), filler);
    home.WriteSystemFile("_kv04.maw", longTemplate);
    const CString path = Build(900);
    ASSERT_FALSE(path.IsEmpty()) << shell.diag;
    const auto whole = [](const std::string& script) {
        // Both timed events carry the interval of one build.
        for (const char* interval : {" 900000\n", " 60000\n"}) {
            const size_t first = script.find(interval);
            if (first != std::string::npos && script.find(interval, first + 1) != std::string::npos)
                return script.starts_with("#!script\n") && script.ends_with("Value3999 = 3999\nend\n");
        }
        return false;
    };
    ASSERT_TRUE(whole(ReadText(path.GetString())));
    const bool ran = KillDuringSaves(
        40, [&](unsigned round) { Build(round % 2 == 0 ? 60 : 900); },
        [&](int kill) {
            const std::string script = ReadText(path.GetString());
            EXPECT_TRUE(whole(script)) << "kill " << kill << ": " << script.size() << " bytes";
        });
    ASSERT_TRUE(ran);
    ASSERT_FALSE(Build(900).IsEmpty());
    EXPECT_TRUE(StrayTemporaries(home.Path() + "systmp", "_quorix.maw").empty());
}

} // namespace
} // namespace mawstest
