#pragma once
// What a test needs to open a copy of the build's sample project in the
// project document and interrogate its loggers over the sample's COM port:
// the logger settings and shell, the application object as the data
// sources see it, the parameter library of the build's program folder, the
// threshold alarms, ODBC files of the test's own and a folder for the copy.

#include "ProjectTestSupport.h"

#include "alarms/CThresholdAlarmFactory.h"
#include "tools/sampleproject/SampleProject.h"

#include "comm/OrraSettings.h"
#include "core/ProgramPaths.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/support/MirroredProgramFolder.h"
#include "tests/support/OdbcIniSandbox.h"

#include <filesystem>
#include <functional>
#include <string>

namespace projecttest {

// The application object as the data sources and the logger protocol see
// it: the acquisition result, which the log polling sets through the Orra
// settings and the data source reads back, and the real clock.
class CSampleProjectApplicationStandIn : public datasrctest::CTestAcquisitionServices {
public:
    int GetAcqStatusCode() const override { return GetOrraSettings().GetAcquireResult(); }
    void SetAcqStatusCode(int nCode) override { GetOrraSettings().SetAcquireResult(nCode); }
    CTime GetCurrentTime() const override { return CTime::GetCurrentTime(); }
};

// The logger shell, whose diagnostic lines a test may also watch as they
// are written (in the thread that writes them).
class CWatchedKorvaneTestShell : public CKorvaneTestShell {
public:
    void DiagOutput(LPCTSTR text) override
    {
        CKorvaneTestShell::DiagOutput(text);
        if (watch)
            watch(text);
    }
    std::function<void(const std::string&)> watch;
};

class CSampleProjectRig {
public:
    CSampleProjectRig() : folder(MakeTempFolder("quorix-sample-probe"))
    {
        SetModbusOutputMaker(&MakeModbusOutput);
        // The program folder is the build's, whose parameter library names
        // the sample's channels.
        parmLibLoaded = GetParmDB().Load();
        std::filesystem::create_directories(static_cast<LPCTSTR>(GetTempFolder()));
        // The settings at their defaults, the database's names among them.
        appSettings.Settings().GetAppProfile().LoadProfile();
        shell.diag.clear();
        shell.boxes.clear();
    }
    ~CSampleProjectRig()
    {
        SetModbusOutputMaker(nullptr);
        std::filesystem::remove_all(folder);
    }
    CSampleProjectRig(const CSampleProjectRig&) = delete;
    CSampleProjectRig& operator=(const CSampleProjectRig&) = delete;

    // A copy of the build's sample in the folder.
    std::string CopyOfSample() const
    {
        const std::string path = folder + "/" + sampleproject::kFileName;
        std::filesystem::copy_file(QUORIX_SAMPLE_PROJECT, path);
        return path;
    }

    // First, so that everything after it sees the test's own program folder.
    CMirroredProgramFolder programFolder;
    CScopedTimeZone utc{"UTC"};
    CWatchedKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    datasrctest::CTestAppSettings appSettings;
    CThresholdAlarmRegistration alarms;
    CSampleProjectApplicationStandIn clock;
    // The sample opens its own database, registered in the test's files.
    COdbcIniSandbox odbcFiles;
    CTestProjectServices project;
    CRecordingResponder responder;
    std::string folder;
    BOOL parmLibLoaded = FALSE;
};

} // namespace projecttest
