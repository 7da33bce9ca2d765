#include "shell/AppStartup.h"

#include "alarms/CThresholdAlarmFactory.h"
#include "comm/CFileTransferDisplay.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/ui/CDialogValueInput.h"
#include "datasrc/CODBCImportTable.h"
#include "drivers/instruments/sondes/CParmLibSondeLookup.h"
#include "drivers/base/CModbusOutputRecord.h"
#include "drivers/base/sampledb/CParmAlarmFactory.h"
#include "drivers/korvane/loggers/CWaveAnalysis.h"
#include "modbusserver/CModbusOutput.h"
#include "model/DevLibServices.h"
#include "platform/ui/ResourceStore.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinFiles.h"
#include "project/CProjectServices.h"
#include "protocols/CCommHoistrel.h"
#include "protocols/CCommKorvaneCDOM.h"
#include "protocols/CCommNanoQ.h"
#include "protocols/CCommQualSense.h"
#include "protocols/CDownloadProgress.h"
#include "protocols/ui/CCommSetupEditor.h"
#include "protocols/ui/CFileTransferDlg.h"
#include "reports/document/CReportShellLink.h"
#include "services/CWaveStats.h"
#include "settings/CAppProfile.h"
#include "widgets/CMsgDlgProgressBox.h"
#include "shell/CBrowseFileDlg.h"
#include "shell/CDownloadProgressBox.h"
#include "shell/CShellProjectServices.h"
#include "shell/CShellPropertySheets.h"
#include "shell/CQuorixApp.h"
#include "shell/ProgramOptions.h"
#include "platform/ui/CWinApp.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char* const kProgramName = "quorix";
const char* const kNoDisplayText =
    "no display to show the windows on (DISPLAY is not set). Run it under\n"
    "a virtual display (xvfb-run quorix) or without windows\n"
    "(QT_QPA_PLATFORM=offscreen quorix).";

// The name the user called the program by, for messages about the command
// line.
std::string CalledName(int argc, const char* const* argv)
{
    if (argc < 1 || argv[0] == nullptr || *argv[0] == '\0')
        return kProgramName;
    std::string path = argv[0];
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Qt's own platform choice, or a display for its usual one.
bool HasDisplay()
{
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

} // namespace

void ApplyStartupSwitches(const CQuorixCommandLineInfo& info, CAppProfile& profile, CDebugObj& debug,
                          CShellProjectServices& services)
{
    debug.SetEnabled(info.m_bDebug);
    if (info.m_nNormalPriority >= 0)
        profile.m_nQuorixNormalPriority = info.m_nNormalPriority;
    if (info.m_nInterrogatePriority >= 0)
        profile.m_nQuorixInterrogatePriority = info.m_nInterrogatePriority;
    services.ApplyCommandLine(info);
}

void RegisterSubsystemServices()
{
    static CDialogValueInput valueInput;
    static CThresholdAlarmFactory alarms;
    static CMsgDlgProgressBoxFactory progressBoxes;
    static CCommSetupEditor portSettingsEditor;
    static CParmLibSondeLookup sondeParms;
    static CBrowseFileChooser importFileChooser;
    SetProgressBoxFactory(&progressBoxes);
    SetModbusOutputMaker(&MakeModbusOutput);
    SetParmAlarmFactory(&alarms);
    SetFileTransferDisplayFactory(&MakeFileTransferDlg);
    SetValueInput(&valueInput);
    SetWaveAnalysisFactory(&MakeWaveStats);
    SetProjectServices(&GetShellProjectServices());
    SetPropertySheets(&GetShellPropertySheets());
    SetPortSettingsEditor(&portSettingsEditor);
    SetKorvaneCDOMLinkMaker(&MakeCommKorvaneCDOM);
    SetNanoQLinkMaker(&MakeCommNanoQ);
    SetHoistrelLinkMaker(&MakeCommHoistrel);
    SetQualSenseLinkMaker(&MakeCommQualSense);
    SetDownloadProgressFactory(&MakeDownloadProgressBox);
    SetSondeParmLookup(&sondeParms);
    SetImportFileChooser(&importFileChooser);
    SetImportTableOpener(&OpenODBCImportTable);
}

void UnregisterSubsystemServices()
{
    SetProgressBoxFactory(nullptr);
    SetModbusOutputMaker(nullptr);
    SetParmAlarmFactory(nullptr);
    SetFileTransferDisplayFactory({});
    SetValueInput(nullptr);
    SetWaveAnalysisFactory({});
    SetProjectServices(nullptr);
    SetPropertySheets(nullptr);
    SetPortSettingsEditor(nullptr);
    SetKorvaneCDOMLinkMaker(nullptr);
    SetNanoQLinkMaker(nullptr);
    SetHoistrelLinkMaker(nullptr);
    SetQualSenseLinkMaker(nullptr);
    SetDownloadProgressFactory({});
    SetSondeParmLookup(nullptr);
    SetImportFileChooser(nullptr);
    SetImportTableOpener(nullptr);
    SetReportShellLink(nullptr);
    GetShellProjectServices().ResetModes();
}

int RunQuorix(int argc, const char* const* argv)
{
    ProgramOptions options = ParseProgramOptions(argc, argv);
    const std::string called = CalledName(argc, argv);
    switch (options.action) {
    case ProgramOptions::Action::ShowHelp:
        std::fputs(HelpText(called).c_str(), stdout);
        return EXIT_CODE_OK;
    case ProgramOptions::Action::ShowVersion:
        std::fputs(VersionText().c_str(), stdout);
        return EXIT_CODE_OK;
    case ProgramOptions::Action::Refuse:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", called.c_str(),
                     options.error.c_str(), called.c_str());
        return EXIT_CODE_USAGE;
    case ProgramOptions::Action::Start:
        break;
    }
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s: %s\n", called.c_str(), kNoDisplayText);
        return EXIT_CODE_STARTUP_FAILED;
    }
    // The build tree keeps the shipped data beside the program, not under
    // share/quorix.
    SetShippedDataBesideExecutable(true);
    CQuorixApp app(std::move(options));
    return AfxWinMain(argc, const_cast<char**>(argv));
}
