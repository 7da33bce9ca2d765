// The water formulas of the calculated parameters: the published check
// values, and grids against the TEOS-10 toolbox (python3-gsw) through
// water_reference.py.

#include "drivers/base/calculator/OxygenSolubility.h"
#include "drivers/base/calculator/WaterFormulas.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// psi of a pressure in decibars, through the formulas' 6894.7 Pa per psi.
double PsiOfDecibar(double p) { return p * 10000.0 / 6894.7; }

constexpr double kStandardConductivity = 42.914;

// The lines water_reference.py prints, by their first word.
std::map<std::string, std::vector<std::vector<double>>> LoadReference()
{
    std::map<std::string, std::vector<std::vector<double>>> rows;
    const std::string command = testpython::Command() + " " + QUORIX_SOURCE_DIR
                                + "/tests/drivers/base/water_reference.py";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return rows;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        std::vector<double> values;
        double v = 0.0;
        while (in >> v)
            values.push_back(v);
        rows[kind].push_back(values);
    }
    ::pclose(pipe);
    return rows;
}

const std::map<std::string, std::vector<std::vector<double>>>& Reference()
{
    static const auto rows = LoadReference();
    return rows;
}

const std::vector<std::vector<double>>& ReferenceRows(const std::string& kind)
{
    static const std::vector<std::vector<double>> none;
    auto it = Reference().find(kind);
    return it != Reference().end() ? it->second : none;
}

} // namespace

// UNESCO (1983) check values of PSS-78 from the conductivity ratio R, with
// the pressure given in decibars and passed in psi.
TEST(WaterFormulas, SalinityMeetsThePublishedCheckValues)
{
    struct Case {
        double R, T, pDecibar, S, tolerance;
    };
    const Case cases[] = {
        {1.0, 15.0, 0.0, 35.0, 1e-6},
        {1.888091, 40.0, 10000.0, 40.0000, 5e-5},
        {1.2, 20.0, 2000.0, 37.245628, 5e-6},
        {0.65, 5.0, 1500.0, 27.995347, 5e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R " << c.R << " T " << c.T << " p " << c.pDecibar);
        EXPECT_NEAR(CalcSalinity(c.T, c.R * kStandardConductivity, PsiOfDecibar(c.pDecibar)), c.S, c.tolerance);
    }
}

TEST(WaterFormulas, SalinityOfNoConductivityIsZero)
{
    EXPECT_EQ(CalcSalinity(20.0, 0.0, 0.0), 0.0);
    EXPECT_EQ(CalcSalinity(20.0, -1.0, 10.0), 0.0);
    // The low-salinity term takes fresh water close to zero, where PSS-78
    // alone would leave about 0.008, and never below it: the depth of the
    // purest water needs a density.
    for (double C : {0.0001, 0.001, 0.0015, 0.003}) {
        SCOPED_TRACE(testing::Message() << "C " << C);
        EXPECT_GE(CalcSalinity(31.75, C, 1.0), 0.0);
        EXPECT_NEAR(CalcSalinity(31.75, C, 1.0), 0.0, 1e-3);
        EXPECT_TRUE(std::isfinite(CalcDepthFromConductivity(31.75, C, 1.0)));
    }
}

// gsw computes the same scale from the 1990 temperature (the script passes
// T / 1.00024, so both see the same 1968 temperature) and the same decibars
// (the script converts psi with 6894.7 too). Above S 5 only rounding is
// left: 1e-6. At 5 and below the two treat the low-salinity term of Hill,
// Dauphinee and Woods differently: gsw leaves it out from 2 to 5 and below
// 2 scales the corrected value to meet the uncorrected one at 2, these
// formulas take it off up to 5. Either way they differ by at most the term
// itself, whose largest value in the grid is near S 2 and 0 degrees C:
// 0.008 / (1 + 600 Rt + 160000 Rt^2) + 0.0005 |f| / (1 + 10 Rt^0.5 +
// 100 Rt + 1000 Rt^1.5) with Rt about 0.06 and |f| 19.8, under 6e-4.
TEST(WaterFormulas, SalinityAgreesWithTheToolboxOverAGrid)
{
    const auto& rows = ReferenceRows("salinity");
    ASSERT_GT(rows.size(), 100u) << "python3-gsw gave no reference values";
    double worstHigh = 0.0;
    double worstLow = 0.0;
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 4u);
        const double S = CalcSalinity(row[0], row[1], row[2]);
        const bool bLow = row[3] <= 5.0;
        SCOPED_TRACE(testing::Message() << "T " << row[0] << " C " << row[1] << " P " << row[2]);
        EXPECT_NEAR(S, row[3], bLow ? 6e-4 : 1e-6);
        double& worst = bLow ? worstLow : worstHigh;
        worst = std::max(worst, std::fabs(S - row[3]));
    }
    RecordProperty("WorstDifferenceAbove5", std::to_string(worstHigh));
    RecordProperty("WorstDifferenceAt5OrBelow", std::to_string(worstLow));
}

TEST(WaterFormulas, OxygenSolubilityMeetsItsCheckValues)
{
    // Fresh water at 0 and 25 degrees C, from the formula with -139.344.
    EXPECT_NEAR(CalcDOFromSaturation(0.0, 0.0, 100.0), 14.622, 5e-4);
    EXPECT_NEAR(CalcDOFromSaturation(25.0, 0.0, 100.0), 8.264, 5e-4);
    EXPECT_NEAR(CalcDOFromSaturation(25.0, 0.0, 50.0), 8.264 / 2, 5e-4);
    EXPECT_NEAR(CalcDOSaturation(25.0, 0.0, 8.264), 100.0, 0.01);
    // The sensor conversions keep their own constant (-139.34411): the two
    // differ by exp(0.00011), which a shared solubility would hide.
    EXPECT_NEAR(CalcDOFromSaturation(10.0, 0.0, 100.0) / DOSolubilityMgL(10.0, 0.0), std::exp(0.00011), 1e-9);
}

TEST(WaterFormulas, OxygenFromConductivityUsesTheSalinityOfIt)
{
    const double S = CalcSalinity(18.0, 42.914, 0.0);
    EXPECT_DOUBLE_EQ(CalcDOFromConductivity(18.0, 42.914, 90.0, 0.0), CalcDOFromSaturation(18.0, S, 90.0));
    // No conductivity: the oxygen of fresh water.
    EXPECT_DOUBLE_EQ(CalcDOFromConductivity(18.0, 0.0, 90.0, 0.0), CalcDOFromSaturation(18.0, 0.0, 90.0));
}

// The toolbox's solubility (Garcia and Gordon's fit of the same Benson and
// Krause data) in umol/kg, turned into mg/L with the density: the two fits
// of one data set stay within 0.05 % over 0-40 degrees C and S 0-35.
TEST(WaterFormulas, OxygenSolubilityAgreesWithTheToolbox)
{
    const auto& rows = ReferenceRows("oxygen");
    ASSERT_GT(rows.size(), 40u) << "python3-gsw gave no reference values";
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        SCOPED_TRACE(testing::Message() << "T " << row[0] << " S " << row[1]);
        EXPECT_NEAR(CalcDOFromSaturation(row[0], row[1], 100.0) / row[2], 1.0, 5e-4);
    }
}

TEST(WaterFormulas, DensityMeetsThePublishedCheckValues)
{
    struct Case {
        double T, S, rho;
    };
    // UNESCO (1981) at one atmosphere.
    const Case cases[] = {
        {0.0, 0.0, 999.842594},
        {5.0, 0.0, 999.96675},
        {25.0, 0.0, 997.04796},
        {5.0, 35.0, 1027.67547},
        {25.0, 35.0, 1023.34306},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.T << " S " << c.S);
        EXPECT_NEAR(CalcSeawaterDensity(c.T, c.S), c.rho, 5e-6);
    }
}

// TEOS-10 against EOS-80 at one atmosphere: the two equations differ by the
// newer one's absolute salinity and its refit, a few thousandths of a kg/m3
// in the ocean range (the fit error of EOS-80 is about 0.004 kg/m3). 0.01
// holds over 0-40 degrees C and S 0-40 while any wrong coefficient shows.
TEST(WaterFormulas, DensityAgreesWithTheToolbox)
{
    const auto& rows = ReferenceRows("density");
    ASSERT_GT(rows.size(), 40u) << "python3-gsw gave no reference values";
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 3u);
        SCOPED_TRACE(testing::Message() << "T " << row[0] << " S " << row[1]);
        EXPECT_NEAR(CalcSeawaterDensity(row[0], row[1]), row[2], 0.01);
    }
}

TEST(WaterFormulas, DepthIsTheHeadOfThePressure)
{
    // 10 psi of fresh water at 4 degrees C: 68947 Pa over g and about
    // 1000 kg/m3, a little over 7 m.
    const double rho = CalcSeawaterDensity(4.0, 0.0);
    EXPECT_NEAR(CalcDepthFromSalinity(4.0, 0.0, 10.0), 10.0 * 6894.7 / 9.80665 / rho, 1e-12);
    EXPECT_NEAR(CalcDepthFromSalinity(4.0, 0.0, 10.0), 7.031, 1e-3);
    // Conductivity: salinity at the measured pressure, density at the surface.
    const double S = CalcSalinity(10.0, 42.914, 100.0);
    EXPECT_DOUBLE_EQ(CalcDepthFromConductivity(10.0, 42.914, 100.0), CalcDepthFromSalinity(10.0, S, 100.0));
    EXPECT_EQ(CalcDepthFromSalinity(10.0, 35.0, 0.0), 0.0);
}
