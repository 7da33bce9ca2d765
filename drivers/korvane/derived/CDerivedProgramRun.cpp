#include "drivers/korvane/derived/CDerivedProgramRun.h"

#include "drivers/base/calculator/CRPNToken.h"
#include "drivers/korvane/derived/CDeriveParm.h"
#include "drivers/korvane/derived/CDerivedAuditFile.h"
#include "drivers/korvane/derived/CDerivedParmHost.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// Which of a parameter's kept values a data token reads.
enum class ValueSource { Current, Previous, Midnight };
// What it takes of that value.
enum class ValueField { Value, Time, Day, Month, Year, Average };

struct ParmValueToken {
    DWORD type;
    ValueSource source;
    ValueField field;
};

constexpr ParmValueToken kParmValueTokens[] = {
    {FTT_FN_PARMVAL, ValueSource::Current, ValueField::Value},
    {FTT_FN_PARMTIMET, ValueSource::Current, ValueField::Time},
    {FTT_FN_PARMDAY, ValueSource::Current, ValueField::Day},
    {FTT_FN_PARMMONTH, ValueSource::Current, ValueField::Month},
    {FTT_FN_PARMYEAR, ValueSource::Current, ValueField::Year},
    {FTT_FN_PREV_PARMVAL, ValueSource::Previous, ValueField::Value},
    {FTT_FN_PREV_PARMTIMET, ValueSource::Previous, ValueField::Time},
    {FTT_FN_PREV_PARMDAY, ValueSource::Previous, ValueField::Day},
    {FTT_FN_PREV_PARMMONTH, ValueSource::Previous, ValueField::Month},
    {FTT_FN_PREV_PARMYEAR, ValueSource::Previous, ValueField::Year},
    {FTT_FN_MIDNIGHT_PARMVAL, ValueSource::Midnight, ValueField::Value},
    {FTT_FN_MIDNIGHT_PARMTIMET, ValueSource::Midnight, ValueField::Time},
    {FTT_FN_MIDNIGHT_PARMDAY, ValueSource::Midnight, ValueField::Day},
    {FTT_FN_MIDNIGHT_PARMMONTH, ValueSource::Midnight, ValueField::Month},
    {FTT_FN_MIDNIGHT_PARMYEAR, ValueSource::Midnight, ValueField::Year},
    {FTT_FN_AVGPARMVAL, ValueSource::Current, ValueField::Average},
    {FTT_FN_PREV_AVGPARMVAL, ValueSource::Previous, ValueField::Average},
    {FTT_FN_MIDNIGHT_AVGPARMVAL, ValueSource::Midnight, ValueField::Average},
};

const ParmValueToken* FindParmValueToken(DWORD type)
{
    for (const ParmValueToken& entry : kParmValueTokens) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

// The sample a data token's goodness test looks at.
const CTimeStampData& SampleOf(const CParmData& data, ValueSource source)
{
    switch (source) {
    case ValueSource::Current:
        return data.GetLastRec();
    case ValueSource::Previous:
        return data.GetPrevRec();
    default:
        return data.GetMidnightRec();
    }
}

double AverageOf(const CParmData& data, ValueSource source)
{
    switch (source) {
    case ValueSource::Current: {
        CTimeStampData average;
        data.GetRecentAverage(average);
        return average.GetValue();
    }
    case ValueSource::Previous:
        return data.GetPrevAverage().GetValue();
    default:
        return data.GetMidnightAverage().GetValue();
    }
}

CRPNToken MakeValueToken(const CParmData& data, const ParmValueToken& entry)
{
    const CTimeStampData& sample = SampleOf(data, entry.source);
    switch (entry.field) {
    case ValueField::Value:
        return CRPNToken::MakeFloat(sample.GetValue());
    case ValueField::Time:
        return CRPNToken::MakeInt(static_cast<int>(sample.GetTime().GetTime()));
    case ValueField::Day:
        return CRPNToken::MakeInt(sample.GetTime().GetDay());
    case ValueField::Month:
        return CRPNToken::MakeInt(sample.GetTime().GetMonth());
    case ValueField::Year:
        return CRPNToken::MakeInt(sample.GetTime().GetYear());
    default:
        return CRPNToken::MakeFloat(AverageOf(data, entry.source));
    }
}

bool IsNoEffectToken(DWORD type)
{
    switch (type) {
    case FTT_NONE:
    case FTT_VAR_USER:
    case FTT_FN_SET_PREV_PARMVAL:
    case FTT_BIT_NOT:
    case FTT_BIT_OR:
    case FTT_BIT_AND:
    case FTT_CONST_STR:
        return true;
    default:
        return type >= kRPNNamedTypeCount;
    }
}

} // namespace

CDerivedProgramRun::CDerivedProgramRun(CDerivedParmHost& host, CDeriveParm& parm, int nOwnIndex, CTime recordTime,
                                       CDerivedAuditFile* pAudit, CBlendingState* pBlend)
    : m_host(host),
      m_parm(parm),
      m_machine(parm.GetProgram()),
      m_nOwnIndex(nOwnIndex),
      m_recordTime(recordTime),
      m_pAudit(pAudit),
      m_pBlend(pBlend)
{
}

BOOL CDerivedProgramRun::IsDiagnosticOn() const
{
    return GetAppProfile().m_bLogCalcParmDiagnostic;
}

BOOL CDerivedProgramRun::Run(CTimeStampData& out)
{
    m_pOut = &out;
    out.SetStatus(CTimeStampData::kNotValid);
    out.SetValue(0.0);
    CRPNExpression& program = m_parm.GetProgram();
    program.Reset();

    Step step = Step::End;
    while (const CRPNToken* pToken = program.GetNextToken()) {
        step = Execute(*pToken);
        if (step != Step::Next)
            break;
        step = Step::End;
    }
    if (step == Step::End && Finish())
        return TRUE;
    WriteFailure(step);
    return FALSE;
}

CDerivedProgramRun::Step CDerivedProgramRun::Execute(const CRPNToken& token)
{
    if (IsDiagnosticOn()) {
        m_machine.DumpStack();
        GetDebugObj().DiagPrintf("%s\n", token.GetTypeName());
    }
    return Dispatch(token);
}

CDerivedProgramRun::Step CDerivedProgramRun::Dispatch(const CRPNToken& token)
{
    const DWORD type = token.GetType();
    auto stepOf = [](BOOL bOk) { return bOk ? Step::Next : Step::Fail; };
    switch (type) {
    case FTT_CONST_INT:
    case FTT_CONST_FLOAT:
    case FTT_CONST_DWORD:
        return stepOf(m_machine.Push(token));
    case FTT_OP_ADD:
    case FTT_OP_SUB:
    case FTT_OP_MUL:
    case FTT_OP_DIV:
    case FTT_OP_ATAN2:
    case FTT_OP_POWER:
        return stepOf(m_machine.Arith(type));
    case FTT_OP_NEG:
        return stepOf(m_machine.Negate());
    case FTT_OP_ABS:
        return stepOf(m_machine.Abs());
    case FTT_OP_SQUARE:
        return stepOf(m_machine.Square());
    case FTT_OP_SQRT:
        return stepOf(m_machine.Sqrt());
    case FTT_OP_RAD2DEG_EARTH:
        return stepOf(m_machine.RadToCompassDeg());
    case FTT_LOGIC_NOT:
        return stepOf(m_machine.LogicNot());
    case FTT_OP_EQ:
    case FTT_OP_NEQ:
    case FTT_OP_GT:
    case FTT_OP_GTEQ:
    case FTT_OP_LT:
    case FTT_OP_LTEQ:
        return stepOf(m_machine.Compare(type));
    case FTT_LOGIC_OR:
    case FTT_LOGIC_AND:
        return stepOf(m_machine.Logic(type));
    case FTT_FN_UNITCONV:
        return stepOf(m_machine.UnitConv());
    case FTT_OP_DUP:
        return stepOf(m_machine.Dup());
    case FTT_OP_DROP:
        return stepOf(m_machine.Drop());
    case FTT_OP_SWAP:
        return stepOf(m_machine.Swap());
    case FTT_OP_OVER:
        return stepOf(m_machine.Over());
    case FTT_COND_POP:
        return stepOf(m_machine.CondPop());
    case FTT_FN_SET_MIDNIGHT_PARMVAL:
    case FTT_FN_SET_MIDNIGHT_AVGPARMVAL:
        return SetMidnightValue(type);
    case FTT_IF_GOTO_END:
        return IfGotoEnd();
    case FTT_VAR_FILE:
        return ReadFileNumbers(token.GetInt());
    case FTT_VAR_STR:
        return PushStringArg(token.GetInt());
    case FTT_FN_USER:
        return stepOf(m_machine.CallUserFunction(token.GetInt()));
    default:
        break;
    }
    if (FindParmValueToken(type) != nullptr)
        return ReadParmValue(type);
    if (IsNoEffectToken(type))
        GetDebugObj().DiagPrintf("DEFAULT ASSERT(FALSE)\n");
    return Step::Next;
}

// ---- Parameter values

BOOL CDerivedProgramRun::PopParmIndex(int& nIndex, BOOL bTraceRange)
{
    const CRPNToken* pTop = m_machine.Top();
    if (pTop == nullptr || !pTop->IsInt())
        return FALSE;
    nIndex = m_machine.Pop()->GetInt();
    // A program reads only the parameters at or before its own.
    if (nIndex >= 0 && nIndex <= m_nOwnIndex && m_host.GetDerivedInput(nIndex) != nullptr)
        return TRUE;
    if (bTraceRange)
        m_strTrace.AppendFormat("Bad expression-index out of bound '%d';", nIndex);
    return FALSE;
}

CDerivedProgramRun::Step CDerivedProgramRun::ReadParmValue(DWORD type)
{
    const ParmValueToken& entry = *FindParmValueToken(type);
    const bool bCurrent = entry.source == ValueSource::Current;
    int nIndex = 0;
    if (!PopParmIndex(nIndex, bCurrent ? TRUE : FALSE))
        return Step::Fail;
    const CParmData& data = *m_host.GetDerivedInput(nIndex);
    const CTimeStampData& sample = SampleOf(data, entry.source);
    if (!sample.IsGood()) {
        if (!bCurrent)
            return Step::FailQuietly;
        // The derived value takes the offending sample, status and all.
        m_strTrace.AppendFormat("Bad value '%f' for Parm%d; ", sample.GetValue(), nIndex);
        *m_pOut = sample;
        m_bBadValue = TRUE;
        return Step::Fail;
    }
    if (type == FTT_FN_PARMVAL)
        m_strTrace.AppendFormat("Parm%d=%f; ", nIndex, sample.GetValue());
    return m_machine.Push(MakeValueToken(data, entry)) ? Step::Next : Step::Fail;
}

CDerivedProgramRun::Step CDerivedProgramRun::SetMidnightValue(DWORD type)
{
    if (m_machine.GetCount() < 2)
        return Step::Fail;
    int nIndex = 0;
    if (!PopParmIndex(nIndex, FALSE))
        return Step::Fail;
    const std::unique_ptr<CRPNToken> pValue = m_machine.Pop();
    if (!pValue->IsFloat())
        return Step::Fail;
    CParmData& data = *m_host.GetDerivedInput(nIndex);
    if (!data.GetMidnightRec().IsGood())
        return Step::FailQuietly;
    CTimeStampData kept = type == FTT_FN_SET_MIDNIGHT_PARMVAL ? data.GetMidnightRec() : data.GetMidnightAverage();
    kept.SetValue(pValue->GetFloat());
    if (type == FTT_FN_SET_MIDNIGHT_PARMVAL)
        data.SetMidnightRec(kept);
    else
        data.SetMidnightAverage(kept);
    return Step::Next;
}

// ---- Control and string arguments

CDerivedProgramRun::Step CDerivedProgramRun::IfGotoEnd()
{
    const std::unique_ptr<CRPNToken> pCondition = m_machine.Pop();
    if (!pCondition || !pCondition->IsInt())
        return Step::Fail;
    return pCondition->GetInt() != 0 ? Step::End : Step::Next;
}

CDerivedProgramRun::Step CDerivedProgramRun::PushStringArg(int nIndex)
{
    const CStringArray& args = m_parm.GetStringArgs();
    if (nIndex < 0 || nIndex >= args.GetSize())
        return Step::Fail;
    if (!m_machine.PushString(args.GetAt(nIndex)))
        return Step::Fail;
    GetDebugObj().DiagPrintf("str='%s'\r\n", m_machine.GetStringText());
    return Step::Next;
}

// ---- End of the run

BOOL CDerivedProgramRun::Finish()
{
    if (IsDiagnosticOn()) {
        GetDebugObj().DiagPrintf("_endexecution DUMP\n");
        m_machine.DumpStack();
    }
    const CRPNToken* pTop = m_machine.Top();
    if (pTop == nullptr || !pTop->IsFloat())
        return FALSE;
    m_pOut->SetValue(pTop->GetFloat());
    m_pOut->SetStatus(0);
    return TRUE;
}

void CDerivedProgramRun::WriteFailure(Step step)
{
    if (IsDiagnosticOn()) {
        GetDebugObj().DiagPrintf("_funcexitfail DUMP\n");
        m_machine.DumpStack();
    }
    if (step == Step::FailQuietly || m_strInputLine.IsEmpty() || m_pAudit == nullptr || !m_pAudit->IsOpen())
        return;

    const bool bCollect = m_pBlend != nullptr && !m_bBadValue;
    if (bCollect && m_pBlend->strResult.IsEmpty())
        m_pBlend->strResult = CString(CDerivedAuditFile::kHeaderLine) + "\r\n";
    CString line;
    line.Format("%s,%f,%s", m_recordTime.Format(GetAppProfile().m_strDateTimeFmtLong), m_pOut->GetValue(),
                m_strInputLine);
    if (bCollect)
        m_pBlend->strResult += line + "\r\n";
    if (!m_strTrace.IsEmpty())
        line += " - " + m_strTrace;
    m_pAudit->WriteAuditLine(line);
}
