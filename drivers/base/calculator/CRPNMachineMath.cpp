// CRPNMachine: arithmetic, comparisons, logic and the functions of one
// operand.
//
// The operand types choose the arithmetic: float when either operand is a
// float; unsigned 32-bit when either is a DWORD; signed 32-bit otherwise.
// Integer results are computed on the unsigned 32-bit pattern, so sums,
// differences, products, negation and squares wrap at 32 bits as the
// loggers' programs expect, and never overflow a C++ signed integer.

#include "drivers/base/calculator/CRPNMachine.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

enum class ArithPath { Float, DWord, Int };

ArithPath PathOf(const CRPNToken& a, const CRPNToken& b)
{
    if (a.IsFloat() || b.IsFloat())
        return ArithPath::Float;
    if (a.IsDWord() || b.IsDWord())
        return ArithPath::DWord;
    return ArithPath::Int;
}

// A float operand as it stands; an int widened as signed; a DWORD and any
// other type as unsigned.
double Widen(const CRPNToken& token)
{
    if (token.IsFloat())
        return token.GetFloat();
    if (token.IsInt())
        return static_cast<double>(token.GetInt());
    return static_cast<double>(token.GetDWord());
}

std::uint32_t WrappingMul(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(a) * b);
}

// The truncated value when it fits the integer type, else false (NaN and
// results beyond 32 bits have no integer value).
bool TruncateToInt(double x, std::int32_t& out)
{
    const double t = std::trunc(x);
    if (!(t >= static_cast<double>(INT32_MIN) && t <= static_cast<double>(INT32_MAX)))
        return false;
    out = static_cast<std::int32_t>(t);
    return true;
}

bool TruncateToDWord(double x, std::uint32_t& out)
{
    const double t = std::trunc(x);
    if (!(t >= 0.0 && t <= static_cast<double>(UINT32_MAX)))
        return false;
    out = static_cast<std::uint32_t>(t);
    return true;
}

template <class T>
int CompareResult(DWORD type, T a, T b)
{
    switch (type) {
    case FTT_OP_EQ:
        return a == b;
    case FTT_OP_NEQ:
        return a != b;
    case FTT_OP_GT:
        return a > b;
    case FTT_OP_GTEQ:
        return a >= b;
    case FTT_OP_LT:
        return a < b;
    default:  // FTT_OP_LTEQ
        return a <= b;
    }
}

bool IsArithType(DWORD type)
{
    return (type >= FTT_OP_ADD && type <= FTT_OP_DIV) || type == FTT_OP_ATAN2 || type == FTT_OP_POWER;
}

bool IsCompareType(DWORD type)
{
    return type >= FTT_OP_EQ && type <= FTT_OP_LTEQ;
}

} // namespace

// ---- Two operands

BOOL CRPNMachine::Arith(DWORD type)
{
    if (!IsArithType(type))
        return Fail("Arith", RPN_ERR_BAD_OPERATION);
    if (!Require("Arith", 2))
        return FALSE;
    CRPNToken& a = *Peek(1);
    const CRPNToken& b = *Peek(0);
    const ArithPath path = PathOf(a, b);

    if (path == ArithPath::Float) {
        const double x = Widen(a);
        const double y = Widen(b);
        double r = 0.0;
        switch (type) {
        case FTT_OP_ADD: r = x + y; break;
        case FTT_OP_SUB: r = x - y; break;
        case FTT_OP_MUL: r = x * y; break;
        case FTT_OP_DIV: r = x / y; break;
        case FTT_OP_ATAN2: r = std::atan2(x, y); break;
        default: r = std::pow(x, y); break;
        }
        a.AssignFloat(r);
        Pop();
        return TRUE;
    }

    if (type == FTT_OP_ATAN2)
        return Fail("Arith", RPN_ERR_OPERAND_TYPE);
    const std::uint32_t x = a.GetDWord();
    const std::uint32_t y = b.GetDWord();
    std::uint32_t r = 0;
    switch (type) {
    case FTT_OP_ADD: r = x + y; break;
    case FTT_OP_SUB: r = x - y; break;
    case FTT_OP_MUL: r = WrappingMul(x, y); break;
    case FTT_OP_DIV:
        if (y == 0)
            return Fail("Arith", RPN_ERR_DIVIDE_BY_ZERO);
        if (path == ArithPath::DWord) {
            r = x / y;
        } else {
            const std::int32_t sx = a.GetInt();
            const std::int32_t sy = b.GetInt();
            // The one signed quotient that 32 bits cannot hold.
            if (sx == INT32_MIN && sy == -1)
                return Fail("Arith", RPN_ERR_INT_RANGE);
            r = static_cast<std::uint32_t>(sx / sy);
        }
        break;
    default: {  // FTT_OP_POWER, truncated to an integer
        if (path == ArithPath::DWord) {
            if (!TruncateToDWord(std::pow(static_cast<double>(x), static_cast<double>(y)), r))
                return Fail("Arith", RPN_ERR_INT_RANGE);
        } else {
            std::int32_t s = 0;
            if (!TruncateToInt(std::pow(static_cast<double>(a.GetInt()), static_cast<double>(b.GetInt())), s))
                return Fail("Arith", RPN_ERR_INT_RANGE);
            r = static_cast<std::uint32_t>(s);
        }
        break;
    }
    }
    if (path == ArithPath::DWord)
        a.AssignDWord(r);
    else
        a.SetDWord(r);  // the signed result keeps a's type
    Pop();
    return TRUE;
}

BOOL CRPNMachine::Compare(DWORD type)
{
    if (!IsCompareType(type))
        return Fail("Compare", RPN_ERR_BAD_OPERATION);
    if (!Require("Compare", 2))
        return FALSE;
    CRPNToken& a = *Peek(1);
    const CRPNToken& b = *Peek(0);
    int result = 0;
    switch (PathOf(a, b)) {
    case ArithPath::Float:
        result = CompareResult(type, Widen(a), Widen(b));
        break;
    case ArithPath::DWord:
        result = CompareResult(type, a.GetDWord(), b.GetDWord());
        break;
    case ArithPath::Int:
        result = CompareResult(type, a.GetInt(), b.GetInt());
        break;
    }
    a.AssignInt(result);
    Pop();
    return TRUE;
}

BOOL CRPNMachine::Logic(DWORD type)
{
    if (type != FTT_LOGIC_OR && type != FTT_LOGIC_AND)
        return Fail("Logic", RPN_ERR_BAD_OPERATION);
    if (!Require("Logic", 2))
        return FALSE;
    std::unique_ptr<CRPNToken> pB = Pop();
    CRPNToken& a = *Top();
    if (!a.IsInt() || !pB->IsInt()) {
        a.AssignInt(0);
        return Fail("Logic", RPN_ERR_OPERAND_TYPE);
    }
    const bool x = a.GetInt() != 0;
    const bool y = pB->GetInt() != 0;
    a.AssignInt(type == FTT_LOGIC_OR ? (x || y) : (x && y));
    return TRUE;
}

// ---- One operand

BOOL CRPNMachine::Negate()
{
    if (!Require("Negate", 1))
        return FALSE;
    CRPNToken& x = *Top();
    if (x.IsFloat())
        x.SetFloat(-x.GetFloat());
    else
        x.SetDWord(0U - x.GetDWord());
    return TRUE;
}

BOOL CRPNMachine::Abs()
{
    if (!Require("Abs", 1))
        return FALSE;
    CRPNToken& x = *Top();
    if (x.IsFloat())
        x.SetFloat(std::fabs(x.GetFloat()));
    else if (x.GetInt() < 0)
        x.SetDWord(0U - x.GetDWord());  // the most negative integer stays as it is
    return TRUE;
}

BOOL CRPNMachine::Square()
{
    if (!Require("Square", 1))
        return FALSE;
    CRPNToken& x = *Top();
    if (x.IsFloat())
        x.SetFloat(x.GetFloat() * x.GetFloat());
    else
        x.SetDWord(WrappingMul(x.GetDWord(), x.GetDWord()));
    return TRUE;
}

BOOL CRPNMachine::Sqrt()
{
    if (!Require("Sqrt", 1))
        return FALSE;
    CRPNToken& x = *Top();
    if (x.IsFloat()) {
        x.SetFloat(std::sqrt(x.GetFloat()));
        return TRUE;
    }
    if (x.IsInt()) {
        // A negative integer has no integer square root.
        if (x.GetInt() < 0)
            return Fail("Sqrt", RPN_ERR_INT_RANGE);
        x.SetInt(static_cast<int>(std::sqrt(static_cast<double>(x.GetInt()))));
        return TRUE;
    }
    x.SetDWord(static_cast<DWORD>(std::sqrt(static_cast<double>(x.GetDWord()))));
    return TRUE;
}

BOOL CRPNMachine::RadToCompassDeg()
{
    if (!Require("RadToCompassDeg", 1))
        return FALSE;
    CRPNToken& x = *Top();
    double degrees = 90.0 - Widen(x) * 180.0 / kCompassPi;
    if (degrees < 0.0)
        degrees += 360.0;
    x.AssignFloat(degrees);
    return TRUE;
}

BOOL CRPNMachine::LogicNot()
{
    if (!Require("LogicNot", 1))
        return FALSE;
    CRPNToken& x = *Top();
    const bool bZero = x.IsFloat() ? x.GetFloat() == 0.0 : x.GetDWord() == 0;
    x.AssignInt(bZero ? 1 : 0);
    return TRUE;
}
