// Project > Interrogate All while the user has paused automatic
// interrogation: the run reads nothing, and the user is told why and what
// to do; once un-paused the same command reads the sample's logger.

#include "SampleProjectFixture.h"

#include "tests/shell/MenuBarClicks.h"

#include <algorithm>

namespace {

class InterrogateAllPausedTest : public SampleProjectTest {};

TEST_F(InterrogateAllPausedTest, APausedProjectSaysWhyAndReadsOnceUnpaused)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdToggleAutoInterrogation), "");
    ASSERT_TRUE(doc->m_bPauseAutoInterrogation);

    InterrogateAllFromMenu(*doc);
    const std::vector<std::string> shown = Messages();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const std::string& text) { return Contains(text, "Auto-interrogation is paused"); }))
        << ::testing::PrintToString(shown);
    EXPECT_FALSE(Contains(DiagText(), "Interrogate flag set")) << "no device is read while paused";

    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, CQuorixDoc::kCmdToggleAutoInterrogation), "");
    ASSERT_FALSE(doc->m_bPauseAutoInterrogation);
    const std::size_t nShownBefore = Messages().size();
    InterrogateAllFromMenu(*doc);
    EXPECT_TRUE(Contains(DiagText(), "Interrogate flag set"));
    EXPECT_TRUE(Contains(DiagText(), "Finished processing data."));
    EXPECT_EQ(Messages().size(), nShownBefore) << ::testing::PrintToString(Messages());
}

} // namespace
