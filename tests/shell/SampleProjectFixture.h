#pragma once
// The application on the sample project, its simulated logger pair
// answering on COM1 through a pseudo-terminal, with ODBC files of the
// test's own.

#include "QuorixAppFixture.h"

#include "SampleLoggerPair.h"
#include "tests/support/ProgramRunner.h"

#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OdbcIniSandbox.h"

#include <memory>
#include <string>

class SampleProjectTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
        const CommandResult made =
            RunCommand({QUORIX_BIN_DIR "/make_sample_project", ProjectPath().string(), "3600"}, 60000);
        ASSERT_TRUE(made.Succeeded()) << made.Describe();
        std::string error;
        ASSERT_TRUE(StartSampleLoggerPair(loggers, simFolder.Path(), error, 0, {}, inletFields)) << error;
        comPort = std::make_unique<CScopedEnv>("QUORIX_COM1", loggers.PtyPath());
    }

    fs::path ProjectPath() const { return UsersFolder() / "Sample1.qpr"; }

    // Starts the program without a project and opens the sample in a main
    // window large enough for its panels; null when either fails.
    CQuorixDoc* OpenSample()
    {
        if (!Start({"/nodoc"}))
            return nullptr;
        auto* doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
        if (doc != nullptr)
            app->m_pMainWnd->m_hWnd->resize(900, 600);
        return doc;
    }

    // Further simulator fields of the inlet logger, set before SetUp.
    std::string inletFields;
    COdbcIniSandbox odbcFiles;
    TestFolder simFolder;
    CSimProcess loggers;
    std::unique_ptr<CScopedEnv> comPort;
};
