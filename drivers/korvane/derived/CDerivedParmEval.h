#pragma once
// The evaluation of a logger's derived parameters after each record of an
// upload: every derived parameter's program runs on the newest values, and
// its result is stored as a sample of that parameter. Derived parameters
// of NID group 739 (the MVB blending calculation) run once per line of
// their input file and mail the collected result lines. Failed runs that
// read an input line leave a line in the audit file "filevaraudit.csv".
//
// The parameter source that owns the derived parameters calls it through
// the CDerivedParmHost it implements.

#include "drivers/korvane/derived/CDerivedProgramRun.h"

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CDeriveParm;
class CDeriveParmPtrArray;
class CDerivedAuditFile;
class CDerivedParmHost;

// Where the upload stands when a record's derived parameters are due.
struct CDerivedRecordState {
    CTime recordTime;
    long nRecordNo = 0;          // the record's number in the upload, for messages
    CString strProjectPath;      // empty: the audit file goes to the Users folder
    int nFirstDerivedIndex = 0;  // flat index of the first derived parameter
    long nDuplicateCount = 0;    // derived values skipped as duplicates so far
};

class CDerivedParmEval {
public:
    // The NID group of the MVB blending calculation.
    static constexpr DWORD kBlendingNIDGroup = 739;
    // Duplicates are reported on the first and then every this many.
    static constexpr long kDuplicateReportEvery = 100;

    explicit CDerivedParmEval(CDerivedParmHost& host) : m_host(host) {}

    // The per-record step: evaluates and stores every derived parameter in
    // list order (flat indexes from state.nFirstDerivedIndex), skipping
    // parameters not in use and those whose last stored time is not before
    // the record. Returns the outcome of the last one evaluated (1 when
    // none was).
    BOOL evaluateDerivedParms(CDeriveParmPtrArray& parms, CDerivedRecordState& state);

    // One run of the program into out (CDerivedProgramRun). The audit file
    // and the blending state may be null.
    BOOL evaluateDerivedParm(CTimeStampData& out, CDeriveParm& parm, int nOwnIndex, CTime recordTime,
                             CDerivedAuditFile* pAudit, CBlendingState* pBlend);

    // The blending calculation of one record: the first input line into out
    // (the value stored), the further lines into scratch outputs until the
    // input ends, then the collected result lines mailed to the MVBEmailAddr
    // setting and the input file renamed so it is not read again. A failed
    // mail leaves the file for the next record. Returns the first run's
    // outcome.
    BOOL runBlendingCalc(CTimeStampData& out, CDeriveParm& parm, int nOwnIndex, CTime recordTime,
                         CDerivedAuditFile* pAudit);

    static BOOL IsBlendingParm(const CDeriveParm& parm);

private:
    BOOL IsDuplicate(int nIndex, CDerivedRecordState& state);
    void MailBlendingResult(const CBlendingState& blend);
    static void RenameBlendingInput(const CString& path);

    CDerivedParmHost& m_host;
};
