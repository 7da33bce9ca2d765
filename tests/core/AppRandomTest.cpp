// The program's random-number generator: draws stay within their bounds,
// both ends included, whatever order the bounds come in, and a seed gives
// the same draws again.

#include "core/CAppRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

TEST(AppRandomTest, DrawsCoverTheBoundsAndNothingElse)
{
    CAppRandom random;
    random.Seed(1);
    const struct {
        int lo;
        int hi;
    } cases[] = {{0, 3}, {3, 0}, {95, 102}, {60, 60}, {-5, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
        const int lo = std::min(c.lo, c.hi);
        const int hi = std::max(c.lo, c.hi);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Draw(c.lo, c.hi);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            seen.insert(value);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1);
    }
}

TEST(AppRandomTest, ASeedGivesTheSameDrawsAgain)
{
    CAppRandom random;
    const auto draws = [&random] {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i)
            values.push_back(random.Draw(0, 1000));
        return values;
    };
    random.Seed(77);
    const std::vector<int> first = draws();
    random.Seed(77);
    EXPECT_EQ(draws(), first);
    random.Seed(78);
    EXPECT_NE(draws(), first);
}

} // namespace
