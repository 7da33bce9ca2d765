// Whole report files (.qrp): the input is the file, opened as the program
// opens a report: the project part, the report part, the items checked
// against the project, the project found (in the program's Users folder,
// as for a moved report), the data loaded and the page written. A report
// that opens is saved again, so the writer meets whatever the reader let
// through. Questions the open asks are declined (FuzzUiResponder.h). The
// open's pause that shows the report bar passes on the virtual clock of
// FuzzLink.h, at no cost.
//
// The project the reports are built on is saved at start-up by the program
// into the Users folder of the run. With QUORIX_FUZZ_WRITE_SEEDS set to a
// folder, the harness writes its seeds there: reports on that project
// saved by the report document itself.

#include "FuzzLink.h"
#include "FuzzRecordStandIns.h"
#include "FuzzSettings.h"
#include "FuzzSupport.h"
#include "FuzzUiResponder.h"

#include "core/ProgramPaths.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/DataSrcTypeCodes.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "project/CProjectServices.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportShellLink.h"
#include "reports/model/CReptParm.h"
#include "reports/model/CReptProperty.h"

#include "platform/afx/CException.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ReportProjectPath()
{
    return MakeProgramPath("Lake.qpr", PATH_USERS).GetString();
}

// A project of one site with a logger and an instrument.
void SaveReportProject()
{
    std::filesystem::create_directories(std::filesystem::path(ReportProjectPath()).parent_path());
    CQuorixDoc project;
    project.m_strProjectName = "Lake";
    auto* pSite = new CKiv2_SiteObj;
    pSite->SetName("North shore");
    project.m_SiteArray.Add(pSite);
    int nIndex = 0;
    for (int nCode : {42, 2}) {
        DWORD dwType = 0;
        CBaseDataSrc* pDataSrc = NewDataSrcOfTypeCode(nCode, &dwType, FALSE);
        pDataSrc->createParmSrc();
        pDataSrc->SetDevType(dwType);
        pDataSrc->SetName("Device");
        project.m_DataSrcArray.Add(pDataSrc);
        auto* pNode = new CKiv_DevNode(0x100000 + nCode, 0);
        pNode->SetDataSrcIdx(nIndex++);
        pSite->AddDevNode(pNode);
    }
    project.m_GroupArray.ResetToDefault(project.m_DataSrcArray);
    if (!project.OnSaveDocument(ReportProjectPath().c_str()))
        std::abort();
}

// Each input opens in a fresh folder: the page and images an open writes
// beside the report must not decide how the next input opens.
std::string ReportInputPath()
{
    return fuzz::ProgramFolder() + "reports/Daily.qrp";
}

void RemoveReportFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(fuzz::ProgramFolder() + "reports", ec);
}

void OpenReport(const uint8_t* data, size_t size)
{
    RemoveReportFolder();
    const std::string path = fuzz::WriteInput("reports/Daily.qrp", data, size);
    CMirelReportDoc report;
    try {
        if (!report.OnOpenDocument(path.c_str()))
            return;
    } catch (CException* e) {
        e->Delete();
        return;
    }
    const std::string again = fuzz::ProgramFolder() + "reports/Again.qrp";
    if (!report.OnSaveDocument(again.c_str()))
        std::abort(); // a report that opened saves
}

void WriteReportSeed(const std::string& folder, const std::string& name,
                     const std::function<void(CMirelReportDoc&)>& fill)
{
    CMirelReportDoc report;
    report.SetPresetProjectPath(ReportProjectPath().c_str());
    if (!report.OnNewDocument())
        std::abort();
    fill(report);
    const std::string path = ReportInputPath();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!report.OnSaveDocument(path.c_str()))
        std::abort();
    std::filesystem::copy_file(path, folder + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

void WriteSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    WriteReportSeed(folder, "seed-new", [](CMirelReportDoc&) {});
    auto page = [](int nStatMode, int nTimeLimit) {
        CReportMainPageValues values;
        values.nTimeLimitType = nTimeLimit;
        values.from = CTime(2024, 3, 5, 0, 0, 0);
        values.to = CTime(2024, 3, 5, 23, 59, 0);
        values.nStatMode = nStatMode;
        values.nResolution = CMirelReportDoc::kResHour;
        values.bIncludeData = TRUE;
        values.bIncludeStat = TRUE;
        values.bIncludeGraph = TRUE;
        values.bIncludeSummary = TRUE;
        values.checked = {0x00000000, 0x00000001, 0x00010000};
        return values;
    };
    WriteReportSeed(folder, "seed-standard", [&](CMirelReportDoc& report) {
        CReportMainPageValues values = page(0, CReptProperty::kTimeLimitDay);
        report.SetVars(values);
        report.GetNDBCTagNames().Add("depth");
        report.GetNDBCTagValues().Add("2.5");
    });
    WriteReportSeed(folder, "seed-condensed", [&](CMirelReportDoc& report) {
        CReportMainPageValues values = page(1, CReptProperty::kTimeLimitMonth);
        report.SetVars(values);
        report.GetSchedule().GetSchedule().EnableAllDays();
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::SetupUi();
    fuzz::UseVirtualTimePump();
    fuzz::UseProgramSettings();
    fuzz::RegisterRecordStandIns();
    SaveReportProject();
    if (const char* folder = std::getenv("QUORIX_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A report moves the working folder into its own; the fuzzer's paths
    // are relative to the one it started in.
    static const std::filesystem::path startFolder = std::filesystem::current_path();
    OpenReport(data, size);
    std::filesystem::current_path(startFolder);
    return 0;
}
