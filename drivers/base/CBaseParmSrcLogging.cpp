// The sample logging path: a sample set goes to the data files, the
// replication file, the project database and the Modbus output; flagged
// samples go to the alert log, and every sample past the parameter's alarms.

#include "drivers/base/CBaseParmSrc.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/AlertFile.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmAlarmList.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CReplicationFile.h"
#include "drivers/base/sampledb/CSampleDatabase.h"
#include "drivers/base/sampledb/CSampleInsertSQL.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"
#include "drivers/base/sampledb/CSampleSetOutputs.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "model/CCreateDevContext.h"
#include "platform/db/CDBException.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <array>
#include <memory>
#include <optional>

namespace {

// A failure: to the diagnostic output and the log file.
void ReportText(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

// Keeps a statement for a later replay; FALSE when it is lost.
BOOL KeepInSQLBackup(CSampleDatabase& database, LPCTSTR projectPath, const CString& sql,
                     const std::vector<CDBParam>& params)
{
    if (database.AppendSQLBackup(projectPath, sql, params))
        return TRUE;
    ReportText("CBaseParmSrc::postSampleSQL() - Fail to keep the statement in the sql backup file.");
    return FALSE;
}

BOOL ExecuteOrKeep(CSampleDatabase& database, LPCTSTR projectPath, const CSampleInsertSQL& statement)
{
    const CString sql = statement.GetSQL();
    database.PrepareForPost(statement.GetDataSrc(), projectPath);
    // A closed connection is not a failure of the set: the statement
    // waits in the backup file for the connection to come back.
    if (!database.IsOpen())
        return KeepInSQLBackup(database, projectPath, sql, statement.GetParams());
    try {
        database.ExecSQL(sql, statement.GetParams());
        return TRUE;
    } catch (CDBException* e) {
        database.LogDBException(e);
        database.NoteRefusedStatement(e);
        e->Delete();
    }
    KeepInSQLBackup(database, projectPath, sql, statement.GetParams());
    return FALSE;
}

} // namespace

BOOL CBaseParmSrc::logSampleSet(CInterogateDevContext* pContext, CTimeStampDataArray& samples)
{
    m_nLastError = PARMSRC_OK;
    if (pContext == nullptr) {
        ReportError("logSampleSet", "NULL InterogateDevContext arg.");
        return FALSE;
    }
    if (samples.GetSize() == 0)
        return TRUE;
    CSampleLogStorage* pStorage = pContext->m_pDataStorage;
    CBaseDataSrc* pDataSrc = pContext->m_pDataSrc;
    LPCTSTR projectPath = pContext->m_pszProject;
    const CTime setTime = samples.GetAt(0)->GetTime();
    // Nothing is stored: the set fails, with last error 16.
    if (!openStorage(pStorage, projectPath, pDataSrc, setTime))
        return FALSE;

    const CDataSrcLogView* pView = GetDataSrcLogView();
    std::optional<CSampleSetOutputs> outputs;
    if (pView != nullptr)
        outputs.emplace(*this, *pContext, *pView, setTime, samples.GetSize());
    else
        ReportError("logSampleSet", "No data source view: the set goes to the data files only.");

    BOOL bResult = TRUE;
    for (int i = 0; i < samples.GetSize() && bResult; ++i) {
        CTimeStampData& sample = *samples.GetAt(i);
        if (pView != nullptr && !pView->IsParmEnabled(pDataSrc, i))
            sample.SetNoData();
        sample.SetNew();
        bResult = appendSample(pStorage, projectPath, pDataSrc, sample, i);
        if (outputs)
            outputs->Add(i, sample);
    }
    if (outputs)
        outputs->Finish();
    pStorage->CloseAll();
    return bResult;
}

BOOL CBaseParmSrc::postSampleSQL(CSampleDatabase* pDatabase, LPCTSTR projectPath, const CSampleInsertSQL* pStatement)
{
    BOOL bPosted = TRUE;
    if (pDatabase != nullptr && pDatabase->GetEnabled() && pStatement != nullptr)
        bPosted = ExecuteOrKeep(*pDatabase, projectPath, *pStatement);
    if (bPosted)
        m_nSQLFailCount = 0;
    else
        ++m_nSQLFailCount;
    return bPosted;
}

BOOL CBaseParmSrc::logAlert(LPCTSTR projectPath, CTimeStampData& sample, int nParm, CBaseDataSrc* pDataSrc)
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    if (pView == nullptr) {
        ReportError("logAlert", "No data source view.");
        return FALSE;
    }
    if (!pView->IsParmEnabled(pDataSrc, nParm))
        return FALSE;

    const CAppProfile& profile = GetAppProfile();
    if (!sample.IsGood() && profile.m_bLogDataFlagToFile) {
        if (!AppendAlertLine(projectPath, sample, pView->GetName(pDataSrc), pView->GetParmNameUnit(pDataSrc, nParm),
                             profile.m_strDateTimeFmtShort))
            ReportText("Fail to log alert.");
    }

    CParmData* pData = GetParmData(nParm);
    CParmAlarmList* pAlarms = pData != nullptr ? pData->GetAlarmList() : nullptr;
    // A logged sample is checked with its parameter, so that the alarm's
    // texts name the device and the parameter.
    return pAlarms != nullptr && pAlarms->CheckAll(sample, pView->GetParmObj(pDataSrc, nParm)) ? TRUE : FALSE;
}

int CBaseParmSrc::logAlertSet(LPCTSTR projectPath, CTimeStampDataArray& samples, CBaseDataSrc* pDataSrc)
{
    const int nParmCount = GetParmDataCount();
    for (int i = 0; i < nParmCount && i < samples.GetSize(); ++i)
        logAlert(projectPath, *samples.GetAt(i), i, pDataSrc);
    return nParmCount;
}
