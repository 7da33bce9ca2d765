#include "drivers/korvane/derived/CDerivedParmEval.h"

#include "drivers/korvane/derived/CDeriveParm.h"
#include "drivers/korvane/derived/CDerivedAuditFile.h"
#include "drivers/korvane/derived/CDerivedParmHost.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// The input file of a blending calculation gets this time stamp appended
// once its result has been mailed.
constexpr LPCTSTR kRenameStampFormat = "%m%d%y_%H%M%S";

CString FormatLong(CTime time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

} // namespace

BOOL CDerivedParmEval::IsBlendingParm(const CDeriveParm& parm)
{
    return (parm.GetNID() >> 16) == kBlendingNIDGroup;
}

BOOL CDerivedParmEval::evaluateDerivedParms(CDeriveParmPtrArray& parms, CDerivedRecordState& state)
{
    if (parms.GetSize() == 0)
        return TRUE;
    CDerivedAuditFile audit;
    audit.Open(state.strProjectPath);

    BOOL bResult = TRUE;
    int nIndex = state.nFirstDerivedIndex;
    for (int k = 0; k < parms.GetSize(); ++k, ++nIndex) {
        if (!m_host.IsParmInUse(nIndex) || IsDuplicate(nIndex, state))
            continue;
        CDeriveParm& parm = *parms.GetAt(k);
        CTimeStampData out;
        CDerivedAuditFile* pAudit = audit.IsOpen() ? &audit : nullptr;
        if (IsBlendingParm(parm))
            bResult = runBlendingCalc(out, parm, nIndex, state.recordTime, pAudit);
        else
            bResult = evaluateDerivedParm(out, parm, nIndex, state.recordTime, pAudit, nullptr);
        // The sample is stored whatever the outcome: a failed run leaves a
        // not-valid sample (or the offending input's) in the data.
        m_host.StoreDerivedSample(nIndex, out, state.recordTime);
    }
    audit.Close();
    return bResult;
}

BOOL CDerivedParmEval::IsDuplicate(int nIndex, CDerivedRecordState& state)
{
    if (m_host.GetLastStoredTime(nIndex) < state.recordTime)
        return FALSE;
    if (state.nDuplicateCount++ % kDuplicateReportEvery == 0) {
        GetDebugObj().DiagPrintf("Skip duplicate rec %ld at %s [%ld]\r\n", state.nRecordNo,
                                 FormatLong(state.recordTime), state.nDuplicateCount);
    }
    return TRUE;
}

BOOL CDerivedParmEval::evaluateDerivedParm(CTimeStampData& out, CDeriveParm& parm, int nOwnIndex, CTime recordTime,
                                           CDerivedAuditFile* pAudit, CBlendingState* pBlend)
{
    CDerivedProgramRun run(m_host, parm, nOwnIndex, recordTime, pAudit, pBlend);
    return run.Run(out);
}

BOOL CDerivedParmEval::runBlendingCalc(CTimeStampData& out, CDeriveParm& parm, int nOwnIndex, CTime recordTime,
                                       CDerivedAuditFile* pAudit)
{
    CBlendingState blend;
    const BOOL bFirst = evaluateDerivedParm(out, parm, nOwnIndex, recordTime, pAudit, &blend);
    if (!bFirst || blend.bError)
        return bFirst;
    // The further lines give no stored value; their failed runs collect
    // the result lines. The input normally ends with "No more input.".
    BOOL bLast = bFirst;
    while (bLast && !blend.bNoMoreInput) {
        ++blend.nLineNo;
        CTimeStampData scratch;
        bLast = evaluateDerivedParm(scratch, parm, nOwnIndex, recordTime, pAudit, &blend);
    }
    MailBlendingResult(blend);
    return bFirst;
}

void CDerivedParmEval::MailBlendingResult(const CBlendingState& blend)
{
    const CAppProfile& profile = GetAppProfile();
    CDebugObj& debug = GetDebugObj();
    if (profile.m_strMVBEmailAddr.IsEmpty()) {
        debug.DiagLine("Empty MVB email address.  Skip emailing blending calculation result.");
        return;
    }
    debug.DiagLine("Emailing blending calculation result...");
    if (!m_host.SendEmail(profile.m_strMVBEmailAddr, profile.m_strMVBEmailSubj, blend.strResult)) {
        debug.DiagPrintf("Fail email blending calculation result to '%s'\r\n", profile.m_strMVBEmailAddr);
        return;
    }
    debug.DiagPrintf("Successfully email blending calculation result to '%s'\r\n", profile.m_strMVBEmailAddr);
    RenameBlendingInput(blend.strInputPath);
}

void CDerivedParmEval::RenameBlendingInput(const CString& path)
{
    CString newPath;
    newPath.Format("%s_%s", path, CTime::GetCurrentTime().Format(kRenameStampFormat));
    try {
        CFile::Rename(path, newPath);
    } catch (CFileException* e) {
        GetDebugObj().DiagPrintf("Fail renaming file '%s' to '%s' (code %d)\r\n", path, newPath, e->m_cause);
        e->Delete();
        return;
    }
    GetDebugObj().DiagPrintf("Sucessfully renamed file '%s' to '%s'\r\n", path, newPath);
}
