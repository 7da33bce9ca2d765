// The token programs of derived parameters, one builder per program. The
// comments spell each program in stack notation: v(i) is the latest value
// of flat parameter i, conv(n, u) converts the value on top from NID n into
// unit u of n's group.

#include "drivers/korvane/derived/CDerivedProgramBuilder.h"

#include "drivers/base/calculator/CRPNExpression.h"
#include "drivers/base/calculator/CRPNToken.h"
#include "drivers/korvane/derived/CDeriveParm.h"

#include "core/ShellServices.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"
#include "platform/afx/CString.h"

namespace {

// NID groups of the inputs the programs accept.
constexpr int kRatioNumeratorGroup = 37;
constexpr int kRatioNumeratorGroupAlt = 540;
constexpr int kRatioDenominatorGroup = 41;
constexpr int kEvaporationInputGroup = 60;
constexpr int kEvaporationInputGroupAlt = 124;
constexpr int kBlendingInputGroup = 7;
// Units the programs compute in.
constexpr int kRatioNumeratorUnit = 0;
constexpr int kRatioDenominatorUnit = 3;
constexpr int kEvaporationUnit = 4;

// The blending calculation reads two numbers per input line; its constants
// are the instrument's.
constexpr int kBlendingFileValues = 2;
constexpr double kBlendingScale = 101940.6477312;
constexpr double kBlendingReference = 1.25;
constexpr double kBlendingFactor = 0.004402868;

constexpr int kPolynomialCoefficients = 6;

// User functions of FTT_FN_USER (SensorUserFunctions.h).
constexpr int kFourInputUserFunction = 1;
constexpr int kGroup28UserFunction = 2;
constexpr int kGroup29UserFunction = 3;

// Appends tokens to a program.
class CTokenWriter {
public:
    explicit CTokenWriter(CRPNExpression& program) : m_program(program) {}

    void Int(int value) { m_program.AddToken(CRPNToken::MakeInt(value)); }
    void Float(double value) { m_program.AddToken(CRPNToken::MakeFloat(value)); }
    void DWord(DWORD value) { m_program.AddToken(CRPNToken::MakeDWord(value)); }
    void Op(DWORD type) { m_program.AddToken(CRPNToken(type)); }
    void OpArg(DWORD type, int arg) { m_program.AddToken(CRPNToken::MakeWithArg(type, arg)); }
    // A function of parameter i: index, function.
    void Of(int nIndex, DWORD fn)
    {
        Int(nIndex);
        Op(fn);
    }
    // v(i): the latest value of parameter i.
    void Value(int nIndex) { Of(nIndex, FTT_FN_PARMVAL); }
    // conv(n, u): nothing when n already is in unit u.
    void ConvertTo(DWORD dwNID, int nUnit)
    {
        if (GetNIDItemIndex(dwNID) == nUnit)
            return;
        DWord(dwNID);
        DWord(MakeParmNID(GetNIDGroupIndex(dwNID), nUnit));
        Op(FTT_FN_UNITCONV);
    }

private:
    CRPNExpression& m_program;
};

int Index(const CDeriveParm& parm, int i)
{
    return static_cast<int>(parm.GetInputIndexes().GetAt(i));
}

bool IsOneOf(int nGroup, int a, int b)
{
    return nGroup == a || nGroup == b;
}

} // namespace

const CDerivedProgramBuilder::GroupProgram CDerivedProgramBuilder::kGroupPrograms[] = {
    {480, &CDerivedProgramBuilder::buildRatioTokens},
    {481, &CDerivedProgramBuilder::buildRatioTokens},
    {197, &CDerivedProgramBuilder::buildEvaporationTokens},
    {198, &CDerivedProgramBuilder::buildEvaporationTokens},
    {739, &CDerivedProgramBuilder::buildBlendingTokens},
    {10, &CDerivedProgramBuilder::buildFourInputFuncTokens},
    {28, &CDerivedProgramBuilder::buildFuncTokens},
    {29, &CDerivedProgramBuilder::buildFuncTokens},
    {698, &CDerivedProgramBuilder::buildVectorDirectionTokens},
    {1109, &CDerivedProgramBuilder::buildMagnitudeTokens},
    {1160, &CDerivedProgramBuilder::buildPolynomialTokens},
};

// ---------------------------------------------------------------- the list

void CDerivedProgramBuilder::BuildAll(CDeriveParmPtrArray& parms)
{
    for (int i = 0; i < parms.GetSize(); ++i) {
        CDeriveParm* pParm = parms.GetAt(i);
        if (pParm == nullptr)
            continue;
        pParm->GetProgram().ClearTokens();
        if (BuildOne(*pParm))
            continue;
        for (int j = i + 1; j < parms.GetSize(); ++j) {
            if (parms.GetAt(j) != nullptr)
                parms.GetAt(j)->GetProgram().ClearTokens();
        }
        return;
    }
}

BOOL CDerivedProgramBuilder::BuildOne(CDeriveParm& parm)
{
    CString text;
    switch (parm.GetBuildKind()) {
    case kKindByGroup: {
        const BuildFn build = FindGroupProgram(GetNIDGroupIndex(parm.GetNID()));
        if (build == nullptr) {
            text.Format("Unknown derived parameter '%d'.", static_cast<int>(parm.GetNID()));
            ShowWarningBox(text);
            return TRUE;
        }
        (this->*build)(parm);
        return TRUE;
    }
    case kKindAverage:
        buildAverageTokens(parm);
        return TRUE;
    case kKindChange:
        buildChangeTokens(parm);
        return TRUE;
    default:
        text.Format("Unknown calculated parameter '%d'.", static_cast<int>(parm.GetBuildKind()));
        ShowWarningBox(text);
        return FALSE;
    }
}

CDerivedProgramBuilder::BuildFn CDerivedProgramBuilder::FindGroupProgram(int nGroup)
{
    for (const GroupProgram& program : kGroupPrograms) {
        if (program.nGroup == nGroup)
            return program.build;
    }
    return nullptr;
}

// ---------------------------------------------------------------- inputs

BOOL CDerivedProgramBuilder::TakeInputNIDs(const CDeriveParm& parm, int nMin, int nMax,
                                           std::vector<DWORD>& nids) const
{
    const CDWordArray& indexes = parm.GetInputIndexes();
    const int nCount = indexes.GetSize();
    if (nCount < nMin || (nMax >= 0 && nCount > nMax))
        return FALSE;
    nids.clear();
    for (int i = 0; i < nCount; ++i) {
        const DWORD dwIndex = indexes.GetAt(i);
        if (dwIndex >= static_cast<DWORD>(m_refs.GetSize()))
            return FALSE;
        const CKVParm* pRef = m_refs.GetAt(static_cast<int>(dwIndex));
        if (pRef == nullptr)
            return FALSE;
        nids.push_back(static_cast<DWORD>(pRef->GetNID()));
    }
    return TRUE;
}

void CDerivedProgramBuilder::SetInputNIDs(CDeriveParm& parm, const std::vector<DWORD>& nids)
{
    CDWordArray& list = parm.GetInputNIDs();
    list.RemoveAll();
    for (DWORD dwNID : nids)
        list.Add(dwNID);
}

// ---------------------------------------------------------------- programs

// (A + B) / B x 100, A in unit 0 and B in unit 3 of their groups:
// v(A) conv(A,0) v(B) conv(B,3) + v(B) conv(B,3) / 100.0 *
BOOL CDerivedProgramBuilder::buildRatioTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 2, 2, nids))
        return FALSE;
    const DWORD a = nids[0];
    const DWORD b = nids[1];
    if (GetNIDGroupIndex(b) != kRatioDenominatorGroup
        || !IsOneOf(GetNIDGroupIndex(a), kRatioNumeratorGroup, kRatioNumeratorGroupAlt))
        return FALSE;
    SetInputNIDs(parm, nids);
    CTokenWriter out(parm.GetProgram());
    out.Value(Index(parm, 0));
    out.ConvertTo(a, kRatioNumeratorUnit);
    out.Value(Index(parm, 1));
    out.ConvertTo(b, kRatioDenominatorUnit);
    out.Op(FTT_OP_ADD);
    out.Value(Index(parm, 1));
    out.ConvertTo(b, kRatioDenominatorUnit);
    out.Op(FTT_OP_DIV);
    out.Float(100.0);
    out.Op(FTT_OP_MUL);
    return TRUE;
}

// The evaporation of one sample interval from the ring average of a level
// Z, accumulated since midnight:
//   0.0, ends with it when the latest sample's day, month or year differs
//   from the previous sample's; else drops it,
//   d = avg - prev avg, 0 when prev avg >= avg,
//   s = d + midnight avg, kept as Z's new midnight average,
//   s - avg, converted to unit 4.
BOOL CDerivedProgramBuilder::buildEvaporationTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 1, 1, nids))
        return FALSE;
    if (!IsOneOf(GetNIDGroupIndex(nids[0]), kEvaporationInputGroup, kEvaporationInputGroupAlt))
        return FALSE;
    SetInputNIDs(parm, nids);
    const int z = Index(parm, 0);
    CTokenWriter out(parm.GetProgram());
    out.Float(0.0);
    out.Of(z, FTT_FN_PREV_PARMDAY);
    out.Of(z, FTT_FN_PARMDAY);
    out.Op(FTT_OP_NEQ);
    out.Of(z, FTT_FN_PREV_PARMMONTH);
    out.Of(z, FTT_FN_PARMMONTH);
    out.Op(FTT_OP_NEQ);
    out.Of(z, FTT_FN_PREV_PARMYEAR);
    out.Of(z, FTT_FN_PARMYEAR);
    out.Op(FTT_OP_NEQ);
    out.Op(FTT_LOGIC_OR);
    out.Op(FTT_LOGIC_OR);
    out.Op(FTT_IF_GOTO_END);
    out.Op(FTT_OP_DROP);
    out.Of(z, FTT_FN_AVGPARMVAL);
    out.Of(z, FTT_FN_PREV_AVGPARMVAL);
    out.Op(FTT_OP_SUB);
    out.Float(0.0);
    out.Of(z, FTT_FN_PREV_AVGPARMVAL);
    out.Of(z, FTT_FN_AVGPARMVAL);
    out.Op(FTT_OP_GTEQ);
    out.Op(FTT_COND_POP);
    out.Of(z, FTT_FN_MIDNIGHT_AVGPARMVAL);
    out.Op(FTT_OP_ADD);
    out.Op(FTT_OP_DUP);
    out.Of(z, FTT_FN_SET_MIDNIGHT_AVGPARMVAL);
    out.Of(z, FTT_FN_AVGPARMVAL);
    out.Op(FTT_OP_SUB);
    out.ConvertTo(nids[0], kEvaporationUnit);
    return TRUE;
}

// With f1 and f2 the two numbers of the input file's current line:
// K x S x f1 x f2 x (1.25 - D) / (C - D) / f2.
//   file(2) swap over * S * 1.25 v(D) - * v(C) v(D) - / K * swap /
BOOL CDerivedProgramBuilder::buildBlendingTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 2, 2, nids) || parm.GetStringArgs().GetSize() != 1)
        return FALSE;
    if (GetNIDGroupIndex(nids[0]) != kBlendingInputGroup || GetNIDGroupIndex(nids[1]) != kBlendingInputGroup)
        return FALSE;
    SetInputNIDs(parm, nids);
    const int c = Index(parm, 0);
    const int d = Index(parm, 1);
    CTokenWriter out(parm.GetProgram());
    out.OpArg(FTT_VAR_FILE, kBlendingFileValues);
    out.Op(FTT_OP_SWAP);
    out.Op(FTT_OP_OVER);
    out.Op(FTT_OP_MUL);
    out.Float(kBlendingScale);
    out.Op(FTT_OP_MUL);
    out.Float(kBlendingReference);
    out.Value(d);
    out.Op(FTT_OP_SUB);
    out.Op(FTT_OP_MUL);
    out.Value(c);
    out.Value(d);
    out.Op(FTT_OP_SUB);
    out.Op(FTT_OP_DIV);
    out.Float(kBlendingFactor);
    out.Op(FTT_OP_MUL);
    out.Op(FTT_OP_SWAP);
    out.Op(FTT_OP_DIV);
    return TRUE;
}

// User function 1 of four values and the parameter's text:
// v(h) v(l) v(m) v(o) str(0) user(1)
BOOL CDerivedProgramBuilder::buildFourInputFuncTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 4, 4, nids) || parm.GetStringArgs().GetSize() != 1)
        return FALSE;
    SetInputNIDs(parm, nids);
    CTokenWriter out(parm.GetProgram());
    for (int i = 0; i < 4; ++i)
        out.Value(Index(parm, i));
    out.OpArg(FTT_VAR_STR, 0);
    out.OpArg(FTT_FN_USER, kFourInputUserFunction);
    return TRUE;
}

// User function 2 (group 28) or 3 (group 29) of one value and the text:
// v(b) str(0) user(n)
BOOL CDerivedProgramBuilder::buildFuncTokens(CDeriveParm& parm)
{
    const int nGroup = GetNIDGroupIndex(parm.GetNID());
    if (nGroup != 28 && nGroup != 29)
        return FALSE;
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 1, 1, nids) || parm.GetStringArgs().GetSize() != 1)
        return FALSE;
    SetInputNIDs(parm, nids);
    CTokenWriter out(parm.GetProgram());
    out.Value(Index(parm, 0));
    out.OpArg(FTT_VAR_STR, 0);
    out.OpArg(FTT_FN_USER, nGroup == 28 ? kGroup28UserFunction : kGroup29UserFunction);
    return TRUE;
}

// The compass direction of the vector (c, d): v(d) v(c) atan2 rad2deg
BOOL CDerivedProgramBuilder::buildVectorDirectionTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 2, 2, nids))
        return FALSE;
    SetInputNIDs(parm, nids);
    CTokenWriter out(parm.GetProgram());
    out.Value(Index(parm, 1));
    out.Value(Index(parm, 0));
    out.Op(FTT_OP_ATAN2);
    out.Op(FTT_OP_RAD2DEG_EARTH);
    return TRUE;
}

// sqrt(o^2 + m^2 + l^2): v(o) sq v(m) sq v(l) sq + + sqrt
BOOL CDerivedProgramBuilder::buildMagnitudeTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 3, 3, nids))
        return FALSE;
    SetInputNIDs(parm, nids);
    CTokenWriter out(parm.GetProgram());
    for (int i = 2; i >= 0; --i) {
        out.Value(Index(parm, i));
        out.Op(FTT_OP_SQUARE);
    }
    out.Op(FTT_OP_ADD);
    out.Op(FTT_OP_ADD);
    out.Op(FTT_OP_SQRT);
    return TRUE;
}

// c0 + c1 x + c2 x^2 + c3 x^3 + c4 x^4 + c5 x^5, x = v(P): each term is made
// from a copy of x that stays on top until the last term consumes it,
//   c0 x dup c1 * swap dup 2.0 pow c2 * swap ... 5.0 pow c5 * + + + + +
BOOL CDerivedProgramBuilder::buildPolynomialTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    const CArray<float, float>& coefs = parm.GetNumericArgs();
    if (!TakeInputNIDs(parm, 1, 1, nids) || coefs.GetSize() != kPolynomialCoefficients)
        return FALSE;
    SetInputNIDs(parm, nids);
    CTokenWriter out(parm.GetProgram());
    out.Float(coefs.GetAt(0));
    out.Value(Index(parm, 0));
    out.Op(FTT_OP_DUP);
    out.Float(coefs.GetAt(1));
    out.Op(FTT_OP_MUL);
    out.Op(FTT_OP_SWAP);
    for (int power = 2; power < kPolynomialCoefficients; ++power) {
        const bool bLast = power == kPolynomialCoefficients - 1;
        if (!bLast)
            out.Op(FTT_OP_DUP);
        out.Float(power);
        out.Op(FTT_OP_POWER);
        out.Float(coefs.GetAt(power));
        out.Op(FTT_OP_MUL);
        if (!bLast)
            out.Op(FTT_OP_SWAP);
    }
    for (int i = 1; i < kPolynomialCoefficients; ++i)
        out.Op(FTT_OP_ADD);
    return TRUE;
}

// The mean of two or more inputs: 0.0 v(i1) + v(i2) + ... n /
BOOL CDerivedProgramBuilder::buildAverageTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 2, -1, nids))
        return FALSE;
    SetInputNIDs(parm, nids);
    CTokenWriter out(parm.GetProgram());
    out.Float(0.0);
    for (int i = 0; i < static_cast<int>(nids.size()); ++i) {
        out.Value(Index(parm, i));
        out.Op(FTT_OP_ADD);
    }
    out.Float(static_cast<double>(nids.size()));
    out.Op(FTT_OP_DIV);
    return TRUE;
}

// |latest - previous| of the first input: v(a) a prev - abs. The input NID
// list keeps one slot per input; only the first is filled, as the program
// reads only that one.
BOOL CDerivedProgramBuilder::buildChangeTokens(CDeriveParm& parm)
{
    std::vector<DWORD> nids;
    if (!TakeInputNIDs(parm, 1, -1, nids))
        return FALSE;
    std::vector<DWORD> kept(nids.size(), 0);
    kept[0] = nids[0];
    SetInputNIDs(parm, kept);
    const int a = Index(parm, 0);
    CTokenWriter out(parm.GetProgram());
    out.Value(a);
    out.Of(a, FTT_FN_PREV_PARMVAL);
    out.Op(FTT_OP_SUB);
    out.Op(FTT_OP_ABS);
    return TRUE;
}
