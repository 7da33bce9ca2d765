// The side bar's advanced page checking "Sum" with a site of 20 parameters
// selected, on a daily condensed report over a day of 1-minute samples per
// parameter, against the report taking the main page once (SetVars) and
// regenerating, in the same run. The page goes through the real path: the
// report bar's advanced page on the offscreen Qt platform, its check box
// clicked. The counter "vs_setvars" gives the commit's time as a multiple
// of the plain SetVars; the goal is 1.5 or less. "pages_per_commit" counts
// the report's regenerations per click (1: the site's parameters are taken
// and reloaded together).

#include "bench/BenchApplication.h"
#include "bench/BenchDataSrc.h"

#include "core/CTimeStampData.h"
#include "datasrc/CDataFile.h"
#include "datasrc/MonthDataFiles.h"
#include "model/CKiv2_SiteObj.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CReportPageWriter.h"
#include "reports/document/CReportShellLink.h"
#include "reports/sidebar/CReportBar.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include "BenchClock.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchclock::Clock;
using benchclock::Seconds;

constexpr int kParms = 20;
constexpr DWORD kSourceId = 0x0b2c;

// Counts the report's regenerations; writes nothing.
class CBenchPageView : public CView, public CReportPageWriter {
public:
    void OnDraw(CDC*) override {}
    void OutputToHTMLFile(LPCTSTR) override { ++nPages; }
    int nPages = 0;
};

class CBenchReportDoc : public CMirelReportDoc {
public:
    using CQuorixDoc::m_DataSrcArray;
};

class CBenchApp : public CWinApp {
public:
    CBenchApp() : CWinApp("Quorix") {}
};

class CBenchBarLink : public CReportShellLink {
public:
    explicit CBenchBarLink(CReportBar& bar) : m_bar(bar) { SetReportShellLink(this); }
    ~CBenchBarLink() override { SetReportShellLink(nullptr); }
    CReportMainPage* ExchangeMainPage(CMirelReportDoc& doc, CReportMainPageValues& values, BOOL bNewTree) override
    {
        return m_bar.AttachReport(doc, values, bNewTree);
    }
    BOOL IsReportBarAttachedTo(CMirelReportDoc& doc) override { return m_bar.GetAttachedReport() == &doc; }
    void DetachReportBar(CMirelReportDoc& doc) override { m_bar.DetachReport(doc); }

private:
    CReportBar& m_bar;
};

// The report with its project folder, the bar it is attached to and the
// advanced page's site selected; made once for the whole run.
class CBenchReport {
public:
    CBenchReport()
    {
        BenchApplication();
        SetSettingsServices(&m_settings);
        CString errors;
        if (!AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors))
            std::abort();
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-advpage-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern + "/";
        m_project = m_folder + "Site.qpr";
        MakeReport();
        MakeBar();
    }
    ~CBenchReport()
    {
        m_doc->RemoveView(&m_view);
        m_doc.reset();
        m_link.reset();
        m_bar->DestroyWindow();
        m_bar.reset();
        m_frame->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        m_app.reset();
        SetSettingsServices(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    CMirelReportDoc& Doc() { return *m_doc; }
    CReportBar& Bar() { return *m_bar; }
    int Pages() const { return m_view.nPages; }

private:
    void MakeReport()
    {
        m_doc = std::make_unique<CBenchReportDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->SetProjectPath(m_project.c_str());
        auto* pSource = new CBenchDataSrc(kSourceId, kParms);
        m_doc->m_DataSrcArray.Add(pSource);
        auto* pSite = new CKiv2_SiteObj;
        pSite->SetName("Bench lake");
        auto* pNode = new CKiv_DevNode;
        pNode->SetName("Bench logger");
        pNode->SetDataSrcIdx(0);
        for (int p = 0; p < kParms; ++p)
            pNode->AddParmAddr(0, p);
        pSite->AddDevNode(pNode);
        m_doc->m_SiteArray.Add(pSite);
        m_doc->BuildSettingGroups(m_doc->GetSettingGroups());
        const CTime day(2025, 6, 10, 0, 0, 0);
        for (int p = 0; p < kParms; ++p)
            WriteDay(*pSource, *pSource->GetParmObj(p), day, p);
        m_doc->AddView(&m_view);
        CReportMainPageValues values;
        values.nTimeLimitType = CReptProperty::kTimeLimitDay;
        values.refTime = day;
        values.from = day;
        values.to = CTime(2025, 6, 10, 23, 59, 0);
        values.nResolution = CMirelReportDoc::kResHour;
        values.nStatMode = 1;
        values.bIncludeStat = TRUE;
        values.bIncludeData = TRUE;
        for (int p = 0; p < kParms; ++p)
            values.checked.push_back(static_cast<DWORD>(p));
        m_doc->SetVars(values);
    }

    void WriteDay(const CBaseDataSrc& source, const CParmObj& parm, CTime day, int nParm)
    {
        std::vector<CTimeStampData> samples;
        for (int m = 0; m < 24 * 60; ++m)
            samples.emplace_back(0, day + CTimeSpan(0, 0, m, 0), static_cast<double>((m * 7 + nParm) % 311) * 0.5);
        const std::vector<CString> names = MonthDataFileNames(m_project.c_str(), source, parm, day);
        const std::string path = names.at(0).GetString();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CDataFile(path.c_str()).Create(source, parm);
        CDataFile file(path.c_str());
        file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE);
        file.WriteRecs(samples.data(), static_cast<int>(samples.size()));
        file.Close();
    }

    void MakeBar()
    {
        m_app = std::make_unique<CBenchApp>();
        m_frame = new CMDIFrameWnd;
        if (!m_frame->LoadFrame(0))
            std::abort();
        m_app->m_pMainWnd = m_frame;
        m_bar = std::make_unique<CReportBar>();
        if (!m_bar->Create(m_frame, "Report Tool", 126, WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 760)))
            std::abort();
        m_link = std::make_unique<CBenchBarLink>(*m_bar);
        QCoreApplication::processEvents();
        m_doc->UpdateReportBar();
        m_bar->SetActivePage(CReportBar::kPageAdvanced);
        QCoreApplication::processEvents();
        CKiv2_SiteTreeCtrl& tree = m_bar->GetAdvPage().GetTree();
        tree.SelectItem(tree.GetRootItem());
        QCoreApplication::processEvents();
    }

    CSettingsSet m_settings;
    CScriptedResponder m_responder;
    std::string m_folder;
    std::string m_project;
    std::unique_ptr<CBenchReportDoc> m_doc;
    CBenchPageView m_view;
    std::unique_ptr<CBenchApp> m_app;
    CMDIFrameWnd* m_frame = nullptr;
    std::unique_ptr<CReportBar> m_bar;
    std::unique_ptr<CBenchBarLink> m_link;
};

CBenchReport& Report()
{
    static CBenchReport report;
    return report;
}

double CheckSumOnSite(CBenchReport& report, int nCheck)
{
    const auto start = Clock::now();
    CUserInput::SetCheck(report.Bar().GetAdvPage(), CReportAdvToolBar::IDC_SUM, nCheck);
    return Seconds(start);
}

double PlainSetVars(CBenchReport& report)
{
    const auto start = Clock::now();
    report.Doc().SetVars(report.Bar().GetMainPage());
    report.Doc().GenerateHtmlReport();
    return Seconds(start);
}

void BM_AdvancedPageSumOnSite(benchmark::State& state)
{
    CBenchReport& report = Report();
    double page = 0.0;
    double plain = 0.0;
    int nCommits = 0;
    int nPageRegens = 0;
    int nCheck = BST_CHECKED;
    for (auto _ : state) {
        const int nBefore = report.Pages();
        page += CheckSumOnSite(report, nCheck);
        nPageRegens += report.Pages() - nBefore;
        nCheck = nCheck == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        ++nCommits;
        state.PauseTiming();
        plain += PlainSetVars(report);
        state.ResumeTiming();
    }
    state.counters["pages_per_commit"] = nCommits > 0 ? static_cast<double>(nPageRegens) / nCommits : 0.0;
    state.counters["vs_setvars"] = plain > 0.0 ? page / plain : 0.0;
}
BENCHMARK(BM_AdvancedPageSumOnSite)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
