// CRPNMachine: the stack, its shuffles, conditional choice, unit
// conversion, user functions and the stack dump. The arithmetic is in
// CRPNMachineMath.cpp.

#include "drivers/base/calculator/CRPNMachine.h"

#include "drivers/base/calculator/CRPNExpression.h"
#include "drivers/base/calculator/SensorUserFunctions.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CKVParm.h"

namespace {

constexpr LPCTSTR kErrorTexts[] = {
    "no error",
    "stack underflow",
    "stack overflow",
    "integer division by zero",
    "integer result out of range",
    "operand of the wrong type",
    "operation not served",
    "user function coefficients not loaded",
};

// Operands of the user functions, counting the file name on top.
constexpr int kOxygenOperands = 5;
constexpr int kDarkScaleOperands = 2;

} // namespace

CRPNMachine::CRPNMachine(CRPNExpression& program) : m_program(program)
{
}

// ---- Errors

LPCTSTR CRPNMachine::GetErrorText(int nError)
{
    constexpr int nTexts = static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0]);
    return nError >= 0 && nError < nTexts ? kErrorTexts[nError] : "unknown error";
}

BOOL CRPNMachine::Fail(LPCTSTR operation, int nError)
{
    m_nLastError = nError;
    GetDebugObj().DiagPrintf("CRPNMachine::%s() - %s (stack %d)\r\n", operation, GetErrorText(nError), GetCount());
    return FALSE;
}

BOOL CRPNMachine::Require(LPCTSTR operation, int nCount)
{
    if (GetCount() < nCount)
        return Fail(operation, RPN_ERR_STACK_UNDERFLOW);
    return TRUE;
}

// ---- Primitives

CRPNToken* CRPNMachine::Top() const
{
    return Peek(0);
}

CRPNToken* CRPNMachine::Peek(int n) const
{
    const int i = GetCount() - 1 - n;
    if (n < 0 || i < 0)
        return nullptr;
    return m_stack.GetAt(i);
}

std::unique_ptr<CRPNToken> CRPNMachine::Pop()
{
    const int nCount = GetCount();
    if (nCount == 0)
        return nullptr;
    return std::unique_ptr<CRPNToken>(m_stack.DetachAt(nCount - 1));
}

BOOL CRPNMachine::Push(const CRPNToken& token)
{
    if (GetCount() >= kMaxStackDepth)
        return Fail("Push", RPN_ERR_STACK_OVERFLOW);
    auto pCopy = std::make_unique<CRPNToken>();
    pCopy->CopyFrom(token);
    m_stack.Add(pCopy.release());
    return TRUE;
}

BOOL CRPNMachine::Drop()
{
    if (!Require("Drop", 1))
        return FALSE;
    Pop();
    return TRUE;
}

BOOL CRPNMachine::PushString(LPCTSTR text)
{
    if (GetCount() >= kMaxStackDepth)
        return Fail("PushString", RPN_ERR_STACK_OVERFLOW);
    m_strShared = text;
    return Push(CRPNToken(FTT_CONST_STR));
}

// ---- Shuffles

BOOL CRPNMachine::Dup()
{
    if (!Require("Dup", 1))
        return FALSE;
    return Push(*Top());
}

BOOL CRPNMachine::Swap()
{
    if (!Require("Swap", 2))
        return FALSE;
    const int nTop = GetCount() - 1;
    void* pB = m_stack.GetAt(nTop);
    m_stack.SetAt(nTop, m_stack.GetAt(nTop - 1));
    m_stack.SetAt(nTop - 1, pB);
    return TRUE;
}

BOOL CRPNMachine::Over()
{
    if (!Require("Over", 2))
        return FALSE;
    return Push(*Peek(1));
}

BOOL CRPNMachine::CondPop()
{
    if (!Require("CondPop", 3))
        return FALSE;
    std::unique_ptr<CRPNToken> pCondition = Pop();
    std::unique_ptr<CRPNToken> pChoice = Pop();
    if (!pCondition->IsInt())
        return Fail("CondPop", RPN_ERR_OPERAND_TYPE);
    if (pCondition->GetInt() != 0)
        Top()->CopyFrom(*pChoice);
    return TRUE;
}

// ---- Unit conversion

BOOL CRPNMachine::UnitConv()
{
    if (!Require("UnitConv", 3))
        return FALSE;
    std::unique_ptr<CRPNToken> pTarget = Pop();
    std::unique_ptr<CRPNToken> pSource = Pop();
    CRPNToken* pValue = Top();
    if (!pTarget->IsDWord() || !pSource->IsDWord() || !pValue->IsFloat())
        return Fail("UnitConv", RPN_ERR_OPERAND_TYPE);
    // A parameter reference from the source NID to the target NID converts
    // through the registered parameter library.
    const CKVParm reference(static_cast<int>(pSource->GetDWord()), static_cast<int>(pTarget->GetDWord()), 1);
    pValue->SetFloat(reference.ConvertValue(pValue->GetFloat()));
    return TRUE;
}

// ---- User functions

BOOL CRPNMachine::CallUserFunction(int nFunction)
{
    if (nFunction == USERFN_TURBIDITY || nFunction == USERFN_CHLOROPHYLL)
        return CallDarkScaleFunction(nFunction);
    if (nFunction != USERFN_OXYGEN_FROM_VOLTAGE)
        return Fail("CallUserFunction", RPN_ERR_BAD_OPERATION);

    if (!Require("CallUserFunction", kOxygenOperands))
        return FALSE;
    std::unique_ptr<CRPNToken> pFile = Pop();
    std::unique_ptr<CRPNToken> pV = Pop();
    std::unique_ptr<CRPNToken> pS = Pop();
    std::unique_ptr<CRPNToken> pP = Pop();
    std::unique_ptr<CRPNToken> pT = Pop();
    const bool bTypesFit = pFile->IsString() && pV->IsFloat() && pS->IsFloat() && pP->IsFloat() && pT->IsFloat();
    double result = kUserFnBadArguments;
    BOOL bDone = FALSE;
    if (bTypesFit) {
        bDone = CalcOxygenFromVoltage(result, GetStringText(), pT->GetFloat(), pP->GetFloat(), pS->GetFloat(),
                                      pV->GetFloat());
        if (!bDone)
            result = kUserFnNoCoefficients;
    }
    // The result is pushed in every case (five entries were just popped), so
    // a stack dump shows why the call failed.
    Push(CRPNToken::MakeFloat(result));
    if (!bDone)
        return Fail("CallUserFunction", bTypesFit ? RPN_ERR_USER_FUNCTION : RPN_ERR_OPERAND_TYPE);
    return TRUE;
}

BOOL CRPNMachine::CallDarkScaleFunction(int nFunction)
{
    if (!Require("CallUserFunction", kDarkScaleOperands))
        return FALSE;
    std::unique_ptr<CRPNToken> pFile = Pop();
    std::unique_ptr<CRPNToken> pX = Pop();
    const bool bTypesFit = pFile->IsString() && pX->IsFloat();
    double result = kUserFnBadArguments;
    BOOL bDone = FALSE;
    if (bTypesFit) {
        bDone = nFunction == USERFN_TURBIDITY ? CalcTurbidity(result, GetStringText(), pX->GetFloat())
                                              : CalcChlorophyll(result, GetStringText(), pX->GetFloat());
        if (!bDone)
            result = kUserFnNoCoefficients;
    }
    Push(CRPNToken::MakeFloat(result));
    if (!bDone)
        return Fail("CallUserFunction", bTypesFit ? RPN_ERR_USER_FUNCTION : RPN_ERR_OPERAND_TYPE);
    return TRUE;
}

// ---- Diagnostics

void CRPNMachine::DumpStack() const
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagPrintf("\n=============Stack: top .... bottom================\n");
    if (GetCount() == 0) {
        debug.DiagPrintf("***<EMPTY>***\n");
        return;
    }
    for (int n = 0; n < GetCount(); ++n) {
        const CRPNToken& token = *Peek(n);
        switch (token.GetType()) {
        case FTT_CONST_INT:
            debug.DiagPrintf("int\t\t= %d\n", token.GetInt());
            break;
        case FTT_CONST_FLOAT:
            debug.DiagPrintf("float\t\t= %f\n", token.GetFloat());
            break;
        case FTT_CONST_DWORD:
            debug.DiagPrintf("DWORD\t\t= %d\n", token.GetInt());
            break;
        case FTT_CONST_STR:
            debug.DiagPrintf("String\t\t= '%s'\n", static_cast<LPCTSTR>(GetStringText()));
            break;
        default:
            debug.DiagPrintf("***BAD***\n");
            break;
        }
    }
}
