// The token programs of derived parameters: the tokens each program kind
// is made of, the checks that leave a program empty, the building of a
// source's whole list, and every program run by the machine on sample sets
// whose results are worked out here from the formulas.

#include "DerivedParmTestSupport.h"
#include "KorvaneParmSrcTestSupport.h"
#include "tests/core/ScopedTimeZone.h"

#include "drivers/base/calculator/CRPNExpression.h"
#include "drivers/korvane/derived/CDerivedProgramBuilder.h"

#include "model/CKVParm.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace derivedtest;

// Groups the programs take as inputs, with units whose conversions the
// expectations below spell out.
constexpr int kPercentGroup = 37;    // ratio numerator
constexpr int kPercentGroupAlt = 540;
constexpr int kVolumeGroup = 41;     // ratio denominator, wanted in unit 3
constexpr int kDerivedProgramBuildLevelGroup = 60;      // evaporation input, wanted in unit 4
constexpr int kFlowGroup = 7;        // blending inputs
constexpr int kLibraryGroups = 541;

// Value in unit 1 of the percent group is 1000 times the base value; unit 3
// of the volume group 100 times; unit 4 of the level group 10 times.
constexpr double kPercentUnit1PerBase = 1000.0;
constexpr double kVolumeUnit3PerBase = 100.0;
constexpr double kLevelUnit4PerBase = 10.0;

TestGroup PlainGroup(int g)
{
    TestGroup group{"Group" + std::to_string(g), "G" + std::to_string(g), 0x1, 0, {}};
    group.units.push_back({"base", "b", 2, 0, 0, 1, 0, 1, 0, 0});
    return group;
}

// Adds units up to index nUnit, the last one worth perBase of it per base
// unit, the ones between plain copies of the base.
void AddScaledUnit(TestGroup& group, int nUnit, double perBase)
{
    while (static_cast<int>(group.units.size()) < nUnit)
        group.units.push_back({"same", "s", 2, 0, 0, 1, 0, 1, 0, 0});
    group.units.push_back({"scaled", "x", 2, 0, 0, 1.0 / perBase, 0, perBase, 0, 0});
}

std::vector<TestGroup> ProgramGroups()
{
    std::vector<TestGroup> groups;
    for (int g = 0; g < kLibraryGroups; ++g)
        groups.push_back(PlainGroup(g));
    AddScaledUnit(groups[kPercentGroup], 1, kPercentUnit1PerBase);
    AddScaledUnit(groups[kVolumeGroup], 3, kVolumeUnit3PerBase);
    AddScaledUnit(groups[kDerivedProgramBuildLevelGroup], 4, kLevelUnit4PerBase);
    return groups;
}

// A program as text: the kind numbers, with the value of constants and the
// argument of file, text and user-function tokens in brackets.
std::string Spell(const CRPNExpression& program)
{
    std::string text;
    for (int i = 0; i < program.GetTokenCount(); ++i) {
        const CRPNToken& token = *program.GetToken(i);
        char item[64];
        switch (token.GetType()) {
        case FTT_CONST_INT:
        case FTT_VAR_FILE:
        case FTT_VAR_STR:
        case FTT_FN_USER:
            std::snprintf(item, sizeof item, "%u(%d)", token.GetType(), token.GetInt());
            break;
        case FTT_CONST_FLOAT:
            std::snprintf(item, sizeof item, "7(%.10g)", token.GetFloat());
            break;
        case FTT_CONST_DWORD:
            std::snprintf(item, sizeof item, "8(0x%X)", token.GetDWord());
            break;
        default:
            std::snprintf(item, sizeof item, "%u", token.GetType());
            break;
        }
        text += (text.empty() ? "" : " ") + std::string(item);
    }
    return text;
}

class DerivedProgramBuild : public DerivedTest {
protected:
    DerivedProgramBuild()
    {
        WriteLibrary(home, ProgramGroups(), 6);
        libraryLoaded = parmDB.Load();
    }

    // Flat parameters with these NIDs: a reference each (in use), a cache
    // each in the host, and one more cache per derived parameter after
    // them.
    void Parameters(const std::vector<DWORD>& nids, int nDerived = 1)
    {
        refs.DeleteAll();
        for (DWORD nid : nids)
            refs.Add(new CKVParm(static_cast<int>(nid), static_cast<int>(nid), 1));
        host.Resize(static_cast<int>(nids.size()) + nDerived);
    }

    // A derived parameter appended to the list.
    CDeriveParm& Derived(DWORD nid, std::initializer_list<DWORD> inputs, DWORD kind = 0)
    {
        auto* parm = new CDeriveParm();
        parm->SetNID(nid);
        parm->SetBuildKind(kind);
        for (DWORD index : inputs)
            parm->GetInputIndexes().Add(index);
        parms.Add(parm);
        return *parm;
    }

    void Build()
    {
        CDerivedProgramBuilder builder(refs);
        builder.BuildAll(parms);
    }

    // Runs parameter i of the list as flat parameter nOwn; the value, or
    // NAN when the run failed.
    double Evaluate(int i, int nOwn, CTime recordTime = CTime(1700000000))
    {
        CTimeStampData out;
        CDerivedProgramRun run(host, *parms.GetAt(i), nOwn, recordTime, nullptr, nullptr);
        return run.Run(out) ? out.GetValue() : NAN;
    }

    void Current(int i, double value, long time = 1700000000) { host.SetCurrent(i, time, value); }

    CParmDB parmDB;
    CParmTestServices services{parmDB};
    bool libraryLoaded = false;
    CKVParmPtrArray refs;
    CDeriveParmPtrArray parms;
    CScopedTimeZone utc{"UTC"};
};

const DWORD kPercent = MakeParmNID(kPercentGroup, 0);
const DWORD kPercentUnit1 = MakeParmNID(kPercentGroup, 1);
const DWORD kVolumeUnit3 = MakeParmNID(kVolumeGroup, 3);
const DWORD kVolumeBase = MakeParmNID(kVolumeGroup, 0);

// ---------------------------------------------------------------- tokens

TEST_F(DerivedProgramBuild, ProgramsAreTheTokensOfTheirKind)
{
    ASSERT_TRUE(libraryLoaded);
    Parameters({kPercent, kVolumeUnit3, MakeParmNID(kDerivedProgramBuildLevelGroup, 4), MakeParmNID(kFlowGroup, 0),
                MakeParmNID(kFlowGroup, 1), MakeParmNID(3, 0), MakeParmNID(4, 0), MakeParmNID(5, 0)},
               10);
    Derived(MakeParmNID(480, 0), {0, 1});
    Derived(MakeParmNID(198, 2), {2});
    CDeriveParm& blend = Derived(MakeParmNID(739, 0), {3, 4});
    blend.GetStringArgs().Add("/data/blend.csv");
    CDeriveParm& four = Derived(MakeParmNID(10, 0), {5, 6, 7, 0});
    four.GetStringArgs().Add("o2.xml");
    CDeriveParm& ntu = Derived(MakeParmNID(28, 0), {5});
    ntu.GetStringArgs().Add("ntu.xml");
    CDeriveParm& chl = Derived(MakeParmNID(29, 0), {6});
    chl.GetStringArgs().Add("chl.xml");
    Derived(MakeParmNID(698, 0), {5, 6});
    Derived(MakeParmNID(1109, 0), {5, 6, 7});
    CDeriveParm& poly = Derived(MakeParmNID(1160, 0), {7});
    for (float c : {0.5F, 1.0F, 2.0F, 3.0F, 4.0F, 5.0F})
        poly.GetNumericArgs().Add(c);
    Derived(MakeParmNID(12, 0), {2, 5, 7}, CDerivedProgramBuilder::kKindAverage);
    Derived(MakeParmNID(12, 0), {6, 5}, CDerivedProgramBuilder::kKindChange);
    Build();

    const char* const expected[] = {
        // ratio: both inputs already in the units the program wants
        "6(0) 10 6(1) 10 1 6(1) 10 4 7(100) 3",
        // evaporation of a level in unit 4
        "7(0) 6(2) 18 6(2) 13 29 6(2) 19 6(2) 14 29 6(2) 20 6(2) 15 29 35 35 44 41 6(2) 45 6(2) 46 2 "
        "7(0) 6(2) 46 6(2) 45 31 43 6(2) 47 1 40 6(2) 48 6(2) 45 2",
        "49(2) 42 50 3 7(101940.6477) 3 7(1.25) 6(4) 10 2 3 6(3) 10 6(4) 10 2 4 7(0.004402868) 3 42 4",
        "6(5) 10 6(6) 10 6(7) 10 6(0) 10 58(0) 59(1)",
        "6(5) 10 58(0) 59(2)",
        "6(6) 10 58(0) 59(3)",
        "6(6) 10 6(5) 10 51 52",
        "6(7) 10 53 6(6) 10 53 6(5) 10 53 1 1 54",
        "7(0.5) 6(7) 10 40 7(1) 3 42 40 7(2) 55 7(2) 3 42 40 7(3) 55 7(3) 3 42 40 7(4) 55 7(4) 3 42 "
        "7(5) 55 7(5) 3 1 1 1 1 1",
        "7(0) 6(2) 10 1 6(5) 10 1 6(7) 10 1 7(3) 4",
        "6(6) 10 6(6) 16 2 56",
    };
    ASSERT_EQ(parms.GetSize(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < parms.GetSize(); ++i)
        EXPECT_EQ(Spell(parms.GetAt(i)->GetProgram()), expected[i]) << "parameter " << i;
    EXPECT_TRUE(shell.boxes.empty());

    // The input NIDs are the references' NIDs; a change keeps a slot per
    // input with only the first filled.
    const CDWordArray& ratioInputs = parms.GetAt(0)->GetInputNIDs();
    ASSERT_EQ(ratioInputs.GetSize(), 2);
    EXPECT_EQ(ratioInputs.GetAt(0), kPercent);
    EXPECT_EQ(ratioInputs.GetAt(1), kVolumeUnit3);
    const CDWordArray& changeInputs = parms.GetAt(10)->GetInputNIDs();
    ASSERT_EQ(changeInputs.GetSize(), 2);
    EXPECT_EQ(changeInputs.GetAt(0), MakeParmNID(4, 0));
    EXPECT_EQ(changeInputs.GetAt(1), 0u);
}

TEST_F(DerivedProgramBuild, UnitConversionsOnlyWhereAnInputIsInAnotherUnit)
{
    ASSERT_TRUE(libraryLoaded);
    Parameters({kPercentUnit1, kVolumeBase, MakeParmNID(kDerivedProgramBuildLevelGroup, 0)}, 2);
    Derived(MakeParmNID(481, 0), {0, 1});
    Derived(MakeParmNID(197, 2), {2});
    Build();
    EXPECT_EQ(Spell(parms.GetAt(0)->GetProgram()),
              "6(0) 10 8(0x250001) 8(0x250000) 11 6(1) 10 8(0x290000) 8(0x290003) 11 1 "
              "6(1) 10 8(0x290000) 8(0x290003) 11 4 7(100) 3");
    const std::string evaporation = Spell(parms.GetAt(1)->GetProgram());
    const std::string tail = "6(2) 45 2 8(0x3C0000) 8(0x3C0004) 11";
    ASSERT_GE(evaporation.size(), tail.size());
    EXPECT_EQ(evaporation.substr(evaporation.size() - tail.size()), tail);
}

// Inputs that do not fit leave the program empty, without a message; the
// previous program is gone all the same.
TEST_F(DerivedProgramBuild, InputsThatDoNotFitLeaveTheProgramEmpty)
{
    ASSERT_TRUE(libraryLoaded);
    Parameters({kPercent, kVolumeUnit3, MakeParmNID(kFlowGroup, 0), MakeParmNID(3, 0)}, 12);
    struct Case {
        const char* what;
        DWORD nid;
        std::vector<DWORD> inputs;
        int strings;
        int coefficients;
        DWORD kind;
    };
    const Case cases[] = {
        {"ratio with one input", MakeParmNID(480, 0), {0}, 0, 0, 0},
        {"ratio with inputs swapped", MakeParmNID(480, 0), {1, 0}, 0, 0, 0},
        {"ratio input past the references", MakeParmNID(480, 0), {0, 4}, 0, 0, 0},
        {"evaporation of a flow", MakeParmNID(197, 0), {2}, 0, 0, 0},
        {"blending without its file", MakeParmNID(739, 0), {2, 2}, 0, 0, 0},
        {"blending of a non-flow", MakeParmNID(739, 0), {2, 3}, 1, 0, 0},
        {"four inputs given three", MakeParmNID(10, 0), {0, 1, 2}, 1, 0, 0},
        {"one-input function with two texts", MakeParmNID(28, 0), {3}, 2, 0, 0},
        {"magnitude of two", MakeParmNID(1109, 0), {0, 1}, 0, 0, 0},
        {"polynomial of five coefficients", MakeParmNID(1160, 0), {3}, 0, 5, 0},
        {"average of one", MakeParmNID(12, 0), {3}, 0, 0, CDerivedProgramBuilder::kKindAverage},
        {"change of nothing", MakeParmNID(12, 0), {}, 0, 0, CDerivedProgramBuilder::kKindChange},
    };
    for (const Case& c : cases) {
        CDeriveParm& parm = Derived(c.nid, {}, c.kind);
        for (DWORD index : c.inputs)
            parm.GetInputIndexes().Add(index);
        for (int i = 0; i < c.strings; ++i)
            parm.GetStringArgs().Add("input.csv");
        for (int i = 0; i < c.coefficients; ++i)
            parm.GetNumericArgs().Add(1.0F);
        parm.GetProgram().AddToken(CRPNToken::MakeFloat(1.0)); // an old program
    }
    Build();
    for (int i = 0; i < parms.GetSize(); ++i) {
        EXPECT_EQ(parms.GetAt(i)->GetProgram().GetTokenCount(), 0) << cases[i].what;
        EXPECT_EQ(parms.GetAt(i)->GetInputNIDs().GetSize(), 0) << cases[i].what;
    }
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(DerivedProgramBuild, UnknownGroupIsReportedAndTheRestIsBuilt)
{
    Parameters({MakeParmNID(3, 0), MakeParmNID(4, 0)}, 3);
    Derived(0xC0000, {0, 1});
    Derived(MakeParmNID(698, 0), {0, 1});
    Build();
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Unknown derived parameter '786432'."});
    EXPECT_EQ(parms.GetAt(0)->GetProgram().GetTokenCount(), 0);
    EXPECT_EQ(Spell(parms.GetAt(1)->GetProgram()), "6(1) 10 6(0) 10 51 52");
}

// An unknown build kind ends the building: the parameters from it on are
// left without a program, including programs built for an earlier list.
TEST_F(DerivedProgramBuild, UnknownKindEndsTheBuilding)
{
    Parameters({MakeParmNID(3, 0), MakeParmNID(4, 0)}, 3);
    Derived(MakeParmNID(12, 0), {0, 1}, CDerivedProgramBuilder::kKindAverage);
    Derived(MakeParmNID(12, 0), {0, 1}, CDerivedProgramBuilder::kKindChange);
    Derived(MakeParmNID(698, 0), {0, 1});
    Build();
    ASSERT_EQ(parms.GetAt(2)->GetProgram().GetTokenCount(), 6);

    parms.GetAt(1)->SetBuildKind(9);
    Build();
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Unknown calculated parameter '9'."});
    EXPECT_EQ(Spell(parms.GetAt(0)->GetProgram()), "7(0) 6(0) 10 1 6(1) 10 1 7(2) 4");
    EXPECT_EQ(parms.GetAt(1)->GetProgram().GetTokenCount(), 0);
    EXPECT_EQ(parms.GetAt(2)->GetProgram().GetTokenCount(), 0);
}

// A logger-family source builds the programs of its derived parameters
// with its own parameter list, whenever the list is built.
TEST_F(DerivedProgramBuild, SourceBuildsItsProgramsWithItsParameterList)
{
    ASSERT_TRUE(libraryLoaded);
    korvanesrctest::CTestKorvaneSource src;
    src.AddEntry({MakeParmNID(3, 0), kPercent});
    src.AddEntry({kVolumeUnit3});
    CDWordArray nids;
    nids.Add(MakeParmNID(3, 0));
    nids.Add(kPercent);
    nids.Add(kVolumeUnit3);
    src.buildAutoDerivedParms(nids, FALSE);
    ASSERT_TRUE(src.BuildFromEntries());
    CDeriveParm& ratio = *src.getDerivedParmArray()->GetAt(0);
    EXPECT_EQ(Spell(ratio.GetProgram()), "6(1) 10 6(2) 10 1 6(2) 10 4 7(100) 3");

    // The program reads the source's flat parameters 1 and 2.
    host.Resize(4);
    Current(1, 30.0);
    Current(2, 10.0);
    CTimeStampData out;
    CDerivedProgramRun run(host, ratio, 3, CTime(1700000000), nullptr, nullptr);
    ASSERT_TRUE(run.Run(out));
    EXPECT_DOUBLE_EQ(out.GetValue(), 400.0);
}

// ---------------------------------------------------------------- programs at work

TEST_F(DerivedProgramBuild, RatioOfPercentAndVolumeInTheirOwnUnits)
{
    ASSERT_TRUE(libraryLoaded);
    Parameters({kPercentUnit1, kVolumeBase, MakeParmNID(kPercentGroupAlt, 0), kVolumeUnit3});
    Derived(MakeParmNID(480, 0), {0, 1});
    Derived(MakeParmNID(481, 0), {2, 3});
    Build();
    struct Set {
        double a, b;
    };
    for (const Set& s : {Set{30000.0, 0.1}, Set{2500.0, 0.5}, Set{0.0, 2.0}}) {
        Current(0, s.a);
        Current(1, s.b);
        Current(2, s.a);
        Current(3, s.b);
        // A in unit 0 and B in unit 3 of their groups.
        const double a = s.a / kPercentUnit1PerBase;
        const double b = s.b * kVolumeUnit3PerBase;
        EXPECT_NEAR(Evaluate(0, 4), (a + b) / b * 100.0, 1e-9) << s.a << " " << s.b;
        EXPECT_NEAR(Evaluate(1, 4), (s.a + s.b) / s.b * 100.0, 1e-9) << s.a << " " << s.b;
    }
}

// The level Z, its ring average (of the last four samples, to two
// decimals) and the previous and midnight values kept as an upload keeps
// them, record by record.
class EvaporationRun : public DerivedProgramBuild {
protected:
    static constexpr long kDay = 86400;
    static constexpr long kMidnight = 1699920000; // 2023-11-14 00:00 UTC

    void Start(DWORD levelNID)
    {
        Parameters({levelNID});
        Derived(MakeParmNID(197, 2), {0});
        Build();
        // The day starts at 10.0, the average too.
        for (int i = 0; i < 4; ++i)
            Record(kMidnight, 10.0, false);
        CParmData& z = *host.GetDerivedInput(0);
        z.SetMidnightRec(z.GetLastRec());
        CTimeStampData average;
        z.GetRecentAverage(average);
        z.SetMidnightAverage(average);
    }

    // One record: the level's sample, the program (when asked), then the
    // previous values.
    double Record(long time, double level, bool bEvaluate = true)
    {
        CParmData& z = *host.GetDerivedInput(0);
        const long prevDay = z.GetLastRec().GetTime().GetTime() / kDay;
        Current(0, level, time);
        if (time / kDay != prevDay && z.GetPrevRec().IsGood()) {
            z.SetMidnightRec(z.GetLastRec());
            CTimeStampData average;
            z.GetRecentAverage(average);
            z.SetMidnightAverage(average);
        }
        const double value = bEvaluate ? Evaluate(0, 1, CTime(time)) : NAN;
        z.SetPrevRec(z.GetLastRec());
        CTimeStampData average;
        z.GetRecentAverage(average);
        z.SetPrevAverage(average);
        return value;
    }
};

TEST_F(EvaporationRun, LevelDropsSinceTheDaysHighestAverage)
{
    ASSERT_TRUE(libraryLoaded);
    Start(MakeParmNID(kDerivedProgramBuildLevelGroup, 4));
    // 14: average 11.00 rises by 1.00 from 10.00, so the day's mark is
    //     11.00 and nothing has evaporated;
    //  6: average 10.00, falling: the mark stays 11.00, 1.00 gone;
    //  2: average 8.00, 3.00 gone;
    // next day: the first record of a day gives 0.
    EXPECT_NEAR(Record(kMidnight + 3600, 14.0), 0.0, 1e-9);
    EXPECT_NEAR(Record(kMidnight + 7200, 6.0), 1.0, 1e-9);
    EXPECT_NEAR(Record(kMidnight + 10800, 2.0), 3.0, 1e-9);
    EXPECT_NEAR(host.GetDerivedInput(0)->GetMidnightAverage().GetValue(), 11.0, 1e-9);
    EXPECT_NEAR(Record(kMidnight + kDay + 60, 2.0), 0.0, 1e-9);
}

TEST_F(EvaporationRun, ResultIsGivenInUnitFour)
{
    ASSERT_TRUE(libraryLoaded);
    Start(MakeParmNID(kDerivedProgramBuildLevelGroup, 0));
    Record(kMidnight + 3600, 14.0);
    EXPECT_NEAR(Record(kMidnight + 7200, 6.0), 1.0 * kLevelUnit4PerBase, 1e-9);
}

TEST_F(DerivedProgramBuild, BlendingFromTheInputFileLine)
{
    const std::string input = ProgramPath("blend.csv");
    CParmTempHome::WriteFile(input, "2.5,0.8\n9,9\n");
    Parameters({MakeParmNID(kFlowGroup, 0), MakeParmNID(kFlowGroup, 0)});
    CDeriveParm& parm = Derived(MakeParmNID(739, 0), {0, 1});
    parm.GetStringArgs().Add(input.c_str());
    Build();
    const double c = 3.0;
    const double d = 0.5;
    Current(0, c);
    Current(1, d);
    const double f1 = 2.5;
    const double f2 = 0.8;
    const double expected = 0.004402868 * 101940.6477312 * f1 * f2 * (1.25 - d) / (c - d) / f2;
    EXPECT_NEAR(Evaluate(0, 2), expected, 1e-9);
}

TEST_F(DerivedProgramBuild, UserFunctionsGetTheirValuesInOrder)
{
    // Dissolved oxygen from T, P, S and V with every term of the equation.
    const std::string oxygen = ProgramPath("o2.xml");
    CParmTempHome::WriteFile(oxygen, "<OxygenSensor><CalibrationCoefficients equation=\"1\"><Soc>1.2</Soc>"
                                     "<offset>-0.05</offset><A>0.001</A><B>2e-05</B><C>-3e-07</C><D0>0.5</D0>"
                                     "<D1>0.5</D1><D2>0.5</D2><E>0.011</E><Tau20>0.5</Tau20><H1>0.5</H1>"
                                     "<H2>0.5</H2><H3>0.5</H3></CalibrationCoefficients></OxygenSensor>");
    const std::string ntu = ProgramPath("ntu.xml");
    CParmTempHome::WriteFile(ntu, "<NTUSensor><CalibrationCoefficients><Dark>1.5</Dark><Scale>2.0</Scale>"
                                  "</CalibrationCoefficients></NTUSensor>");
    const std::string chl = ProgramPath("chl.xml");
    CParmTempHome::WriteFile(chl, "<ChlSensor><CalibrationCoefficients><Dark>0.5</Dark><Scale>4.0</Scale>"
                                  "</CalibrationCoefficients></ChlSensor>");
    Parameters({MakeParmNID(3, 0), MakeParmNID(4, 0), MakeParmNID(5, 0), MakeParmNID(6, 0)}, 3);
    Derived(MakeParmNID(10, 0), {0, 1, 2, 3}).GetStringArgs().Add(oxygen.c_str());
    Derived(MakeParmNID(28, 0), {1}).GetStringArgs().Add(ntu.c_str());
    Derived(MakeParmNID(29, 0), {2}).GetStringArgs().Add(chl.c_str());
    Build();
    const double T = 12.5, P = 50.0, S = 35.0, V = 2.1;
    Current(0, T);
    Current(1, P);
    Current(2, S);
    Current(3, V);
    // The sensor equation with the solubility of Garcia and Gordon.
    const double ts = std::log((298.15 - T) / (273.15 + T));
    const double lnSol = 2.00907 + 3.22014 * ts + 4.0501 * ts * ts + 4.94457 * std::pow(ts, 3)
                         - 0.256847 * std::pow(ts, 4) + 3.88767 * std::pow(ts, 5)
                         + S * (-0.00624523 - 0.00737614 * ts - 0.010341 * ts * ts - 0.00817083 * std::pow(ts, 3))
                         - 4.88682e-7 * S * S;
    const double expectedOxygen = 1.2 * (V - 0.05) * (1 + 0.001 * T + 2e-5 * T * T - 3e-7 * T * T * T)
                                  * std::exp(lnSol) * std::exp(0.011 * P / 273.16) * 1.42903;
    EXPECT_NEAR(Evaluate(0, 4), expectedOxygen, 1e-9);
    EXPECT_NEAR(Evaluate(1, 5), (P - 1.5) * 2.0, 1e-12);
    EXPECT_NEAR(Evaluate(2, 6), (S - 0.5) * 4.0, 1e-12);
}

TEST_F(DerivedProgramBuild, VectorDirectionAndMagnitude)
{
    Parameters({MakeParmNID(3, 0), MakeParmNID(4, 0), MakeParmNID(5, 0)}, 2);
    Derived(MakeParmNID(698, 0), {0, 1});
    Derived(MakeParmNID(1109, 0), {0, 1, 2});
    Build();
    struct Vector {
        double c, d, e;
        double bearing; // 90 degrees less the mathematical angle, within 0-360
    };
    const Vector vectors[] = {
        {1.0, 1.0, 0.0, 45.0}, {1.0, 0.0, 2.0, 90.0}, {-1.0, 0.0, 3.0, 270.0}, {0.0, -2.0, 1.0, 180.0},
        {3.0, 4.0, 12.0, 90.0 - std::atan(4.0 / 3.0) * 180.0 / M_PI},
    };
    for (const Vector& v : vectors) {
        Current(0, v.c);
        Current(1, v.d);
        Current(2, v.e);
        // The loggers take pi as 3.1415926: bearings are off by a few
        // millionths of a degree.
        EXPECT_NEAR(Evaluate(0, 3), v.bearing, 1e-4) << v.c << " " << v.d;
        EXPECT_NEAR(Evaluate(1, 4), std::sqrt(v.c * v.c + v.d * v.d + v.e * v.e), 1e-12) << v.c << " " << v.d;
    }
}

TEST_F(DerivedProgramBuild, PolynomialOfTheInput)
{
    Parameters({MakeParmNID(3, 0)});
    CDeriveParm& parm = Derived(MakeParmNID(1160, 0), {0});
    const float c[] = {0.5F, -1.25F, 0.75F, 2.0F, -0.125F, 0.0625F};
    for (float coefficient : c)
        parm.GetNumericArgs().Add(coefficient);
    Build();
    for (double x : {0.0, 1.0, 2.0, -1.5, 3.25}) {
        Current(0, x);
        double expected = 0.0;
        for (int k = 5; k >= 0; --k)
            expected = expected * x + c[k];
        EXPECT_NEAR(Evaluate(0, 1), expected, 1e-9) << x;
    }
}

TEST_F(DerivedProgramBuild, AverageAndChange)
{
    Parameters({MakeParmNID(3, 0), MakeParmNID(4, 0), MakeParmNID(5, 0)}, 2);
    Derived(MakeParmNID(12, 0), {0, 1, 2}, CDerivedProgramBuilder::kKindAverage);
    Derived(MakeParmNID(13, 0), {1, 0}, CDerivedProgramBuilder::kKindChange);
    Build();
    const double sets[][3] = {{1.0, 2.0, 6.0}, {-3.0, 7.5, 0.25}, {4.0, 4.0, 4.0}};
    double previous = 0.0;
    for (const auto& s : sets) {
        host.GetDerivedInput(1)->SetPrevRec(CTimeStampData(0, CTime(1699999000), previous));
        Current(0, s[0]);
        Current(1, s[1]);
        Current(2, s[2]);
        EXPECT_NEAR(Evaluate(0, 3), (s[0] + s[1] + s[2]) / 3.0, 1e-12);
        EXPECT_NEAR(Evaluate(1, 4), std::fabs(s[1] - previous), 1e-12);
        previous = s[1];
    }
}

} // namespace
