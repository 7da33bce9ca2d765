#include "datasrc/CParmFlg.h"
#include "datasrc/CParmFlgArray.h"
#include "datasrc/CParmObj.h"

#include "core/CTimeStampData.h"

#include "DataSrcTestSupport.h"
#include "ParmFlgRule.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace datasrctest;

struct ConditionCase {
    int condition;
    double a;
    double b;
    double value;
    bool matches;
};

TEST(ParmFlgTest, ConditionsCompareTheValueWithTheLimits)
{
    const ConditionCase cases[] = {
        {CParmFlg::CondNone, 5, 0, 5, false},
        {CParmFlg::CondEqual, 5, 0, 5, true},
        {CParmFlg::CondEqual, 5, 0, 5.0001, false},
        {CParmFlg::CondNotEqual, 5, 0, 5, false},
        {CParmFlg::CondNotEqual, 5, 0, -5, true},
        {CParmFlg::CondLess, 5, 0, 4.99, true},
        {CParmFlg::CondLess, 5, 0, 5, false},
        {CParmFlg::CondGreater, 5, 0, 5, false},
        {CParmFlg::CondGreater, 5, 0, 5.01, true},
        // Between: both limits outside.
        {CParmFlg::CondBetween, 0, 10, 0, false},
        {CParmFlg::CondBetween, 0, 10, 0.5, true},
        {CParmFlg::CondBetween, 0, 10, 10, false},
        // Outside with A above B: above 10 or below 0.
        {CParmFlg::CondOutside, 10, 0, 10.5, true},
        {CParmFlg::CondOutside, 10, 0, -0.5, true},
        {CParmFlg::CondOutside, 10, 0, 5, false},
        {CParmFlg::CondOutside, 10, 0, 10, false},
        {CParmFlg::CondOutside, 10, 0, 0, false},
        // Outside with A below B covers every value.
        {CParmFlg::CondOutside, 0, 10, 5, true},
        {CParmFlg::CondOutside, 0, 10, 0, true},
        {CParmFlg::CondOutside, 0, 10, 10, true},
        {CParmFlg::CondOutside, 0, 10, -100, true},
        // Unknown conditions never match.
        {7, 0, 10, 5, false},
        {-1, 0, 10, 5, false},
    };
    for (const ConditionCase& c : cases) {
        std::unique_ptr<CParmFlg> rule(MakeFlagRule(c.condition, c.a, c.b, 1));
        EXPECT_EQ(rule->Matches(c.value) != FALSE, c.matches)
            << "condition " << c.condition << " A " << c.a << " B " << c.b << " value " << c.value;
    }
}

struct FlagCase {
    const char* what;
    std::vector<CParmFlg*> rules;
    DWORD statusBefore;
    double value;
    DWORD statusAfter;
};

TEST(ParmFlgTest, ApplyDataFlagsSetsTheBitOfEveryMatchingRule)
{
    const FlagCase cases[] = {
        {"no rules", {}, 0, 5, 0},
        {"one match sets its bit", {MakeFlagRule(CParmFlg::CondGreater, 3, 0, 6)}, 0, 5, 0x40},
        {"no match leaves the status", {MakeFlagRule(CParmFlg::CondGreater, 9, 0, 6)}, 0, 5, 0},
        {"bits already set stay set", {MakeFlagRule(CParmFlg::CondLess, 9, 0, 7)}, 0x80000008u, 5, 0x80000088u},
        {"a non-matching rule clears nothing", {MakeFlagRule(CParmFlg::CondLess, 0, 0, 6)}, 0x40, 5, 0x40},
        {"every rule is tested",
         {MakeFlagRule(CParmFlg::CondGreater, 1, 0, 6), MakeFlagRule(CParmFlg::CondGreater, 2, 0, 7),
          MakeFlagRule(CParmFlg::CondEqual, 5, 0, 2)},
         0,
         5,
         0xC4},
        {"flag 0 marks the sample not valid", {MakeFlagRule(CParmFlg::CondEqual, 5, 0, 0)}, 0, 5, 0x1},
        {"flag 31 is the top bit", {MakeFlagRule(CParmFlg::CondEqual, 5, 0, 31)}, 0, 5, 0x80000000u},
        {"a flag number beyond the status word sets nothing",
         {MakeFlagRule(CParmFlg::CondEqual, 5, 0, 32), MakeFlagRule(CParmFlg::CondEqual, 5, 0, 40),
          MakeFlagRule(CParmFlg::CondEqual, 5, 0, -1)},
         0,
         5,
         0},
    };
    for (const FlagCase& c : cases) {
        CParmObj parm;
        for (CParmFlg* rule : c.rules)
            parm.GetDataFlags().Add(rule);
        CTimeStampData sample(c.statusBefore, CTime(1000), c.value);
        EXPECT_EQ(parm.ApplyDataFlags(sample), static_cast<int>(c.rules.size())) << c.what;
        EXPECT_EQ(sample.GetStatus(), c.statusAfter) << c.what;
        EXPECT_EQ(sample.GetValue(), c.value) << c.what;
    }
}

TEST(ParmFlgTest, FindDataFlagGivesTheFirstRuleWithTheFlag)
{
    CParmObj parm;
    parm.GetDataFlags().Add(MakeFlagRule(CParmFlg::CondLess, 0, 0, 6, 0, "first"));
    parm.GetDataFlags().Add(MakeFlagRule(CParmFlg::CondGreater, 9, 0, 7, CParmFlg::OptReplaceData, "high"));
    parm.GetDataFlags().Add(MakeFlagRule(CParmFlg::CondGreater, 99, 0, 7, 0, "second"));

    ASSERT_NE(parm.FindDataFlag(7), nullptr);
    EXPECT_EQ(parm.FindDataFlag(7)->m_strReplace, "high");
    EXPECT_TRUE(parm.FindDataFlag(7)->IsReplaceData());
    EXPECT_FALSE(parm.FindDataFlag(6)->IsReplaceData());
    EXPECT_EQ(parm.FindDataFlag(3), nullptr);
}

std::vector<BYTE> RuleRecord(int version, int condition, double a, double b, int flag, DWORD options,
                             const std::string& text)
{
    std::vector<BYTE> bytes;
    PutInt(bytes, static_cast<std::uint32_t>(version));
    PutInt(bytes, static_cast<std::uint32_t>(condition));
    PutDouble(bytes, a);
    PutDouble(bytes, b);
    PutInt(bytes, static_cast<std::uint32_t>(flag));
    PutInt(bytes, options);
    PutShortString(bytes, text);
    return bytes;
}

TEST(ParmFlgTest, RuleRecordLayoutAndLoadWhateverTheVersion)
{
    std::unique_ptr<CParmFlg> rule(MakeFlagRule(CParmFlg::CondBetween, -1.5, 2.25, 6, 0x5, "n/a"));
    EXPECT_EQ(StoreObject(*rule), RuleRecord(1, 5, -1.5, 2.25, 6, 0x5, "n/a"));

    for (int version : {0, 1, 2, 9}) {
        CParmFlg loaded;
        LoadObject(RuleRecord(version, 6, 10, 0, 7, 0x3, "HI"), loaded);
        EXPECT_EQ(loaded.m_nCondition, 6) << version;
        EXPECT_EQ(loaded.m_dValA, 10.0) << version;
        EXPECT_EQ(loaded.m_dValB, 0.0) << version;
        EXPECT_EQ(loaded.m_nDataFlag, 7) << version;
        EXPECT_EQ(loaded.m_dwOptions, 0x3u) << version;
        EXPECT_EQ(loaded.m_strReplace, "HI") << version;
    }
}

TEST(ParmFlgTest, RuleArrayRecordHoldsCountThenRules)
{
    CParmFlgArray rules;
    rules.Add(MakeFlagRule(1, 5, 0, 2, 1, "five"));
    rules.Add(MakeFlagRule(4, 80, 0, 6, 0, ""));

    std::vector<BYTE> expected;
    PutInt(expected, 1);
    PutInt(expected, 2);
    for (BYTE b : RuleRecord(1, 1, 5, 0, 2, 1, "five"))
        expected.push_back(b);
    for (BYTE b : RuleRecord(1, 4, 80, 0, 6, 0, ""))
        expected.push_back(b);
    EXPECT_EQ(StoreObject(rules), expected);

    CParmFlgArray loaded;
    loaded.Add(MakeFlagRule(3, 0, 0, 0));
    LoadObject(expected, loaded);
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded[0]->m_strReplace, "five");
    EXPECT_EQ(loaded[1]->m_dValA, 80.0);
}

TEST(ParmFlgTest, RuleArrayWithACountBeyondItsRecordsIsRefused)
{
    std::vector<BYTE> bytes;
    PutInt(bytes, 1);
    PutInt(bytes, 0x7FFFFFFF);
    for (BYTE b : RuleRecord(1, 1, 5, 0, 2, 1, "x"))
        bytes.push_back(b);
    CParmFlgArray loaded;
    EXPECT_EQ(LoadCause(bytes, loaded), CArchiveException::endOfFile);
    EXPECT_EQ(loaded.GetSize(), 1) << "the rule read before the end stays";
}

} // namespace
