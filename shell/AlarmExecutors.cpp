#include "shell/AlarmExecutors.h"

#include "shell/CCreateFileAlarmExe.h"
#include "shell/CDialPhoneAlarmExe.h"
#include "shell/CFlashMsgAlarmExe.h"
#include "shell/CMainFrame.h"
#include "shell/CPulsePelkDIOAlarmExe.h"
#include "shell/CSendMailAlarmExe.h"
#include "shell/CSpeakerAlarmExe.h"
#include "shell/CTriggerSamplerAlarmExe.h"
#include "shell/CWaveFileAlarmExe.h"

std::unique_ptr<CBaseAlarmExe> CreateAlarmExecutorOfKind(int nKind)
{
    switch (nKind) {
    case CMainFrame::kExeSpeaker: return std::make_unique<CSpeakerAlarmExe>();
    case CMainFrame::kExeWaveFile: return std::make_unique<CWaveFileAlarmExe>();
    case CMainFrame::kExeFlashMsg: return std::make_unique<CFlashMsgAlarmExe>();
    case CMainFrame::kExeSendMail: return std::make_unique<CSendMailAlarmExe>();
    case CMainFrame::kExeCreateFile: return std::make_unique<CCreateFileAlarmExe>();
    case CMainFrame::kExeTriggerSampler: return std::make_unique<CTriggerSamplerAlarmExe>();
    case CMainFrame::kExePulsePelkDIO: return std::make_unique<CPulsePelkDIOAlarmExe>();
    case CMainFrame::kExeDialPhone: return std::make_unique<CDialPhoneAlarmExe>();
    default: return nullptr;
    }
}
