// The document tick: the periodic work of one open project, driven by the
// main frame's 200 ms timer. A working tick runs the operating mode's step
// (server clean-up, client ping), automatic interrogation of the due
// devices, the live-data step, the logger clock step and the live alarm
// step; a busy tick only writes its hourly state log. Also the commands that
// steer automatic interrogation and the document's flashing warning, and
// the project monitor's e-mail step.

#include "project/CQuorixDoc.h"

#include "datasrc/ScheduleClock.h"

#include "core/CDebugObj.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CCmdTarget.h"

namespace {

constexpr const char* kAutoInterrogationFailed = "  Auto-interrogation Failed!  ";

void DiagFlag(const char* format, BOOL bValue)
{
    CString text;
    text.Format(format, static_cast<int>(bValue));
    GetDebugObj().DiagLine(text);
}

} // namespace

BEGIN_MESSAGE_MAP(CQuorixDoc, CDocument)
    ON_COMMAND(CQuorixDoc::kCmdActivateMapView, OnActivateMapView)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdActivateMapView, OnUpdateActivateMapView)
    ON_COMMAND(CQuorixDoc::kCmdToggleAutoInterrogation, OnToggleAutoInterrogation)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdToggleAutoInterrogation, OnUpdateToggleAutoInterrogation)
    ON_COMMAND(CQuorixDoc::kCmdInterrogateAll, OnInterrogateAll)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdInterrogateAll, OnUpdateInterrogateAll)
    ON_COMMAND(CQuorixDoc::kCmdClearWarningMessage, OnClearWarningMessage)
    ON_COMMAND(CQuorixDoc::kCmdProjectMonitor, OnProjectMonitor)
    ON_COMMAND(CQuorixDoc::kCmdManageQuorixAlarm, OnManageQuorixAlarm)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdClearWarningMessage, OnUpdateClearWarningMessage)
    ON_COMMAND(CQuorixDoc::kCmdDataMarking, OnDataMarking)
    ON_COMMAND(CQuorixDoc::kCmdSetupSite, OnSetupSite)
    ON_COMMAND(CQuorixDoc::kCmdSetupDeviceWizard, OnSetupDeviceWizard)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdSetupSite, OnUpdateSetupSite)
    ON_COMMAND(CQuorixDoc::kCmdSetupGroupInterrogation, OnSetupGroupInterrogation)
    ON_COMMAND(CQuorixDoc::kCmdModeStandalone, OnOperatingModeStandalone)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdModeStandalone, OnUpdateOperatingModeStandalone)
    ON_COMMAND(CQuorixDoc::kCmdModeClient, OnOperatingModeClient)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdModeClient, OnUpdateOperatingModeClient)
    ON_COMMAND(CQuorixDoc::kCmdModeServer, OnOperatingModeServer)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdModeServer, OnUpdateOperatingModeServer)
    ON_COMMAND(CQuorixDoc::kCmdBackup, OnBackup)
    ON_COMMAND(CQuorixDoc::kCmdProperty, OnProperty)
    ON_COMMAND(CQuorixDoc::kCmdSetupPelkRTCAutoSync, OnSetupPelkRTCAutoSync)
    ON_COMMAND(CQuorixDoc::kCmdSyncAllPelkClocks, OnSyncAllPelkClocks)
    ON_COMMAND(CQuorixDoc::kCmdSetAllPelkIntervals, OnSetAllPelkIntervals)
    ON_COMMAND(CQuorixDoc::kCmdModbusOutput, OnModbusOutput)
    ON_COMMAND(CQuorixDoc::kCmdPelkCmdQueue, OnPelkCmdQueue)
    ON_COMMAND(CQuorixDoc::kCmdCalibrate, OnCalibrate)
    ON_COMMAND(CQuorixDoc::kCmdSetupSchedule, OnSetupSchedule)
    ON_COMMAND(CQuorixDoc::kCmdSetupDevice, OnSetupDevice)
    ON_COMMAND(CQuorixDoc::kCmdSetupDeviceButton, OnSetupDevice)
    ON_COMMAND(CQuorixDoc::kCmdMAWSSetup, OnMAWSSetup)
    ON_COMMAND(CQuorixDoc::kCmdCopyLoggerSettings, OnCopyLoggerSettings)
    ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE, OnUpdateFileClose)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateFileSaveAs)
    ON_COMMAND(CQuorixDoc::kCmdAddDevice, OnAddDevice)
    ON_COMMAND(CQuorixDoc::kCmdAddDeviceTool, OnAddDevice)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdAddDeviceTool, OnUpdateAddDevice)
    ON_COMMAND(CQuorixDoc::kCmdReplaceDevice, OnReplaceDevice)
    ON_COMMAND(CQuorixDoc::kCmdRemoveChosenDevice, OnRemoveChosenDevice)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdRemoveChosenDevice, OnUpdateRemoveDevice)
    ON_COMMAND(CQuorixDoc::kCmdRemoveDevice, OnRemoveSelectedDevice)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdRemoveDevice, OnUpdateRemoveDevice)
    ON_COMMAND(CQuorixDoc::kCmdToggleDevice, OnToggleDevice)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdToggleDevice, OnUpdateToggleDevice)
    ON_COMMAND(CQuorixDoc::kCmdClearDeviceData, OnClearDeviceData)
    ON_COMMAND(CQuorixDoc::kCmdSetupChosenDevice, OnSetupChosenDevice)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdSetupChosenDevice, OnUpdateSetupChosenDevice)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdEditChartView, OnUpdateEditChartView)
    ON_COMMAND(CQuorixDoc::kCmdGraphProperty, OnGraphProperty)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdGraphProperty, OnUpdateAlwaysEnabled)
    ON_COMMAND(CQuorixDoc::kCmdNewReport, OnNewReport)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdNewReport, OnUpdateAlwaysEnabled)
    ON_COMMAND(CQuorixDoc::kCmdNewDeviceWizard, OnNewDeviceWizard)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdNewDeviceWizard, OnUpdateNewDeviceWizard)
    ON_COMMAND(CQuorixDoc::kCmdClearAlarm, OnClearAlarm)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdClearAlarm, OnUpdateClearAlarm)
    ON_COMMAND(CQuorixDoc::kCmdClearAlarmTool, OnClearAlarm)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdClearAlarmTool, OnUpdateClearAlarm)
    ON_COMMAND(CQuorixDoc::kCmdTreeRemove, OnRemove)
    ON_COMMAND(CQuorixDoc::kCmdTreeEnableDisable, OnEnableDisable)
    ON_COMMAND(CQuorixDoc::kCmdTreeClone, OnClone)
    ON_COMMAND(CQuorixDoc::kCmdToggleLiveChart, OnToggleLiveChart)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdToggleLiveChart, OnUpdateToggleLiveChart)
    ON_COMMAND(CQuorixDoc::kCmdGlobalSampleInterval, OnGlobalSampleInterval)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdGlobalSampleInterval, OnUpdateGlobalSampleInterval)
    ON_COMMAND(CQuorixDoc::kCmdClearProgramFlag, OnClearProgramFlag)
    ON_COMMAND(CQuorixDoc::kCmdChangeDevUniqueID, OnChangeDevUniqueID)
    ON_COMMAND(CQuorixDoc::kCmdChangeParmUniqueIDs, OnChangeParmUniqueIDs)
    ON_COMMAND(CQuorixDoc::kCmdShowParmUniqueIDs, OnShowParmUniqueIDs)
    ON_COMMAND(CQuorixDoc::kCmdChangeProjectUUID, OnChangeProjectUUID)
    ON_COMMAND(CQuorixDoc::kCmdShowSensorParmUniqueIDs, OnShowSensorParmUniqueIDs)
    ON_COMMAND(CQuorixDoc::kCmdChangeSensorUniqueID, OnChangeSensorUniqueID)
    ON_COMMAND(CQuorixDoc::kCmdReduceDevSensorIDs, OnReduceDevSensorIDs)
    ON_COMMAND(CQuorixDoc::kCmdReduceAllSensorIDs, OnReduceAllSensorIDs)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdDorevorServer, OnUpdateDisabledCmd)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdBivioServer, OnUpdateDisabledCmd)
    ON_COMMAND(ID_FILE_SAVE, OnSave)
    ON_COMMAND(CQuorixDoc::kCmdNewBasemap, OnNewBasemap)
    ON_COMMAND(CQuorixDoc::kCmdManageBasemap, OnManageBasemap)
    ON_COMMAND(CQuorixDoc::kCmdEditAreaMap, OnEditAreaMap)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdEditAreaMap, OnUpdateEditAreaMap)
    ON_COMMAND(CQuorixDoc::kCmdEditSiteMap, OnEditSiteMap)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdEditSiteMap, OnUpdateEditSiteMap)
    ON_COMMAND(CQuorixDoc::kCmdRemoveAreaMap, OnRemoveAreaMap)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdRemoveAreaMap, OnUpdateRemoveAreaMap)
    ON_COMMAND(CQuorixDoc::kCmdRemoveSiteMap, OnRemoveSiteMap)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdRemoveSiteMap, OnUpdateRemoveSiteMap)
    ON_COMMAND(CQuorixDoc::kCmdSetupDatabase, OnSetupDatabase)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdSetupDatabase, OnUpdateSetupDatabase)
    ON_COMMAND(CQuorixDoc::kCmdOpenCloseDatabase, OnOpenCloseDatabase)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdOpenCloseDatabase, OnUpdateOpenCloseDatabase)
    ON_COMMAND(CQuorixDoc::kCmdReexecuteSQLFile, OnReexecuteSQLFile)
    ON_COMMAND(CQuorixDoc::kCmdRepostData, OnRepostData)
    ON_COMMAND(CQuorixDoc::kCmdCustomizeTableName, OnCustomizeTableName)
    ON_COMMAND(CQuorixDoc::kCmdCustomizeParmText, OnCustomizeParmText)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdRepostData, OnUpdateRepostData)
    ON_COMMAND(CQuorixDoc::kCmdAddFieldNote, OnAddFieldNote)
    ON_COMMAND(CQuorixDoc::kCmdIdle, OnIdleCommand)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdIdle, OnUpdateIdleCommand)
    ON_COMMAND(CQuorixDoc::kCmdFloxwebLIVESetup, OnFloxwebLIVESetup)
    ON_COMMAND(CQuorixDoc::kCmdFloxwebLIVERepost, OnFloxwebLIVERepost)
    ON_COMMAND(CQuorixDoc::kCmdFloxwebLIVEPosting, OnFloxwebLIVEPosting)
    ON_UPDATE_COMMAND_UI(CQuorixDoc::kCmdFloxwebLIVEPosting, OnUpdateFloxwebLIVEPosting)
    ON_COMMAND(CQuorixDoc::kCmdSetupQuorixAlarm, OnSetupQuorixAlarm)
    ON_COMMAND(CQuorixDoc::kCmdSetupQuorixDataFlag, OnSetupQuorixDataFlag)
    ON_COMMAND(CQuorixDoc::kCmdAlarmSetting, OnAlarmSetting)
END_MESSAGE_MAP()

BOOL CQuorixDoc::IsIdle() const
{
    return m_bDoneInit && !m_bClosing && !m_bSetup && !m_bAcquiringData && !m_bCalibrating &&
           !m_bAutoAcquiringData;
}

int CQuorixDoc::OnTick()
{
    if (!IsIdle()) {
        LogBusyState();
        return 0;
    }
    m_bAutoAcquiringData = TRUE;
    RunOperatingModeStep();

    const BOOL bOuterInOperation = m_bInOperation;
    m_bInOperation = TRUE;
    int nResult = 0;
    if (m_bPauseAutoInterrogation || m_bRTConnectionOpen) {
        LogPauseState();
    } else {
        HideMsgDlg();
        nResult = AutoInterrogate(FALSE);
    }
    RunLiveData();
    GetProjectServices().SyncLoggerClocks(*this);
    RunLiveAlarmStep();
    m_bInOperation = bOuterInOperation;

    m_bAutoAcquiringData = FALSE;
    // A close requested during this tick cannot run here: the main frame
    // goes on using this document after the tick returns.
    if (m_bClosing && !bOuterInOperation)
        PostCloseAfterTick();
    return nResult;
}

void CQuorixDoc::RunOperatingModeStep()
{
    CProjectServices& services = GetProjectServices();
    // Clients still connected after server mode ended are answered from
    // the latest samples too.
    PublishServerData();
    switch (m_nOperatingMode) {
    case kModeServer:
        services.RemoveEndedClients(*this);
        break;
    case kModeClient:
        // Devices added since client mode started are the server's too.
        MarkServedDevices();
        // The countdown starts at kPingTicks, so the first ping goes out on
        // the working tick after it reached 0; busy ticks do not count.
        if (m_nPingCountdown <= 0) {
            services.PingServer(*this);
            m_nPingCountdown = kPingTicks;
        } else {
            --m_nPingCountdown;
        }
        break;
    default:
        break;
    }
}

void CQuorixDoc::RunLiveAlarmStep()
{
    CProjectServices& services = GetProjectServices();
    if (m_bPauseAutoInterrogation || !services.IsLiveAlarmSwitchOn() || !m_QLVAlarmSch.IsDue())
        return;
    services.ProcessLiveAlarms(*this);
    m_QLVAlarmSch.UpdateNextTime();
}

BOOL CQuorixDoc::IsStateLogDue()
{
    const CTime now = GetScheduleTime();
    if (now.GetTime() - m_tLastStateLog.GetTime() < kStateLogSeconds)
        return FALSE;
    m_tLastStateLog = now;
    return TRUE;
}

void CQuorixDoc::LogBusyState()
{
    if (!IsStateLogDue())
        return;
    DiagFlag("m_bClosing = %d", m_bClosing);
    DiagFlag("m_bSetup = %d", m_bSetup);
    DiagFlag("m_bAcquiringData = %d", m_bAcquiringData);
    DiagFlag("m_bCalibrating = %d", m_bCalibrating);
    DiagFlag("m_bAutoAcquiringData = %d", m_bAutoAcquiringData);
    DiagFlag("m_bDoneInit = %d", m_bDoneInit);
}

void CQuorixDoc::LogPauseState()
{
    if (!IsStateLogDue())
        return;
    DiagFlag("m_bPauseAutoInterrogation = %d", m_bPauseAutoInterrogation);
    DiagFlag("m_bRTConnectionOpen = %d", m_bRTConnectionOpen);
}

// ---- The project monitor

int CQuorixDoc::RunSysMonitor()
{
    if (!m_bDoneInit)
        return 0;
    CProjectServices& services = GetProjectServices();
    int nResult = 0;
    if (m_SysMonStatusSch.IsDue()) {
        nResult = services.SendMonitorStatusMail(*this);
        m_SysMonStatusSch.UpdateNextTime();
    }
    if (m_SysMonAlertSch.IsDue()) {
        nResult = services.SendMonitorAlertMail(*this);
        m_SysMonAlertSch.UpdateNextTime();
    }
    return nResult;
}

// ---- The flashing warning

void CQuorixDoc::ShowAutoInterrogationFailed()
{
    GetProjectServices().ShowWarningMessage(*this, kAutoInterrogationFailed);
}

void CQuorixDoc::ClearWarning()
{
    CProjectServices& services = GetProjectServices();
    if (services.GetWarningActiveCount(*this) != 0)
        services.ClearWarningMessage(*this);
}

// ---- Commands

void CQuorixDoc::OnToggleAutoInterrogation()
{
    m_bPauseAutoInterrogation = !m_bPauseAutoInterrogation;
    GetProjectServices().SendNavBarMessage(kMsgAutoInterrogationState, m_bPauseAutoInterrogation ? 0 : 1, 0);
}

void CQuorixDoc::OnUpdateToggleAutoInterrogation(CCmdUI* pCmdUI)
{
    pCmdUI->SetText(m_bPauseAutoInterrogation ? "Unpa&use Auto-Interrogation" : "Pa&use Auto-Interrogation");
    pCmdUI->Enable(TRUE);
}

void CQuorixDoc::OnInterrogateAll()
{
    // Every walk over the sites stops while automatic interrogation is
    // paused, so a run started now would read nothing: say why instead.
    if (m_bPauseAutoInterrogation) {
        constexpr const char* kPausedText = "Auto-interrogation is paused, so no device was interrogated. "
                                            "Choose Project > Unpause Auto-Interrogation, then Interrogate "
                                            "All again.";
        GetDebugObj().DiagLine(kPausedText);
        DocMessageBox(kPausedText, MB_OK | MB_ICONINFORMATION);
        return;
    }
    AutoInterrogate(TRUE);
}

void CQuorixDoc::OnUpdateInterrogateAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdle());
}

void CQuorixDoc::OnClearWarningMessage()
{
    GetProjectServices().ClearWarningMessage(*this);
}

void CQuorixDoc::OnUpdateClearWarningMessage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetProjectServices().GetWarningActiveCount(*this) > 0);
}
