// One simulator object started again for another link: what it reports is
// the link of its latest start, whatever the earlier starts were.

#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kScript = std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py";

std::vector<std::string> LinkArgs(bool bTcp)
{
    std::vector<std::string> args{"--device", "addr=1"};
    if (bTcp)
        args.insert(args.begin(), "--tcp");
    return args;
}

} // namespace

TEST(SimProcessRestart, EachStartReportsOnlyItsOwnLink)
{
    const std::vector<std::vector<bool>> sequences{{true, false}, {false, true}, {true, true, false}};
    for (const std::vector<bool>& links : sequences) {
        CSimProcess sim;
        for (size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE("start " + std::to_string(i) + (links[i] ? " over TCP" : " on a pty"));
            sim.Stop();
            std::string error;
            ASSERT_TRUE(sim.Start(kScript, LinkArgs(links[i]), error)) << error;
            EXPECT_EQ(sim.IsTcp(), links[i]);
            EXPECT_EQ(sim.TcpPort() > 0, links[i]);
            EXPECT_EQ(!sim.PtyPath().empty(), !links[i]);
        }
    }
}
