#include "shell/AppStartup.h"

#include "alarms/CThresholdAlarmFactory.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/ui/CDialogValueInput.h"
#include "drivers/korvane/CModbusOutputRecord.h"
#include "drivers/korvane/CParmAlarmFactory.h"
#include "drivers/korvane/CWaveAnalysis.h"
#include "modbusserver/CModbusOutput.h"
#include "model/DevLibServices.h"
#include "platform/ui/ResourceStore.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinFiles.h"
#include "project/CProjectServices.h"
#include "services/CWaveStats.h"
#include "settings/CAppProfile.h"
#include "shell/CShellProjectServices.h"
#include "shell/ProgramOptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char* const kProgramName = "quorix";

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

} // namespace

CAppStartup::CAppStartup(ProgramOptions options) : m_options(std::move(options)) {}

int CAppStartup::Run()
{
    if (!InitInstance())
        return EXIT_CODE_STARTUP_FAILED;
    ExitInstance();
    return EXIT_CODE_OK;
}

BOOL CAppStartup::InitInstance()
{
    m_bStartupComplete = FALSE;
    if (!ParseCommandLine())
        return FALSE;
    if (!MakeTempFolder())
        return FailStartup(LogFolderFailedText);
    OpenLogFile();
    m_settings.StartUp();
    RegisterSubsystemServices();
    ApplyCommandLine();
    if (!LoadLibraries())
        return FALSE;
    if (!LoadResources())
        return FALSE;
    m_bStartupComplete = TRUE;
    return TRUE;
}

void CAppStartup::ExitInstance()
{
    UnregisterSubsystemServices();
    m_settings.ShutDown();
    if (m_bStartupComplete)
        CloseLogFile();
}

BOOL CAppStartup::ParseCommandLine()
{
    AfxParseCommandLine(m_cmdInfo, m_options.words);
    std::string error;
    if (!TakeSupervisorPassword(m_cmdInfo, m_options.askSupervisorPassword, error))
        return FailStartup(error.c_str());
    return TRUE;
}

void CAppStartup::ApplyCommandLine()
{
    ApplyStartupSwitches(m_cmdInfo, m_settings.GetAppProfile(), GetDebugObj(), GetShellProjectServices());
}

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

BOOL CAppStartup::MakeTempFolder()
{
    CString folder = GetTempFolder();
    return FileExists(folder) || CreateDirectoryTree(folder);
}

// A log that cannot be written does not stop the program: it runs without
// one, and says so once.
void CAppStartup::OpenLogFile()
{
    CLogFile& log = GetLogFile();
    log.SetEnabled(FALSE);
    log.SetFileName(MakeProgramFilePath("quorix.log"));
    if (!log.OpenFile(CBaseFile::OpenWrite, TRUE)) {
        std::fprintf(stderr, "%s: cannot write the log file '%s' (%s); running without a log\n", kProgramName,
                     log.GetPathName().GetString(), std::strerror(errno));
        return;
    }
    log.Close();
    log.SetEnabled(TRUE);
    log.LogStart();
}

void CAppStartup::CloseLogFile()
{
    GetLogFile().LogStop();
}

BOOL CAppStartup::LoadLibraries()
{
    DevLibLoadResult result = LoadDeviceLibraries();
    if (result != DevLibLoadResult::Loaded)
        return FailStartup(GetDevLibLoadMessage(result));
    return TRUE;
}

// The dialogs and the string table come from one resource folder: the
// program folder when it has its own, else the installed one.
BOOL CAppStartup::LoadResources()
{
    std::string folder = FindShippedDataFolder("dialogs");
    CString errors;
    if (!FileExists((folder + "dialogs").c_str()))
        errors = CString(folder.c_str()) + "dialogs: no such folder";
    else if (AfxLoadResourceFolder(folder.substr(0, folder.size() - 1).c_str(), &errors))
        return TRUE;
    return FailStartup(CString("Fail to load the program's resources.\n") + errors);
}

BOOL CAppStartup::FailStartup(LPCTSTR message)
{
    std::fprintf(stderr, "%s: %s\n", kProgramName, message);
    GetLogFile().Log(message);
    return FALSE;
}

void RegisterSubsystemServices()
{
    static CDialogValueInput valueInput;
    static CThresholdAlarmFactory alarms;
    SetModbusOutputMaker(&MakeModbusOutput);
    SetParmAlarmFactory(&alarms);
    SetValueInput(&valueInput);
    SetWaveAnalysisFactory(&MakeWaveStats);
    SetProjectServices(&GetShellProjectServices());
}

void UnregisterSubsystemServices()
{
    SetModbusOutputMaker(nullptr);
    SetParmAlarmFactory(nullptr);
    SetValueInput(nullptr);
    SetWaveAnalysisFactory({});
    SetProjectServices(nullptr);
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
    return CAppStartup(std::move(options)).Run();
}
