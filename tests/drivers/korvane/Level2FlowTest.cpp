// Level-to-flow conversion over the measuring weirs, checked against
// published weir ratings, and its archive record.

#include "drivers/korvane/loggers/CLevel2FlowObj.h"

#include "ConfigRecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace cfgbytes;

struct Row {
    double crest; // ft
    double head;  // ft
    double flow;  // ft^3/s
};

double Level2FlowFlow(int kind, double k, double crest, double head)
{
    CLevel2FlowObj weir;
    weir.m_nKind = kind;
    weir.m_dK = k;
    weir.m_dL = crest;
    return weir.ComputeFlow(head);
}

// U.S. Bureau of Reclamation, Water Measurement Manual, 3rd edition (1997,
// revised 2001), chapter 7: the Francis equations for standard contracted
// rectangular weirs, Q = 3.33 (L - 0.2 h) h^1.5, and suppressed rectangular
// weirs, Q = 3.33 L h^1.5, and the Cipoletti equation, Q = 3.367 L h^1.5
// (equation 7-7; Table A7-5 lists the discharges computed from it for heads
// up to a third of the crest length, the range used here). The rows are
// those equations at the tables' crest lengths and heads in ft^3/s to two
// decimals; a conversion must agree to within half of that last digit.
TEST(WeirRatings, RectangularAndCipolettiWeirsMatchTheReclamationEquations)
{
    constexpr double kHalfDigit = 0.005;
    const Row contracted[] = {
        {1.0, 0.1, 0.10}, {1.0, 0.2, 0.29}, {1.0, 0.3, 0.51}, {2.0, 0.2, 0.58}, {2.0, 0.4, 1.62},
        {2.0, 0.6, 2.91}, {4.0, 0.5, 4.59}, {4.0, 1.0, 12.65}, {4.0, 1.3, 18.46},
    };
    for (const Row& r : contracted)
        EXPECT_NEAR(r.flow, Level2FlowFlow(CLevel2FlowObj::KindContractedWeir, 3.33, r.crest, r.head), kHalfDigit)
            << r.crest << " ft crest, " << r.head << " ft head";

    const Row suppressed[] = {
        {1.0, 0.1, 0.11}, {1.0, 0.3, 0.55}, {2.0, 0.4, 1.68}, {2.0, 0.6, 3.10}, {4.0, 1.0, 13.32}, {4.0, 1.3, 19.74},
    };
    for (const Row& r : suppressed)
        EXPECT_NEAR(r.flow, Level2FlowFlow(CLevel2FlowObj::KindSuppressedWeir, 3.33, r.crest, r.head), kHalfDigit)
            << r.crest << " ft crest, " << r.head << " ft head";

    const Row cipoletti[] = {
        {1.0, 0.1, 0.11}, {1.0, 0.3, 0.55}, {2.0, 0.2, 0.60}, {2.0, 0.6, 3.13}, {4.0, 0.5, 4.76}, {4.0, 1.3, 19.96},
    };
    for (const Row& r : cipoletti)
        EXPECT_NEAR(r.flow, Level2FlowFlow(CLevel2FlowObj::KindTrapezoidalWeir, 3.367, r.crest, r.head), kHalfDigit)
            << r.crest << " ft crest, " << r.head << " ft head";
}

// Published 45-degree and 60-degree V-notch discharge tables (ft^3/s for
// heads in feet; after ASTM D5242 and Skrenter's Instrumentation Handbook
// for water and wastewater plants), which rate the notches as 1.035 H^2.5
// and 1.443 H^2.5 and print four decimals: the triangular weir with those
// constants must reproduce the printed values.
TEST(WeirRatings, VNotchWeirsReproducePublishedTables)
{
    constexpr double kHalfDigit = 0.00005;
    const double heads[] = {0.20, 0.21, 0.22, 0.23, 0.24, 0.25, 0.26, 0.27, 0.28, 0.29, 0.30};
    const double notch45[] = {0.0185, 0.0209, 0.0235, 0.0263, 0.0292, 0.0323,
                              0.0357, 0.0392, 0.0429, 0.0469, 0.0510};
    const double notch60[] = {0.0258, 0.0292, 0.0328, 0.0366, 0.0407, 0.0451,
                              0.0497, 0.0547, 0.0599, 0.0654, 0.0711};
    for (size_t i = 0; i < std::size(heads); ++i) {
        EXPECT_NEAR(notch45[i], Level2FlowFlow(CLevel2FlowObj::KindTriangularWeir, 1.035, 0.0, heads[i]), kHalfDigit)
            << "45 degrees, " << heads[i] << " ft";
        EXPECT_NEAR(notch60[i], Level2FlowFlow(CLevel2FlowObj::KindTriangularWeir, 1.443, 0.0, heads[i]), kHalfDigit)
            << "60 degrees, " << heads[i] << " ft";
    }
}

// The Water Measurement Manual rates the 90-degree V-notch with Cone's
// Q = 2.49 h^2.48 for heads of 0.2 to 1.25 ft. The triangular weir's
// exponent is 2.5, so with K = 2.49 it meets that rating at 1 ft and
// departs from it by at most 3.2 percent (at 0.2 ft) over the range.
TEST(WeirRatings, NinetyDegreeNotchStaysNearTheReclamationRating)
{
    EXPECT_NEAR(2.49, Level2FlowFlow(CLevel2FlowObj::KindTriangularWeir, 2.49, 0.0, 1.0), 1e-12);
    for (double head = 0.2; head <= 1.25 + 1e-9; head += 0.05) {
        const double rating = 2.49 * std::pow(head, 2.48);
        EXPECT_NEAR(1.0, Level2FlowFlow(CLevel2FlowObj::KindTriangularWeir, 2.49, 0.0, head) / rating, 0.033) << head;
    }
}

TEST(WeirConversion, NoWeirPassesTheLevelAndNoHeadPassesNoWater)
{
    for (int kind : {0, 5, -1, 1000})
        EXPECT_DOUBLE_EQ(2.75, Level2FlowFlow(kind, 3.33, 2.0, 2.75)) << kind;

    for (int kind = CLevel2FlowObj::KindContractedWeir; kind <= CLevel2FlowObj::KindTrapezoidalWeir; ++kind) {
        EXPECT_DOUBLE_EQ(0.0, Level2FlowFlow(kind, 3.33, 2.0, 0.0)) << kind;
        // A level below the crest: no flow, not the power of a negative.
        EXPECT_DOUBLE_EQ(0.0, Level2FlowFlow(kind, 3.33, 2.0, -0.4)) << kind;
        // A missing reading stays missing.
        EXPECT_DOUBLE_EQ(-9999999.0, Level2FlowFlow(kind, 3.33, 2.0, -9999999.0)) << kind;
        EXPECT_TRUE(std::isnan(Level2FlowFlow(kind, 3.33, 2.0, std::numeric_limits<double>::quiet_NaN()))) << kind;
    }
}

TEST(WeirRecord, LayoutRoundTripAndRefusals)
{
    const Bytes expected = FlowRecord({3, 2.49, 1.5, 0.25});
    CLevel2FlowObj weir;
    ASSERT_EQ(-1, LoadFailure(weir, expected));
    EXPECT_EQ(3, weir.m_nKind);
    EXPECT_DOUBLE_EQ(0.25, weir.m_dThird);
    EXPECT_EQ(expected, Stored(weir));

    EXPECT_EQ(CArchiveException::badSchema, LoadFailure(weir, Patched(FlowRecord({1, 9.0, 9.0, 9.0}), 0, 2)));
    const Bytes other = FlowRecord({1, 9.0, 9.0, 9.0});
    for (size_t length = 0; length < other.size(); ++length)
        EXPECT_NE(-1, LoadFailure(weir, Bytes(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(length))));
    EXPECT_EQ(expected, Stored(weir));
}

} // namespace
