#pragma once
// One run of a derived parameter's program on a CRPNMachine: the tokens
// that read the logger's parameter values, the input file and the string
// arguments, the end test, and the audit line of a failed run.
//
// The output sample starts not valid (status 1, value 0). A run that ends
// with a float on top gives it that value with status 0 and returns 1.
// Every other end returns 0; the output keeps status 1 and value 0, or
// becomes the offending sample when a current value was not good.

#include "drivers/base/calculator/CRPNMachine.h"

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CDeriveParm;
class CDerivedAuditFile;
class CDerivedParmHost;
class CParmData;
class CRPNToken;

// The state of a blending calculation (derived parameters of NID group
// 739), which runs its program once per line of an input file.
struct CBlendingState {
    CString strInputPath;      // the input file, stored by the first read
    int nLineNo = 0;           // the line the next run reads (from 0)
    BOOL bError = FALSE;       // the input file was missing
    BOOL bNoMoreInput = FALSE; // the file ended before line nLineNo
    CString strResult;         // the lines collected for the e-mail, CR LF ended
};

class CDerivedProgramRun {
public:
    // nOwnIndex is the derived parameter's own flat index: its program may
    // read the parameters from 0 up to it. The audit file and the blending
    // state may be null.
    CDerivedProgramRun(CDerivedParmHost& host, CDeriveParm& parm, int nOwnIndex, CTime recordTime,
                       CDerivedAuditFile* pAudit, CBlendingState* pBlend);

    CDerivedProgramRun(const CDerivedProgramRun&) = delete;
    CDerivedProgramRun& operator=(const CDerivedProgramRun&) = delete;

    BOOL Run(CTimeStampData& out);

    // What the run found, for the audit line: the input line read (or the
    // reason none was), and the trace of the values read.
    const CString& GetInputLine() const { return m_strInputLine; }
    const CString& GetTrace() const { return m_strTrace; }
    // The machine, with what the program left on its stack.
    const CRPNMachine& GetMachine() const { return m_machine; }

private:
    // How the run goes on after a token.
    enum class Step {
        Next,       // the next token
        End,        // the end of the program: test the result
        Fail,       // failed: the audit line when there is an input line
        FailQuietly // failed without an audit line
    };

    Step Execute(const CRPNToken& token);
    Step Dispatch(const CRPNToken& token);
    Step ReadParmValue(DWORD type);
    Step SetMidnightValue(DWORD type);
    Step IfGotoEnd();
    Step PushStringArg(int nIndex);
    Step ReadFileNumbers(int nCount);
    Step PushLineFields(const CString& line, int nCount);
    Step FailInput(const CString& text, BOOL bShow);

    // Pops the int index on top; FALSE when it is missing, not an int, or
    // outside 0..own (then with the trace text when bTraceRange is set).
    BOOL PopParmIndex(int& nIndex, BOOL bTraceRange);
    BOOL IsDiagnosticOn() const;
    BOOL Finish();
    void WriteFailure(Step step);

    CDerivedParmHost& m_host;
    CDeriveParm& m_parm;
    CRPNMachine m_machine;
    int m_nOwnIndex;
    CTime m_recordTime;
    CDerivedAuditFile* m_pAudit;
    CBlendingState* m_pBlend;
    CTimeStampData* m_pOut = nullptr;
    CString m_strInputLine;
    CString m_strTrace;
    BOOL m_bBadValue = FALSE;
};
