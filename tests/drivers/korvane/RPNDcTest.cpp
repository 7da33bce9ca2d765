// The machine's stack words and arithmetic checked against GNU dc: each
// program runs on the machine and, spelled in dc's words, in a dc
// subprocess; the two stacks must agree. Integer programs run in dc with
// scale 0 (dc truncates toward zero as the machine does), float programs
// with scale 30. Programs are kept within the range where 32-bit integers
// and doubles are exact enough for dc's arbitrary precision to agree.

#include "DerivedParmTestSupport.h"

#include "drivers/base/calculator/CRPNMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace derivedtest;

// One step of a program in both spellings.
struct Step {
    CRPNToken token;
    std::string dc;
};

std::string DcNumber(double v, bool bFloat)
{
    char text[64];
    if (bFloat)
        std::snprintf(text, sizeof text, "%.3f", std::fabs(v));
    else
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(std::llabs(static_cast<long long>(v))));
    std::string digits = text;
    // Whole numbers without a fraction: dc warns about exponents that have one.
    if (bFloat) {
        digits.erase(digits.find_last_not_of('0') + 1);
        if (digits.back() == '.')
            digits.pop_back();
    }
    return (v < 0 ? "_" : "") + digits;
}

Step PushInt(int v)
{
    return {Int(v), DcNumber(v, false)};
}
Step PushFloat(double v)
{
    return {Flt(v), DcNumber(v, true)};
}

// dc has no drop or over: a register takes the place of the missing word.
Step RPNDcWord(DWORD type)
{
    switch (type) {
    case FTT_OP_ADD: return {Op(type), "+"};
    case FTT_OP_SUB: return {Op(type), "-"};
    case FTT_OP_MUL: return {Op(type), "*"};
    case FTT_OP_DIV: return {Op(type), "/"};
    case FTT_OP_POWER: return {Op(type), "^"};
    case FTT_OP_SQRT: return {Op(type), "v"};
    case FTT_OP_SQUARE: return {Op(type), "d*"};
    case FTT_OP_NEG: return {Op(type), "_1*"};
    case FTT_OP_DUP: return {Op(type), "d"};
    case FTT_OP_SWAP: return {Op(type), "r"};
    case FTT_OP_DROP: return {Op(type), "sx"};
    case FTT_OP_OVER: return {Op(type), "sydlyr"};
    default: return {Op(type), "?"};
    }
}

struct DcResult {
    bool ok = false;
    std::string output;
    std::vector<double> stackTopFirst;
};

DcResult RunDc(const std::string& program, int scale)
{
    DcResult result;
    const std::string command = "DC_LINE_LENGTH=0 dc -e '" + std::to_string(scale) + "k " + program + " f' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    const int status = ::pclose(pipe);
    std::istringstream lines(result.output);
    std::string line;
    result.ok = status == 0;
    while (std::getline(lines, line)) {
        // A whole exponent computed in float steps still carries dc's scale;
        // dc warns and uses its whole value, as the machine does.
        if (line == "Runtime warning: non-zero scale in exponent")
            continue;
        char* end = nullptr;
        const double v = std::strtod(line.c_str(), &end);
        if (line.empty() || end == line.c_str() || *end != '\0') {
            result.ok = false;  // a dc message, not a number
            continue;
        }
        result.stackTopFirst.push_back(v);
    }
    return result;
}

class RPNAgainstDc : public DerivedTest {
protected:
    void SetUp() override
    {
        if (std::system("command -v dc >/dev/null 2>&1") != 0)
            FAIL() << "GNU dc is missing: scripts/install-deps test installs it";
    }

    // Runs the program on the machine and in dc and compares the stacks.
    void ExpectSameStack(const std::vector<Step>& steps, bool bFloat)
    {
        CDeriveParm parm;
        std::string dcProgram;
        for (const Step& step : steps) {
            parm.GetProgram().AddToken(step.token);
            dcProgram += step.dc + " ";
        }
        CDerivedProgramRun run(host, parm, 0, CTime(1000000), nullptr, nullptr);
        CTimeStampData out;
        run.Run(out);
        const CRPNMachine& machine = run.GetMachine();
        ASSERT_EQ(machine.GetLastError(), RPN_OK) << dcProgram;

        const DcResult dc = RunDc(dcProgram, bFloat ? 30 : 0);
        ASSERT_TRUE(dc.ok) << dcProgram << "\n" << dc.output;
        ASSERT_EQ(static_cast<int>(dc.stackTopFirst.size()), machine.GetCount()) << dcProgram << "\n" << dc.output;
        for (int n = 0; n < machine.GetCount(); ++n) {
            const CRPNToken& token = *machine.Peek(n);
            const double expected = dc.stackTopFirst[static_cast<std::size_t>(n)];
            if (bFloat) {
                ASSERT_TRUE(token.IsFloat()) << dcProgram;
                EXPECT_NEAR(token.GetFloat(), expected, 1e-9 * std::max(1.0, std::fabs(expected)))
                    << dcProgram << " entry " << n;
            } else {
                ASSERT_TRUE(token.IsInt()) << dcProgram;
                EXPECT_EQ(token.GetInt(), static_cast<std::int64_t>(expected)) << dcProgram << " entry " << n;
            }
        }
    }
};

TEST_F(RPNAgainstDc, HandWrittenPrograms)
{
    const std::vector<std::vector<Step>> intPrograms = {
        {PushInt(2), PushInt(3), RPNDcWord(FTT_OP_SUB)},
        {PushInt(-7), PushInt(2), RPNDcWord(FTT_OP_DIV), PushInt(7), PushInt(-2), RPNDcWord(FTT_OP_DIV)},
        {PushInt(12), PushInt(5), RPNDcWord(FTT_OP_OVER), RPNDcWord(FTT_OP_OVER), RPNDcWord(FTT_OP_MUL), RPNDcWord(FTT_OP_SWAP)},
        {PushInt(3), PushInt(4), RPNDcWord(FTT_OP_SWAP), RPNDcWord(FTT_OP_DUP), RPNDcWord(FTT_OP_MUL), RPNDcWord(FTT_OP_ADD)},
        {PushInt(1), PushInt(2), PushInt(3), RPNDcWord(FTT_OP_DROP), RPNDcWord(FTT_OP_DUP)},
        {PushInt(-3), PushInt(5), RPNDcWord(FTT_OP_POWER), PushInt(10), PushInt(0), RPNDcWord(FTT_OP_POWER)},
        {PushInt(99), RPNDcWord(FTT_OP_SQRT), PushInt(-46340), RPNDcWord(FTT_OP_SQUARE), RPNDcWord(FTT_OP_NEG)},
        {PushInt(2147483), PushInt(1000), RPNDcWord(FTT_OP_MUL), PushInt(647), RPNDcWord(FTT_OP_ADD)},
    };
    for (const auto& program : intPrograms)
        ExpectSameStack(program, false);

    const std::vector<std::vector<Step>> floatPrograms = {
        {PushFloat(2.0), PushFloat(3.0), RPNDcWord(FTT_OP_SUB)},
        {PushFloat(1.0), PushFloat(3.0), RPNDcWord(FTT_OP_DIV), PushFloat(3.0), RPNDcWord(FTT_OP_MUL)},
        {PushFloat(2.0), RPNDcWord(FTT_OP_SQRT), RPNDcWord(FTT_OP_DUP), RPNDcWord(FTT_OP_MUL)},
        {PushFloat(-1.5), {Flt(3.0), "3"}, RPNDcWord(FTT_OP_POWER), PushFloat(0.125), RPNDcWord(FTT_OP_OVER), RPNDcWord(FTT_OP_DIV)},
        {PushFloat(10.375), RPNDcWord(FTT_OP_SQUARE), RPNDcWord(FTT_OP_NEG), PushFloat(4.5), RPNDcWord(FTT_OP_SWAP)},
    };
    for (const auto& program : floatPrograms)
        ExpectSameStack(program, true);
}

// Random programs over the stack words and arithmetic. A model of the
// stack in wider arithmetic only keeps the steps whose every result stays
// where both sides are exact: 32-bit integers without wrapping, no division
// by zero, no root of a negative number, powers of small exponents.
class RandomProgram {
public:
    RandomProgram(std::mt19937& random, bool bFloat) : m_random(random), m_bFloat(bFloat) {}

    std::vector<Step> Make(int nLength)
    {
        while (static_cast<int>(m_steps.size()) < nLength)
            AddStep();
        return m_steps;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    bool Fits(double v) const
    {
        if (m_bFloat)
            return std::fabs(v) < 1e6;
        return v >= -2147483648.0 && v <= 2147483647.0;
    }

    void PushConstant()
    {
        if (m_bFloat) {
            const double v = (Pick(161) - 80) / 8.0;
            m_steps.push_back(PushFloat(v));
            m_stack.push_back(v);
        } else {
            const int v = Pick(2001) - 1000;
            m_steps.push_back(PushInt(v));
            m_stack.push_back(v);
        }
    }

    void Accept(DWORD type, std::vector<double> stack)
    {
        m_steps.push_back(RPNDcWord(type));
        m_stack = std::move(stack);
    }

    void AddStep()
    {
        static constexpr DWORD kWords[] = {FTT_OP_ADD, FTT_OP_SUB,  FTT_OP_MUL,    FTT_OP_DIV,  FTT_OP_POWER,
                                           FTT_OP_SQRT, FTT_OP_SQUARE, FTT_OP_NEG, FTT_OP_DUP, FTT_OP_SWAP,
                                           FTT_OP_DROP, FTT_OP_OVER};
        if (m_stack.size() < 2 || Pick(3) == 0) {
            PushConstant();
            return;
        }
        const DWORD type = kWords[Pick(static_cast<int>(sizeof kWords / sizeof kWords[0]))];
        std::vector<double> s = m_stack;
        const double b = s.back();
        const double a = s[s.size() - 2];
        double r = 0.0;
        switch (type) {
        case FTT_OP_ADD: r = a + b; break;
        case FTT_OP_SUB: r = a - b; break;
        case FTT_OP_MUL: r = a * b; break;
        case FTT_OP_DIV:
            if (m_bFloat ? std::fabs(b) < 0.1 : b == 0)
                return;
            r = m_bFloat ? a / b : std::trunc(a / b);
            break;
        case FTT_OP_POWER:
            // Small whole exponents: dc takes only whole ones.
            if (b < 0 || b > 3 || b != std::trunc(b))
                return;
            r = std::pow(a, b);
            break;
        case FTT_OP_SQRT:
            if (b < 0)
                return;
            s.back() = m_bFloat ? std::sqrt(b) : std::floor(std::sqrt(b));
            return Fits(s.back()) ? Accept(type, s) : void();
        case FTT_OP_SQUARE:
            s.back() = b * b;
            return Fits(s.back()) ? Accept(type, s) : void();
        case FTT_OP_NEG:
            s.back() = -b;
            return Fits(s.back()) ? Accept(type, s) : void();
        case FTT_OP_DUP:
            s.push_back(b);
            return Accept(type, s);
        case FTT_OP_SWAP:
            std::swap(s[s.size() - 1], s[s.size() - 2]);
            return Accept(type, s);
        case FTT_OP_DROP:
            s.pop_back();
            return Accept(type, s);
        default:  // FTT_OP_OVER
            s.push_back(a);
            return Accept(type, s);
        }
        if (!Fits(r))
            return;
        s.pop_back();
        s.back() = r;
        Accept(type, s);
    }

    std::mt19937& m_random;
    bool m_bFloat;
    std::vector<Step> m_steps;
    std::vector<double> m_stack;
};

TEST_F(RPNAgainstDc, RandomIntegerPrograms)
{
    std::mt19937 random(20240611);
    for (int i = 0; i < 120 && !HasFatalFailure(); ++i)
        ExpectSameStack(RandomProgram(random, false).Make(12), false);
}

TEST_F(RPNAgainstDc, RandomFloatPrograms)
{
    std::mt19937 random(7);
    for (int i = 0; i < 120 && !HasFatalFailure(); ++i)
        ExpectSameStack(RandomProgram(random, true).Make(12), true);
}

} // namespace
