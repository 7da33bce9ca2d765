#pragma once
// Builds the token programs of a logger source's derived parameters: each
// derived parameter names its inputs by flat parameter index, and its NID
// group (or, for the calculated kinds, its build kind) picks the program.
// CRPNMachine runs the programs on every new sample set (CDerivedParmEval).
//
// A builder checks the inputs first: how many there are, that each index
// names a parameter reference of the source, and the groups and list sizes
// its program needs. When a check fails the program stays empty and
// nothing is shown: a derived parameter without a program yields no value.
// On success the input NID list holds the NIDs of the references (the
// units the inputs are stored in) and the program is appended.

#include "platform/afx/AfxTypes.h"

#include <vector>

class CDeriveParm;
class CDeriveParmPtrArray;
class CKVParmPtrArray;
class CRPNExpression;

class CDerivedProgramBuilder {
public:
    // Build kinds of a derived parameter (CDeriveParm::GetBuildKind).
    static constexpr DWORD kKindByGroup = 0;
    static constexpr DWORD kKindAverage = 7;
    static constexpr DWORD kKindChange = 8;

    // The references are the source's parameter references, one per flat
    // parameter index.
    explicit CDerivedProgramBuilder(const CKVParmPtrArray& refs) : m_refs(refs) {}

    // Rebuilds every derived parameter's program, in list order. A NID
    // group without a program shows "Unknown derived parameter '%d'." and
    // the next parameter is built; an unknown build kind shows "Unknown
    // calculated parameter '%d'." and ends the building: that parameter
    // and the ones after it are left without a program, so that none of
    // them runs a program built for an earlier parameter list.
    void BuildAll(CDeriveParmPtrArray& parms);

    // The programs, by the parameter's NID group or build kind. Each
    // returns TRUE when it built the program, FALSE when its inputs did not
    // pass the checks.
    BOOL buildRatioTokens(CDeriveParm& parm);
    BOOL buildEvaporationTokens(CDeriveParm& parm);
    BOOL buildBlendingTokens(CDeriveParm& parm);
    BOOL buildFourInputFuncTokens(CDeriveParm& parm);
    // User function 2 for group 28, 3 for group 29.
    BOOL buildFuncTokens(CDeriveParm& parm);
    BOOL buildVectorDirectionTokens(CDeriveParm& parm);
    BOOL buildMagnitudeTokens(CDeriveParm& parm);
    BOOL buildPolynomialTokens(CDeriveParm& parm);
    BOOL buildAverageTokens(CDeriveParm& parm);
    BOOL buildChangeTokens(CDeriveParm& parm);

private:
    using BuildFn = BOOL (CDerivedProgramBuilder::*)(CDeriveParm&);
    struct GroupProgram {
        int nGroup;
        BuildFn build;
    };
    static const GroupProgram kGroupPrograms[];

    // Builds one program; FALSE when the building of the list must end
    // (an unknown build kind).
    BOOL BuildOne(CDeriveParm& parm);
    static BuildFn FindGroupProgram(int nGroup);

    // The NIDs of the parameter's inputs when there are nMin to nMax of
    // them (nMax < 0: no upper bound) and each names a reference; FALSE
    // otherwise.
    BOOL TakeInputNIDs(const CDeriveParm& parm, int nMin, int nMax, std::vector<DWORD>& nids) const;
    static void SetInputNIDs(CDeriveParm& parm, const std::vector<DWORD>& nids);

    const CKVParmPtrArray& m_refs;
};
