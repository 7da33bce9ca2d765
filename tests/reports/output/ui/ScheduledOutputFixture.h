#pragma once
// What the scheduled output tests share: a report window on a daily
// standard report due at 06:00 every day, two water temperatures logged
// every hour of 5 March 2009 (UTC), and a pinned schedule clock that the
// test moves past the due time, as the main frame's timer finds it.

#include "tests/datasrc/StorageTestSupport.h"
#include "tests/reports/document/DeliveryTestSupport.h"
#include "tests/reports/BrowserTestSupport.h"
#include "tests/reports/ReportWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"
#include "tests/support/TextLines.h"

#include "reports/document/ReportTemplateClasses.h"
#include "reports/model/CReptSchedule.h"
#include "reports/output/ui/CMirelHtmlView.h"
#include "settings/CAppProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace scheduledoutputtest {

constexpr int kHours = 24;

inline const bool kEngine = [] {
    RegisterReportView();
    return true;
}();

using reportbrowser::WaitFor;

inline std::vector<std::string> Lines(const std::string& text)
{
    return testtext::SplitLines(text);
}

inline CommandResult RunPython(const std::string& script, const std::vector<std::string>& args)
{
    std::vector<std::string> argv = {testpython::Command(), "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, 60000);
}

// Every format a scheduled report is delivered in, with its file's
// extension. (The Lumetra Sud file needs the seven wave parameters, which
// this report does not have; its writer has tests of its own.)
struct DeliveryFormat {
    int nFormat = 0;
    const char* ext = "";
    // The file's link text on the index page; empty when it is not listed.
    const char* caption = "";
};
inline const DeliveryFormat kDeliveryFormats[] = {
    {CReptSchedule::kFormatCSV, ".csv", "Daily Standard Report 03/05/09 (csv)"},
    {CReptSchedule::kFormatQDB, ".qdb", "Daily Standard Report 03/05/09"},
    {CReptSchedule::kFormatPDF, ".pdf", "Daily Standard Report 03/05/09 (pdf)"},
    {CReptSchedule::kFormatXLS, ".xlsx", "Daily Standard Report 03/05/09"},
    {CReptSchedule::kFormatNDBCXML, ".xml"},
    {CReptSchedule::kFormatGLOSXML, ".xml"},
    {CReptSchedule::kFormatZarvoCAPXML, ".xml"},
};

class ScheduledOutputFixture : public reportwindowtest::ReportWindowFixture {
protected:
    CRuntimeClass* ReportViewClass() override { return GetReportViewClass(); }

    void SetUp() override
    {
        ASSERT_TRUE(kEngine);
        ReportWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::copy(QUORIX_SOURCE_DIR "/resources/System", home.Path() + "System",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        frame->MoveWindow(0, 0, 900, 900);
        clock.now = CTime(2009, 3, 6, 5, 0, 0);
        doc = NewReport();
        ASSERT_NE(doc, nullptr) << (shell.boxes.empty() ? "" : shell.boxes.back());
        source = new CStorageTestDataSrc(2);
        doc->m_DataSrcArray.Add(source);
        ASSERT_TRUE(doc->BuildSettingGroups(doc->GetSettingGroups()));
        WriteDay(0, 10.0);
        WriteDay(1, 20.0);
        MakeDailySchedule();
    }

    CAppProfile& Profile() { return ::GetAppProfile(); }
    CReptSchedule& Schedule() { return doc->GetSchedule(); }
    CMirelHtmlView* View() const { return ViewOf<CMirelHtmlView>(doc); }

    void WriteDay(int nParm, double dFirst)
    {
        const CTime first(2009, 3, 5, 0, 0, 0);
        std::vector<CTimeStampData> records;
        for (int i = 0; i < kHours; ++i)
            records.emplace_back(0, first + CTimeSpan(0, i, 0, 0), dFirst + i * 0.5);
        WriteParmMonthFile(ProjectPath(), *source, nParm, records);
    }

    // A daily standard report of the day before, due every day at 06:00.
    void MakeDailySchedule()
    {
        CReportMainPageValues page;
        page.nTimeLimitType = CReptProperty::kTimeLimitDay;
        page.nTimeLimitMode = CReptProperty::kModePrevious;
        page.nStatMode = 0;
        page.nResolution = CMirelReportDoc::kResHour;
        page.checked = {0x00000000, 0x00000001};
        doc->GetReptProperty().SetTimeLimitMode(CReptProperty::kModePrevious);
        ASSERT_TRUE(doc->SetVars(page));
        Schedule().GetSchedule().SetInterval(86400, 6 * 3600);
        Schedule().GetSchedule().UpdateNextTime();
    }

    // The next run goes to the destination in the format, as a fresh one:
    // nothing reported yet, due at the next 06:00.
    void ScheduleRun(int nDestination, int nFormat)
    {
        Schedule().SetDestination(nDestination);
        Schedule().SetOutputFormat(nFormat);
        doc->GetReptProperty().SetLastReportTime(0);
        clock.now = CTime(2009, 3, 6, 5, 0, 0);
        Schedule().GetSchedule().UpdateNextTime();
    }

    // The main frame's timer steps for the report until the command it
    // queued has run: the clock passes the due time, and a second later.
    void RunDueSchedule()
    {
        const int nQueued = Schedule().GetDestination() > 0 ? 1 : 0;
        clock.now = Schedule().GetSchedule().GetNextTime() + CTimeSpan(1);
        doc->RunAutoCommands();
        doc->CheckSchedule();
        ASSERT_EQ(doc->GetAutoCommandCount(), nQueued);
        doc->RunAutoCommands();
        ASSERT_EQ(doc->GetAutoCommandCount(), nQueued);
        clock.now = clock.now + CTimeSpan(1);
        doc->RunAutoCommands();
        EXPECT_EQ(doc->GetAutoCommandCount(), 0);
    }

    // True once every file of the view's last output has the extension of
    // the format and the delivery took it.
    bool WaitForOutput(const DeliveryFormat& format, const std::function<bool(const CString& file)>& delivered)
    {
        return WaitFor([&] {
            const std::vector<CString>& files = View()->GetOutputFiles();
            return !files.empty() && std::filesystem::path(files.back().GetString()).extension() == format.ext &&
                   std::all_of(files.begin(), files.end(), delivered);
        });
    }

    // The index page lists the automatic reports by their dated names,
    // under their captions; the XML outputs are named after the station
    // and not listed.
    void ExpectIndexLinks(const std::string& pagePath, const DeliveryFormat& format)
    {
        const deliverytest::ParsedIndexPage page = deliverytest::ParseIndexPage(pagePath, home.Path());
        ASSERT_TRUE(page.ok) << page.error;
        std::vector<std::string> links;
        if (format.caption[0] != '\0')
            links.push_back(FileName(View()->GetOutputFiles().front()) + "|" + format.caption);
        EXPECT_EQ(page.links, links);
    }

    // What the run logged and wrote to the diagnostic output, for a
    // failure's message.
    std::string Messages() const { return shell.Log() + "\n" + shell.diag; }

    static std::string FileName(const CString& path) { return std::filesystem::path(path.GetString()).filename(); }

    datasrctest::CTestAcquisitionServices clock;
    CMirelReportDoc* doc = nullptr;
    CStorageTestDataSrc* source = nullptr;
};

} // namespace scheduledoutputtest
