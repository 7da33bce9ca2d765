// The stack machine through the evaluation's dispatch: a table of programs
// over the token kinds with the stack each leaves, and the failures that
// must end a run with a reason instead of a crash.

#include "DerivedParmTestSupport.h"

#include "drivers/base/calculator/CRPNMachine.h"

#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <random>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace derivedtest;

struct MachineCase {
    const char* name;
    std::vector<CRPNToken> program;
    int error;         // the machine's last error
    int count;         // entries left on the stack
    DWORD topType;     // the top's type (when count > 0)
    double topValue;   // the top's value, read by its type
};

double ValueOf(const CRPNToken& token)
{
    if (token.IsFloat())
        return token.GetFloat();
    if (token.IsDWord())
        return static_cast<double>(token.GetDWord());
    return static_cast<double>(token.GetInt());
}

constexpr DWORD kInt = FTT_CONST_INT;
constexpr DWORD kFloat = FTT_CONST_FLOAT;
constexpr DWORD kDWord = FTT_CONST_DWORD;

const double kPi = std::acos(-1.0);

std::vector<MachineCase> MachineCases()
{
    return {
        // Arithmetic: the operand types choose the path.
        {"IntSub", {Int(2), Int(3), Op(FTT_OP_SUB)}, RPN_OK, 1, kInt, -1},
        {"FloatIntSub", {Flt(2.0), Int(3), Op(FTT_OP_SUB)}, RPN_OK, 1, kFloat, -1.0},
        {"DWordSubWraps", {Dw(2), Dw(3), Op(FTT_OP_SUB)}, RPN_OK, 1, kDWord, 4294967295.0},
        {"IntDWordSubUnsigned", {Int(2), Dw(3), Op(FTT_OP_SUB)}, RPN_OK, 1, kDWord, 4294967295.0},
        {"IntAdd", {Int(-7), Int(10), Op(FTT_OP_ADD)}, RPN_OK, 1, kInt, 3},
        {"IntMulWraps", {Int(65536), Int(65536), Op(FTT_OP_MUL)}, RPN_OK, 1, kInt, 0},
        {"IntAddWraps", {Int(INT_MAX), Int(1), Op(FTT_OP_ADD)}, RPN_OK, 1, kInt, INT_MIN},
        {"IntDivTruncates", {Int(-7), Int(2), Op(FTT_OP_DIV)}, RPN_OK, 1, kInt, -3},
        {"FloatDiv", {Int(1), Flt(4.0), Op(FTT_OP_DIV)}, RPN_OK, 1, kFloat, 0.25},
        {"DWordDiv", {Dw(0xFFFFFFFE), Int(2), Op(FTT_OP_DIV)}, RPN_OK, 1, kDWord, 2147483647.0},
        {"IntDivByZero", {Int(5), Int(0), Op(FTT_OP_DIV)}, RPN_ERR_DIVIDE_BY_ZERO, 2, kInt, 0},
        {"DWordDivByZero", {Dw(5), Dw(0), Op(FTT_OP_DIV)}, RPN_ERR_DIVIDE_BY_ZERO, 2, kDWord, 0},
        {"MostNegativeByMinusOne", {Int(INT_MIN), Int(-1), Op(FTT_OP_DIV)}, RPN_ERR_INT_RANGE, 2, kInt, -1},
        {"FloatDivByZeroIsInfinite", {Flt(1.0), Int(0), Op(FTT_OP_DIV)}, RPN_OK, 1, kFloat, HUGE_VAL},
        {"Atan2OnIntsFails", {Int(1), Int(1), Op(FTT_OP_ATAN2)}, RPN_ERR_OPERAND_TYPE, 2, kInt, 1},
        {"Atan2FloatInt", {Flt(1.0), Int(1), Op(FTT_OP_ATAN2)}, RPN_OK, 1, kFloat, kPi / 4},
        {"IntPower", {Int(2), Int(10), Op(FTT_OP_POWER)}, RPN_OK, 1, kInt, 1024},
        {"IntPowerTruncates", {Int(2), Int(-1), Op(FTT_OP_POWER)}, RPN_OK, 1, kInt, 0},
        {"IntPowerOutOfRange", {Int(2), Int(31), Op(FTT_OP_POWER)}, RPN_ERR_INT_RANGE, 2, kInt, 31},
        {"DWordPower", {Dw(2), Int(31), Op(FTT_OP_POWER)}, RPN_OK, 1, kDWord, 2147483648.0},
        {"FloatPower", {Flt(2.0), Flt(0.5), Op(FTT_OP_POWER)}, RPN_OK, 1, kFloat, std::sqrt(2.0)},
        // One operand, in place.
        {"IntNegate", {Int(5), Op(FTT_OP_NEG)}, RPN_OK, 1, kInt, -5},
        {"FloatNegate", {Flt(2.5), Op(FTT_OP_NEG)}, RPN_OK, 1, kFloat, -2.5},
        {"DWordNegateKeepsType", {Dw(1), Op(FTT_OP_NEG)}, RPN_OK, 1, kDWord, 4294967295.0},
        {"IntAbs", {Int(-4), Op(FTT_OP_ABS)}, RPN_OK, 1, kInt, 4},
        {"FloatAbs", {Flt(-1.5), Op(FTT_OP_ABS)}, RPN_OK, 1, kFloat, 1.5},
        {"IntSquare", {Int(-12), Op(FTT_OP_SQUARE)}, RPN_OK, 1, kInt, 144},
        {"IntSquareWraps", {Int(65536), Op(FTT_OP_SQUARE)}, RPN_OK, 1, kInt, 0},
        {"IntSqrtTruncates", {Int(17), Op(FTT_OP_SQRT)}, RPN_OK, 1, kInt, 4},
        {"DWordSqrtKeepsType", {Dw(0xFFFFFFFF), Op(FTT_OP_SQRT)}, RPN_OK, 1, kDWord, 65535},
        {"NegativeIntSqrtFails", {Int(-1), Op(FTT_OP_SQRT)}, RPN_ERR_INT_RANGE, 1, kInt, -1},
        {"FloatSqrt", {Flt(2.0), Op(FTT_OP_SQRT)}, RPN_OK, 1, kFloat, std::sqrt(2.0)},
        {"CompassOfZero", {Int(0), Op(FTT_OP_RAD2DEG_EARTH)}, RPN_OK, 1, kFloat, 90.0},
        {"CompassOfPi", {Flt(3.1415926), Op(FTT_OP_RAD2DEG_EARTH)}, RPN_OK, 1, kFloat, 270.0},
        {"CompassOfMinusHalfPi", {Flt(-1.5707963), Op(FTT_OP_RAD2DEG_EARTH)}, RPN_OK, 1, kFloat, 180.0},
        {"NotOfFloatZero", {Flt(0.0), Op(FTT_LOGIC_NOT)}, RPN_OK, 1, kInt, 1},
        {"NotOfIntSeven", {Int(7), Op(FTT_LOGIC_NOT)}, RPN_OK, 1, kInt, 0},
        // Comparisons give ints; DWORD operands compare unsigned.
        {"IntEq", {Int(3), Int(3), Op(FTT_OP_EQ)}, RPN_OK, 1, kInt, 1},
        {"IntNeq", {Int(3), Int(3), Op(FTT_OP_NEQ)}, RPN_OK, 1, kInt, 0},
        {"IntGt", {Int(-1), Int(1), Op(FTT_OP_GT)}, RPN_OK, 1, kInt, 0},
        {"DWordGtUnsigned", {Int(-1), Dw(1), Op(FTT_OP_GT)}, RPN_OK, 1, kInt, 1},
        {"FloatGtEq", {Flt(2.5), Int(2), Op(FTT_OP_GTEQ)}, RPN_OK, 1, kInt, 1},
        {"FloatLt", {Flt(2.5), Int(2), Op(FTT_OP_LT)}, RPN_OK, 1, kInt, 0},
        {"IntLtEq", {Int(2), Int(2), Op(FTT_OP_LTEQ)}, RPN_OK, 1, kInt, 1},
        {"LogicOr", {Int(0), Int(5), Op(FTT_LOGIC_OR)}, RPN_OK, 1, kInt, 1},
        {"LogicAnd", {Int(1), Int(0), Op(FTT_LOGIC_AND)}, RPN_OK, 1, kInt, 0},
        {"LogicOnFloatFailsWithZero", {Int(1), Flt(1.0), Op(FTT_LOGIC_AND)}, RPN_ERR_OPERAND_TYPE, 1, kInt, 0},
        // Stack words.
        {"Dup", {Int(4), Op(FTT_OP_DUP)}, RPN_OK, 2, kInt, 4},
        {"Drop", {Int(4), Int(5), Op(FTT_OP_DROP)}, RPN_OK, 1, kInt, 4},
        {"Swap", {Int(4), Int(5), Op(FTT_OP_SWAP)}, RPN_OK, 2, kInt, 4},
        {"Over", {Int(4), Int(5), Op(FTT_OP_OVER)}, RPN_OK, 3, kInt, 4},
        {"CondPopFalseKeepsA", {Flt(1.0), Flt(2.0), Int(0), Op(FTT_COND_POP)}, RPN_OK, 1, kFloat, 1.0},
        {"CondPopTrueTakesB", {Flt(1.0), Dw(2), Int(5), Op(FTT_COND_POP)}, RPN_OK, 1, kDWord, 2.0},
        {"CondPopNeedsIntCondition", {Flt(1.0), Flt(2.0), Flt(1.0), Op(FTT_COND_POP)}, RPN_ERR_OPERAND_TYPE, 1,
         kFloat, 1.0},
        {"IfGotoEndTrueStops", {Flt(1.5), Int(1), Op(FTT_IF_GOTO_END), Flt(2.0)}, RPN_OK, 1, kFloat, 1.5},
        {"IfGotoEndFalseGoesOn", {Flt(1.5), Int(0), Op(FTT_IF_GOTO_END), Flt(2.0)}, RPN_OK, 2, kFloat, 2.0},
        // Too few entries: the stack is left as it was.
        {"AddUnderflow", {Int(1), Op(FTT_OP_ADD)}, RPN_ERR_STACK_UNDERFLOW, 1, kInt, 1},
        {"CompareUnderflow", {Int(1), Op(FTT_OP_EQ)}, RPN_ERR_STACK_UNDERFLOW, 1, kInt, 1},
        {"NegateOnEmpty", {Op(FTT_OP_NEG)}, RPN_ERR_STACK_UNDERFLOW, 0, kInt, 0},
        {"DupOnEmpty", {Op(FTT_OP_DUP)}, RPN_ERR_STACK_UNDERFLOW, 0, kInt, 0},
        {"DropOnEmpty", {Op(FTT_OP_DROP)}, RPN_ERR_STACK_UNDERFLOW, 0, kInt, 0},
        {"SwapUnderflow", {Int(1), Op(FTT_OP_SWAP)}, RPN_ERR_STACK_UNDERFLOW, 1, kInt, 1},
        {"OverUnderflow", {Int(1), Op(FTT_OP_OVER)}, RPN_ERR_STACK_UNDERFLOW, 1, kInt, 1},
        {"CondPopUnderflow", {Int(1), Int(1), Op(FTT_COND_POP)}, RPN_ERR_STACK_UNDERFLOW, 2, kInt, 1},
        {"UnitConvUnderflow", {Dw(1), Dw(2), Op(FTT_FN_UNITCONV)}, RPN_ERR_STACK_UNDERFLOW, 2, kDWord, 2},
        {"SqrtOnEmpty", {Op(FTT_OP_SQRT)}, RPN_ERR_STACK_UNDERFLOW, 0, kInt, 0},
        {"UserFunctionUnderflow", {Flt(1.0), Op(FTT_FN_USER, 2)}, RPN_ERR_STACK_UNDERFLOW, 1, kFloat, 1.0},
        {"UnknownUserFunction", {Flt(1.0), Op(FTT_FN_USER, 9)}, RPN_ERR_BAD_OPERATION, 1, kFloat, 1.0},
        // Kinds with no effect push nothing.
        {"NoneDoesNothing", {Int(3), Op(FTT_NONE), Op(FTT_VAR_USER), Op(FTT_FN_SET_PREV_PARMVAL)}, RPN_OK, 1, kInt, 3},
        {"BitKindsDoNothing", {Int(3), Int(5), Op(FTT_BIT_AND), Op(FTT_BIT_OR), Op(FTT_BIT_NOT)}, RPN_OK, 2, kInt, 5},
        {"ConstStrInProgramDoesNothing", {Int(3), Op(FTT_CONST_STR, 12345)}, RPN_OK, 1, kInt, 3},
        {"UnnamedKindDoesNothing", {Int(3), Op(60)}, RPN_OK, 1, kInt, 3},
    };
}

class RPNMachineTable : public DerivedTest, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(RPNMachineTable, LeavesTheStackOfItsKind)
{
    const MachineCase& c = GetParam();
    CDeriveParm parm;
    for (const CRPNToken& token : c.program)
        parm.GetProgram().AddToken(token);
    CDerivedProgramRun run(host, parm, 0, CTime(1000000), nullptr, nullptr);
    CTimeStampData out;
    const BOOL bValue = run.Run(out);

    const CRPNMachine& machine = run.GetMachine();
    EXPECT_EQ(machine.GetLastError(), c.error) << CRPNMachine::GetErrorText(machine.GetLastError());
    ASSERT_EQ(machine.GetCount(), c.count);
    if (c.count > 0) {
        EXPECT_EQ(machine.Top()->GetType(), c.topType);
        const double value = ValueOf(*machine.Top());
        if (std::isinf(c.topValue)) {
            EXPECT_EQ(value, c.topValue);
        } else {
            EXPECT_NEAR(value, c.topValue, 1e-6);
        }
    }
    // A value only comes from a clean run that ends on a float.
    const bool bFloatEnd = c.error == RPN_OK && c.count > 0 && c.topType == kFloat;
    EXPECT_EQ(bValue != FALSE, bFloatEnd);
    if (bValue) {
        EXPECT_EQ(out.GetStatus(), 0U);
        EXPECT_EQ(out.GetValue(), machine.Top()->GetFloat());
    } else {
        EXPECT_EQ(out.GetStatus(), CTimeStampData::kNotValid);
        EXPECT_EQ(out.GetValue(), 0.0);
    }
    if (c.error != RPN_OK) {
        EXPECT_TRUE(shell.DiagHas(CRPNMachine::GetErrorText(c.error))) << shell.diag;
    }
}

INSTANTIATE_TEST_SUITE_P(TokenKinds, RPNMachineTable, ::testing::ValuesIn(MachineCases()),
                         [](const ::testing::TestParamInfo<MachineCase>& info) { return info.param.name; });

class RPNMachine : public DerivedTest {};

TEST_F(RPNMachine, IntegerDivisionByZeroIsReportedAndEndsTheRun)
{
    CDeriveParm parm;
    SetProgram(parm, {Flt(9.0), Int(5), Int(0), Op(FTT_OP_DIV), Op(FTT_OP_ADD)});
    CDerivedProgramRun run(host, parm, 0, CTime(1000000), nullptr, nullptr);
    CTimeStampData out;
    EXPECT_FALSE(run.Run(out));
    // The run stopped at the division: the addition never took the float.
    EXPECT_EQ(run.GetMachine().GetCount(), 3);
    EXPECT_TRUE(shell.DiagHas("CRPNMachine::Arith() - integer division by zero")) << shell.diag;
}

TEST_F(RPNMachine, StackOverflowStopsAtTheLimit)
{
    CDeriveParm parm;
    parm.GetProgram().AddToken(Flt(1.0));
    for (int i = 0; i < CRPNMachine::kMaxStackDepth + 10; ++i)
        parm.GetProgram().AddToken(Op(FTT_OP_DUP));
    CDerivedProgramRun run(host, parm, 0, CTime(1000000), nullptr, nullptr);
    CTimeStampData out;
    EXPECT_FALSE(run.Run(out));
    EXPECT_EQ(run.GetMachine().GetCount(), CRPNMachine::kMaxStackDepth);
    EXPECT_EQ(run.GetMachine().GetLastError(), RPN_ERR_STACK_OVERFLOW);
    EXPECT_TRUE(shell.DiagHas("CRPNMachine::Push() - stack overflow")) << shell.diag;
}

TEST_F(RPNMachine, PrimitivesOnAnEmptyStackNeverReachOutside)
{
    CRPNExpression program;
    CRPNMachine machine(program);
    EXPECT_EQ(machine.Top(), nullptr);
    EXPECT_EQ(machine.Peek(1), nullptr);
    EXPECT_EQ(machine.Peek(-1), nullptr);
    EXPECT_EQ(machine.Pop(), nullptr);
    EXPECT_FALSE(machine.Drop());
    ASSERT_TRUE(machine.Push(Int(1)));
    EXPECT_EQ(machine.Peek(1), nullptr);
    EXPECT_FALSE(machine.Arith(FTT_OP_ADD));
    EXPECT_EQ(machine.GetLastError(), RPN_ERR_STACK_UNDERFLOW);
    EXPECT_EQ(machine.GetCount(), 1);
    // An operation asked for a token kind it does not serve fails alone.
    ASSERT_TRUE(machine.Push(Int(2)));
    EXPECT_FALSE(machine.Arith(FTT_OP_EQ));
    EXPECT_EQ(machine.GetLastError(), RPN_ERR_BAD_OPERATION);
    EXPECT_EQ(machine.GetCount(), 2);
}

TEST_F(RPNMachine, ProgramEndingOnAnIntGivesNoValue)
{
    CDeriveParm parm;
    SetProgram(parm, {Int(2), Int(3), Op(FTT_OP_ADD)});
    CTimeStampData out;
    EXPECT_FALSE(Run(parm, 0, out));
    EXPECT_EQ(out.GetStatus(), CTimeStampData::kNotValid);
    EXPECT_EQ(out.GetValue(), 0.0);
}

TEST_F(RPNMachine, UnitConversionThroughTheParameterLibrary)
{
    WriteLibrary(home, SampleGroups(), 6);
    CParmDB parmDB;
    ASSERT_TRUE(parmDB.Load());
    CParmTestServices services(parmDB);
    const DWORD celsius = MakeParmNID(0, 0);
    const DWORD fahrenheit = MakeParmNID(0, 1);

    CDeriveParm parm;
    SetProgram(parm, {Flt(100.0), Dw(celsius), Dw(fahrenheit), Op(FTT_FN_UNITCONV)});
    CTimeStampData out;
    ASSERT_TRUE(Run(parm, 0, out));
    EXPECT_DOUBLE_EQ(out.GetValue(), 212.0);

    // The NIDs must be DWORDs and the value a float; the NIDs go either way.
    SetProgram(parm, {Flt(100.0), Int(static_cast<int>(celsius)), Dw(fahrenheit), Op(FTT_FN_UNITCONV)});
    CDerivedProgramRun run(host, parm, 0, CTime(1000000), nullptr, nullptr);
    EXPECT_FALSE(run.Run(out));
    EXPECT_EQ(run.GetMachine().GetLastError(), RPN_ERR_OPERAND_TYPE);
    EXPECT_EQ(run.GetMachine().GetCount(), 1);
}

TEST_F(RPNMachine, DumpStackWritesTopFirst)
{
    CRPNExpression program;
    CRPNMachine machine(program);
    machine.DumpStack();
    EXPECT_EQ(shell.diag, "\n=============Stack: top .... bottom================\n***<EMPTY>***\n");

    shell.diag.clear();
    ASSERT_TRUE(machine.Push(Int(-3)));
    ASSERT_TRUE(machine.Push(Flt(1.5)));
    ASSERT_TRUE(machine.Push(Dw(7)));
    ASSERT_TRUE(machine.Push(CRPNToken(FTT_NONE)));
    ASSERT_TRUE(machine.PushString("first.xml"));
    ASSERT_TRUE(machine.PushString("second.xml"));
    machine.DumpStack();
    // Both string tokens read the one string buffer of the run.
    EXPECT_EQ(shell.diag, "\n=============Stack: top .... bottom================\n"
                          "String\t\t= 'second.xml'\n"
                          "String\t\t= 'second.xml'\n"
                          "***BAD***\n"
                          "DWORD\t\t= 7\n"
                          "float\t\t= 1.500000\n"
                          "int\t\t= -3\n");
}

TEST_F(RPNMachine, TraceOfEveryTokenWhenTheSettingIsOn)
{
    Profile().m_bLogCalcParmDiagnostic = TRUE;
    CDeriveParm parm;
    SetProgram(parm, {Flt(1.0), Op(FTT_NONE)});
    CTimeStampData out;
    ASSERT_TRUE(Run(parm, 0, out));
    EXPECT_EQ(shell.diag, "\n=============Stack: top .... bottom================\n***<EMPTY>***\n"
                          "FTT_CONST_FLOAT\n"
                          "\n=============Stack: top .... bottom================\nfloat\t\t= 1.000000\n"
                          "FTT_NONE\n"
                          "DEFAULT ASSERT(FALSE)\n"
                          "_endexecution DUMP\n"
                          "\n=============Stack: top .... bottom================\nfloat\t\t= 1.000000\n");

    shell.diag.clear();
    SetProgram(parm, {Int(1)});
    EXPECT_FALSE(Run(parm, 0, out));
    EXPECT_TRUE(shell.DiagHas("_endexecution DUMP\n"));
    EXPECT_TRUE(shell.DiagHas("_funcexitfail DUMP\n\n=============Stack: top .... bottom================\nint\t\t= 1\n"));
}

// Programs as a damaged project could hold them: any loadable type with
// any value bytes, run against a source with a few parameters. Every run
// must end (with or without a value) and keep the stack within its limit;
// the sanitizer build checks that no step reads outside the stack or
// converts a value it cannot hold.
TEST_F(RPNMachine, ArbitraryProgramsEndCleanly)
{
    host.Resize(3);
    host.SetCurrent(0, 1000000, 1.5);
    host.SetCurrent(1, 1000000, -2.0);
    std::mt19937 random(4711);
    const double specials[] = {0.0, -0.0, 1.0, -1.0, 2147483648.0, -1e300, 1e300,
                               std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    const int ints[] = {0, 1, 2, 3, -1, INT_MIN, INT_MAX, 65536};
    for (int n = 0; n < 3000; ++n) {
        CDeriveParm parm;
        parm.GetStringArgs().Add(ProgramPath("absent.xml").c_str());
        const int length = std::uniform_int_distribution<int>(1, 24)(random);
        for (int i = 0; i < length; ++i) {
            // Half the tokens push a constant, so that operations find operands.
            const DWORD type = random() % 2 == 0 ? FTT_CONST_INT + static_cast<DWORD>(random() % 3)
                                                 : std::uniform_int_distribution<DWORD>(0, kRPNMaxStoredType)(random);
            CRPNToken token(type);
            switch (random() % 3) {
            case 0:
                token.SetFloat(specials[random() % (sizeof specials / sizeof specials[0])]);
                break;
            case 1:
                token.SetInt(ints[random() % (sizeof ints / sizeof ints[0])]);
                break;
            default:
                token.SetDWord(static_cast<DWORD>(random()));
                break;
            }
            parm.GetProgram().AddToken(token);
        }
        CDerivedProgramRun run(host, parm, 2, CTime(1000000), nullptr, nullptr);
        CTimeStampData out;
        if (run.Run(out)) {
            EXPECT_EQ(out.GetStatus(), 0U);
        }
        ASSERT_LE(run.GetMachine().GetCount(), CRPNMachine::kMaxStackDepth);
    }
}

} // namespace
