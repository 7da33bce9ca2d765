#pragma once
// The stack machine that runs a derived parameter's program. It lives for
// one evaluation: it holds the program (not owned) and a stack of tokens
// that it owns; the last element of the stack is the top. Every operation
// makes fresh tokens for what it pushes and deletes what it consumes, and
// whatever is left on the stack goes with the machine.
//
// Operations return 1 on success and 0 on failure; a failure ends the
// evaluation. Every operation checks its operands (count, and for integer
// arithmetic the divisor and the range of the result) before it touches the
// stack, records why it failed (GetLastError) and writes the reason to the
// diagnostic output. In the comments, a is the entry below the top and b
// the top.

#include "drivers/base/calculator/CRPNToken.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <memory>

class CRPNExpression;

// Why the last operation failed.
enum RPNMachineError : int {
    RPN_OK = 0,
    RPN_ERR_STACK_UNDERFLOW = 1,  // fewer entries than the operation takes
    RPN_ERR_STACK_OVERFLOW = 2,   // the stack holds kMaxStackDepth entries
    RPN_ERR_DIVIDE_BY_ZERO = 3,   // integer or DWORD division by zero
    RPN_ERR_INT_RANGE = 4,        // an integer result that 32 bits cannot hold
    RPN_ERR_OPERAND_TYPE = 5,     // an operand of a type the operation refuses
    RPN_ERR_BAD_OPERATION = 6,    // a token type or function number the operation does not serve
    RPN_ERR_USER_FUNCTION = 7,    // a user function could not load its coefficients
};

class CRPNMachine : public CObject {
public:
    // Programs push one entry per token at most, plus the fields of an input
    // line; a stack this deep only comes from a damaged program.
    static constexpr int kMaxStackDepth = 1024;
    // Radians to compass degrees use this value of pi, as the loggers'
    // programs always have.
    static constexpr double kCompassPi = 3.1415926;

    explicit CRPNMachine(CRPNExpression& program);
    ~CRPNMachine() override = default;

    CRPNMachine(const CRPNMachine&) = delete;
    CRPNMachine& operator=(const CRPNMachine&) = delete;

    CRPNExpression& GetProgram() { return m_program; }

    // ---- Stack primitives
    int GetCount() const { return m_stack.GetSize(); }
    // The top token, still on the stack, or null.
    CRPNToken* Top() const;
    // Entry n below the top (0 = the top), or null.
    CRPNToken* Peek(int n) const;
    // The top token, taken off the stack, or null when it is empty.
    std::unique_ptr<CRPNToken> Pop();
    // Pushes a new copy of the token; fails on a full stack.
    BOOL Push(const CRPNToken& token);
    // Pops and deletes the top; fails on an empty stack (FTT_OP_DROP).
    BOOL Drop();

    // ---- String tokens
    // Every string token of a run reads the machine's one string buffer, so
    // a later string changes the text of earlier string tokens still on the
    // stack. PushString replaces the buffer and pushes a string token.
    BOOL PushString(LPCTSTR text);
    const CString& GetStringText() const { return m_strShared; }

    // ---- Operations
    // FTT_OP_ADD, FTT_OP_SUB, FTT_OP_MUL, FTT_OP_DIV, FTT_OP_ATAN2 and
    // FTT_OP_POWER on a and b; the result replaces a. Float when either is a
    // float; else unsigned 32-bit when either is a DWORD; else signed 32-bit
    // keeping a's type. ATAN2 is float only. Integer sums, differences and
    // products wrap at 32 bits; an integer division by zero, the most
    // negative integer divided by -1 and an integer power out of range fail.
    BOOL Arith(DWORD type);
    // FTT_OP_EQ ... FTT_OP_LTEQ: a becomes the int 1 or 0.
    BOOL Compare(DWORD type);
    // FTT_LOGIC_OR, FTT_LOGIC_AND on two int tokens: a becomes the int 1 or
    // 0; any other operand makes a the int 0 and fails.
    BOOL Logic(DWORD type);
    BOOL Negate();
    BOOL Abs();
    BOOL Square();
    BOOL Sqrt();
    // A mathematical angle in radians to a compass bearing in degrees.
    BOOL RadToCompassDeg();
    BOOL LogicNot();
    // (x source target -> x converted): both NIDs DWORD tokens, x a float.
    BOOL UnitConv();
    // (a b c -> c ? b : a), c an int token.
    BOOL CondPop();
    BOOL Dup();
    BOOL Swap();
    // (a b -> a b a).
    BOOL Over();
    // The sensor user function of that number (SensorUserFunctions.h).
    BOOL CallUserFunction(int nFunction);

    // Writes the stack, top first, to the diagnostic output.
    void DumpStack() const;

    int GetLastError() const { return m_nLastError; }
    static LPCTSTR GetErrorText(int nError);

private:
    // Records the error, writes it with the operation's name to the
    // diagnostic output, and returns 0.
    BOOL Fail(LPCTSTR operation, int nError);
    // 1 when the stack holds at least nCount entries; otherwise fails.
    BOOL Require(LPCTSTR operation, int nCount);
    BOOL CallDarkScaleFunction(int nFunction);

    CRPNExpression& m_program;
    CRPNTokenPtrArray m_stack;
    CString m_strShared;
    int m_nLastError = RPN_OK;
};
