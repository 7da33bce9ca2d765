// Alarm conditions as text: the postfix form, how the tree groups, which
// texts are badly formed, what numbers and names the tokens become, how the
// tree evaluates against an alarm's samples, and hostile texts (deep
// nesting, huge names, lone operators) refused without a crash.

#include "AlarmTestSupport.h"

#include "project/Alarm.h"
#include "project/AlarmExpression.h"
#include "project/DataAlarmExpressionParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using alarmtest::CTestSampleProvider;

const char* OperatorText(const AlarmExpression& node)
{
    if (dynamic_cast<const AlarmExpressionAnd*>(&node))
        return "&";
    if (dynamic_cast<const AlarmExpressionOr*>(&node))
        return "|";
    if (dynamic_cast<const AlarmExpressionEquals*>(&node))
        return "=";
    if (dynamic_cast<const AlarmExpressionGTE*>(&node))
        return ">=";
    if (dynamic_cast<const AlarmExpressionGT*>(&node))
        return ">";
    if (dynamic_cast<const AlarmExpressionLTE*>(&node))
        return "<=";
    if (dynamic_cast<const AlarmExpressionLT*>(&node))
        return "<";
    return "?";
}

// The tree written out with every operator node in parentheses; names as
// they are, numbers by their value.
std::string Render(const AlarmExpression& node)
{
    if (const auto* pValue = dynamic_cast<const AlarmExpressionValue*>(&node)) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", pValue->GetValue());
        return text;
    }
    if (const auto* pVariable = dynamic_cast<const AlarmExpressionVariable*>(&node))
        return pVariable->GetName();
    const std::string left = node.GetLeft() ? Render(*node.GetLeft()) : "null";
    const std::string right = node.GetRight() ? Render(*node.GetRight()) : "null";
    return "(" + left + OperatorText(node) + right + ")";
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

struct Parsed {
    std::string postfix;
    std::unique_ptr<AlarmExpression> pTree;
};

Parsed Parse(const std::string& text)
{
    DataAlarmExpressionParser parser;
    Parsed parsed;
    parsed.postfix = parser.ToPostfix(text);
    parsed.pTree = parser.BuildTree(parsed.postfix);
    return parsed;
}

TEST(AlarmExpressionText, PostfixTextsPutEveryTokenBeforeOneSpace)
{
    struct Case {
        const char* text;
        const char* postfix;
    };
    const Case cases[] = {
        {"A>=25 & B<4", "A 25 >= B 4 < & "},
        {"A>1|B<2&C=3", "A 1 > B 2 < | C 3 = & "},
        {"(A>1)&(B<2)", "A 1 > B 2 < & "},
        {"(A>1", "A 1 > ( "},
        {"A>1)", ""},
        {"", ""},
        {"   ", ""},
        {"A B<=.5", "AB .5 <= "},
        {"A>-7", "A -7 > "},
        {"A-5>1", "A-5 1 > "},
        {"X>.5.3", "X .5.3 > "},
        {"X>1.5.3", "X 1.5 .3 > "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text).postfix, c.postfix) << c.text;
}

TEST(AlarmExpressionText, TreesGroupAsWrittenAndOddTextsAreBadlyFormed)
{
    struct Case {
        const char* text;
        const char* tree;
        const char* variables;
    };
    const Case cases[] = {
        {"A>=25 & B<4", "((A>=25)&(B<4))", "A,B"},
        // & and | share one level and group from the left.
        {"A>1|B<2&C=3", "(((A>1)|(B<2))&(C=3))", "A,B,C"},
        {"A>1>2", "((A>1)>2)", "A"},
        {"((A>1))", "(A>1)", "A"},
        {"(A>1", "(A>1)", "A"},
        {"A=.5", "(A=0.5)", "A"},
        {"A B>1", "(AB>1)", "AB"},
        {"A+B>1", "(A+B>1)", "A+B"},
        {"A-5>1", "(A-5>1)", "A-5"},
        {"X<.5.3", "(X<.5.3)", "X,.5.3"},
        {"B<A | A>B", "((B<A)|(A>B))", "B,A"},
        // Operands keep their written side, whether leaves or subtrees.
        {"2<(A>1)", "(2<(A>1))", "A"},
        {"A & B>1", "(A&(B>1))", "A,B"},
        {"(A>1)=(B>1)", "((A>1)=(B>1))", "A,B"},
        // A minus sign right before a digit or a point starts a number.
        {"A>-7", "(A>-7)", "A"},
        {"A>=-.5", "(A>=-0.5)", "A"},
        {"-7<A", "(-7<A)", "A"},
        {"A>-", "(A>-)", "A,-"},
        {"A>-B", "(A>-B)", "A,-B"},
        // No single tree: badly formed.
        {"A", "badly formed", ""},
        {"12", "badly formed", ""},
        {"-7", "badly formed", ""},
        {"A(B)", "badly formed", ""},
        {"&A", "badly formed", ""},
        {"A>", "badly formed", ""},
        {">", "badly formed", ""},
        {"&|", "badly formed", ""},
        {"()", "badly formed", ""},
        {"A>1B", "badly formed", ""},
        {"A>1)", "badly formed", ""},
        {")A>1(", "badly formed", ""},
        {"A>1 B<2", "badly formed", ""},
        {"", "badly formed", ""},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.pTree ? Render(*parsed.pTree) : "badly formed", c.tree) << c.text;
        std::vector<std::string> names;
        if (parsed.pTree)
            parsed.pTree->CollectVariables(names);
        EXPECT_EQ(JoinNames(names), c.variables) << c.text;
    }
}

TEST(AlarmExpressionText, AMissingOpeningParenthesisIsReportedAndTheParserStaysUsable)
{
    DataAlarmExpressionParser parser;
    EXPECT_EQ(parser.ToPostfix("A>1)"), "");
    EXPECT_TRUE(parser.HasError());
    EXPECT_EQ(parser.GetErrorText(), "Expected opening parenthesis,not found!");
    EXPECT_EQ(parser.ToPostfix("(B<2))"), "");
    EXPECT_EQ(parser.GetErrorText(), "Expected opening parenthesis,not found!Expected opening parenthesis,not found!");

    // Left-over operands of a badly formed text do not reach the next tree.
    EXPECT_EQ(parser.BuildTree("A B C 1 "), nullptr);
    auto pTree = parser.BuildTree(parser.ToPostfix("D>1"));
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(Render(*pTree), "(D>1)");
    EXPECT_TRUE(parser.Parse("E<2"));
    EXPECT_EQ(parser.GetPostfix(), "E 2 < ");
}

TEST(AlarmExpressionText, HostileTextsEndBadlyFormedOrWellFormedWithoutACrash)
{
    const std::string deepOpen(10000, '(');
    const std::string deepClose(10000, ')');
    const std::string hugeName(1 << 20, 'N');
    std::string nestedComparisons = "A";
    for (int i = 0; i < 10000; ++i)
        nestedComparisons = "1<(" + nestedComparisons + ")";
    std::string longChain = "A>1";
    for (int i = 0; i < 20000; ++i)
        longChain += "&A>1";
    std::string manyOperators(100000, '&');

    struct Case {
        std::string name;
        std::string text;
        bool bWellFormed;
    };
    const std::vector<Case> cases = {
        {"parentheses around one comparison", deepOpen + "A>1" + deepClose, true},
        {"unclosed parentheses", deepOpen + "A>1", true},
        {"unopened parentheses", "A>1" + deepClose, false},
        {"only parentheses", deepOpen + deepClose, false},
        {"a huge name compared", hugeName + ">1", true},
        {"a huge name alone", hugeName, false},
        {"a huge number alone", std::string(100000, '9'), false},
        {"comparisons nested 10,000 deep", nestedComparisons, false},
        {"a chain of 20,000 conditions", longChain, false},
        {"operators alone", manyOperators, false},
        {"lone comparison", "<=", false},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.text);
        EXPECT_EQ(parsed.pTree != nullptr, c.bWellFormed) << c.name;
    }
}

TEST(AlarmExpressionText, TreesOfModerateDepthStillParseAndEvaluate)
{
    std::string nested = "A";
    for (int i = 0; i < 500; ++i)
        nested = "0<(" + nested + ")";
    auto pTree = Parse(nested + ">-1").pTree;
    ASSERT_NE(pTree, nullptr);
    EXPECT_EQ(pTree->Evaluate(nullptr), 1.0);
}

// One sample per variable (A is parameter 0 of data source 0, B parameter
// 1) and one evaluation: whether the alarm comes on.
bool RaisesWith(const std::string& text, double a, double b = 0.0)
{
    CTestSampleProvider provider;
    const CTime now(1'700'000'000);
    provider.Add(0, 0, now, a);
    provider.Add(0, 1, now, b);
    Alarm alarm;
    EXPECT_TRUE(alarm.SetAlarmExpression(text)) << text;
    alarm.SetDataProvider(&provider);
    alarm.SetEvalTime(now);
    alarm.Evaluate(nullptr);
    return alarm.IsOn();
}

TEST(AlarmExpressionText, ConditionsEvaluateOnTheSamplesExactly)
{
    struct Case {
        const char* text;
        double a;
        double b;
        bool bOn;
    };
    const Case cases[] = {
        {"A_0_0>=25 & B_0_1<4", 26, 3, true},
        {"A_0_0>=25 & B_0_1<4", 25, 4, false},
        {"A_0_0>=25 & B_0_1<4", 24, 3, false},
        {"A_0_0>=25 | B_0_1<4", 24, 3, true},
        {"A_0_0=.5", 0.5, 0, true},
        {"A_0_0=.5", 0.5000001, 0, false},
        {"A_0_0<=0.1", 0.1, 0, true},
        {"A_0_0>-7", -6, 0, true},
        {"A_0_0>-7", -8, 0, false},
        {"A_0_0<-.5", -0.75, 0, true},
        // (A>1) is 1 here, and 2<1 does not hold.
        {"2<(A_0_0>1)", 5, 0, false},
        {"0<(A_0_0>1)", 5, 0, true},
        {"A_0_0>1>2", 100, 0, false},
        // A variable without samples leaves its window empty: the
        // condition cannot hold.
        {"A_0_0>1 & C_3_3<1", 5, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisesWith(c.text, c.a, c.b), c.bOn) << c.text << " A=" << c.a << " B=" << c.b;
}

std::unique_ptr<AlarmExpression> MakeLogical(bool bAnd, const char* left, std::unique_ptr<AlarmExpression> pRight)
{
    auto pLeft = std::make_unique<AlarmExpressionValue>(left);
    if (bAnd)
        return std::make_unique<AlarmExpressionAnd>(std::move(pLeft), std::move(pRight));
    return std::make_unique<AlarmExpressionOr>(std::move(pLeft), std::move(pRight));
}

TEST(AlarmExpressionText, AndAndOrLookUpTheirRightSideOnlyWhenTheLeftDoesNotDecide)
{
    Alarm alarm;  // knows no variable: a lookup writes 0
    struct Case {
        bool bAnd;
        const char* left;
        double result;
        double rightAfter;  // 5 when B was not looked up
    };
    const Case cases[] = {
        {true, "0", 0.0, 5.0},
        {false, "2", 1.0, 5.0},
        {true, "1", 0.0, 0.0},
        {false, "0", 0.0, 0.0},
    };
    for (const Case& c : cases) {
        auto pRight = std::make_unique<AlarmExpressionVariable>("B");
        pRight->SetValue(5.0);
        AlarmExpressionVariable* pB = pRight.get();
        auto pNode = MakeLogical(c.bAnd, c.left, std::move(pRight));
        EXPECT_EQ(pNode->Evaluate(&alarm), c.result) << (c.bAnd ? "and " : "or ") << c.left;
        EXPECT_EQ(pB->GetValue(), c.rightAfter) << (c.bAnd ? "and " : "or ") << c.left;
    }
}

} // namespace
