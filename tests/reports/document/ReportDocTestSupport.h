#pragma once
// What the report document tests share: a program folder and a project
// folder of their own holding a saved project, the shell (message boxes
// answered from a script and recorded, diagnostic text, the log file), the
// program's version, file dialogs answered from a script, and report
// documents made as the template makes them.

#include "tests/core/ArchiveBytes.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/model/DevLibTestSupport.h"
#include "tests/project/ProjectTestSupport.h"

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"
#include "reports/document/CMirelReportDoc.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace reportdoctest {

using Bytes = std::vector<BYTE>;

// A report document whose inner steps the tests reach.
class CTestReportDoc : public CMirelReportDoc {
public:
    using CMirelReportDoc::PrepareReportFolders;
    using CMirelReportDoc::ValidateItems;
    using CQuorixDoc::m_DataSrcArray;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class ReportDocTest : public ::testing::Test {
protected:
    ReportDocTest()
    {
        services.version = {6, 2, 17};
        std::filesystem::create_directories(ProjectFolder());
        CQuorixDoc project;
        projecttest::AddSite(project, "North shore");
        project.m_strProjectName = "Lake";
        EXPECT_TRUE(project.OnSaveDocument(ProjectPath().c_str()));
    }

    CAppProfile& Profile() { return ::GetAppProfile(); }
    std::string ProjectFolder() const { return home.Path() + "site/"; }
    std::string ProjectPath() const { return ProjectFolder() + "Lake.qpr"; }
    std::string ReportPath() const { return ProjectFolder() + "Lake.Report/Daily.qrp"; }

    // The project part of a report built on the project, as the report
    // writes it.
    Bytes ProjectPart()
    {
        CQuorixDoc project;
        EXPECT_TRUE(project.OnOpenDocument(ProjectPath().c_str()));
        project.m_bKeepStorages = FALSE;
        return archivebytes::Store([&project](CArchive& ar) { project.Serialize(ar); });
    }

    // The next project-file dialog answers path.
    void AnswerFileDialog(const std::string& path)
    {
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            auto& files = dynamic_cast<CFileDialog&>(dialog);
            files.SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
    }

    // A new report on the project, as New Report makes it with the project
    // given.
    std::unique_ptr<CTestReportDoc> NewReport()
    {
        auto doc = std::make_unique<CTestReportDoc>();
        doc->SetPresetProjectPath(ProjectPath().c_str());
        EXPECT_TRUE(doc->OnNewDocument()) << (shell.boxes.empty() ? "" : shell.boxes.back());
        return doc;
    }

    devlibtest::CTempProgramFolder home;
    CScopedTimeZone zone{"UTC"};
    devlibtest::CDevLibTestShell shell;
    datasrctest::CTestAppSettings settings;
    projecttest::CTestProjectServices services;
    CScriptedResponder responder;
};

} // namespace reportdoctest
