#pragma once
// The report side bar's tests: the bar docked in a frame of its own, the
// report link of the program played by a link that reaches that bar, a
// clock the tests move, and report documents over a data source of three
// parameters under one site (two on a logger, one on its sensor), each
// with a view that counts the pages the report writes.

#include "tests/datasrc/StorageTestSupport.h"
#include "tests/project/PierSiteSupport.h"
#include "tests/reports/sidebar/ReportSetupTestSupport.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "reports/document/CReportPageWriter.h"
#include "reports/sidebar/CPendingEdit.h"
#include "reports/sidebar/CReportBar.h"

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace reportbartest {

inline DWORD g_reportBarTick = 100000;
inline DWORD ReportBarTestTicks()
{
    return g_reportBarTick;
}

class CReportBarTestApp : public CWinApp {
public:
    CReportBarTestApp() : CWinApp("Quorix") {}
};

// Counts the pages the report writes (each regeneration).
class CPageCountingView : public CView, public CReportPageWriter {
public:
    void OnDraw(CDC*) override {}
    void OutputToHTMLFile(LPCTSTR) override { ++nPages; }
    int nPages = 0;
};

// The program's link, reaching the test's bar.
class CTestReportBarLink : public CReportShellLink {
public:
    explicit CTestReportBarLink(CReportBar& bar) : m_bar(bar) { SetReportShellLink(this); }
    ~CTestReportBarLink() override { SetReportShellLink(nullptr); }

    CReportMainPage* ExchangeMainPage(CMirelReportDoc& doc, CReportMainPageValues& values, BOOL bNewTree) override
    {
        return m_bar.AttachReport(doc, values, bNewTree);
    }
    BOOL IsReportBarAttachedTo(CMirelReportDoc& doc) override { return m_bar.GetAttachedReport() == &doc; }
    void DetachReportBar(CMirelReportDoc& doc) override { m_bar.DetachReport(doc); }
    void ShowIntervalEdit(CMirelReportDoc&) override { m_bar.ShowIntervalEdit(); }
    BOOL AcceptSchedulePage(CMirelReportDoc& doc) override { return m_bar.AcceptPages(doc); }
    void ShowHelpPage(LPCTSTR lpszPage) override { helpPages.emplace_back(lpszPage); }

    std::vector<std::string> helpPages;

private:
    CReportBar& m_bar;
};

// Checks exactly the Statistics combo's items given (0 Avg, 1 Max, 2 Min,
// 3 Samples, 4 Std, 5 Sum) and closes it, as the user does.
inline void ChooseStatistics(CReportToolbar& page, std::initializer_list<int> items)
{
    CCheckComboBox& combo = page.GetStatCombo();
    for (int i = 0; i < combo.GetCount(); ++i) {
        const BOOL bWanted = std::find(items.begin(), items.end(), i) != items.end();
        if (combo.GetCheck(i) != bWanted)
            combo.ToggleItemAt(i);
    }
    page.SendMessage(WM_COMMAND, MAKEWPARAM(CReportToolbar::IDC_STAT_COMBO, CBN_CLOSEUP),
                     reinterpret_cast<LPARAM>(combo.m_hWnd));
}

using projecttest::AddPierSite;

class ReportBarTest : public reportsetuptest::ReportSetupTest {
public:
    void SetUp() override
    {
        reportsetuptest::ReportSetupTest::SetUp();
        g_reportBarTick = 100000;
        CPendingEdit::SetTickSource(&ReportBarTestTicks);
        app = std::make_unique<CReportBarTestApp>();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(0));
        app->m_pMainWnd = frame;
        frame->m_hWnd->resize(900, 800);
        frame->ShowWindow(SW_SHOW);
        bar = std::make_unique<CReportBar>();
        ASSERT_TRUE(bar->Create(frame, "Report Tool", 126, WS_CHILD | WS_VISIBLE, CRect(0, 0, 260, 760)));
        link = std::make_unique<CTestReportBarLink>(*bar);
        // The pages fill their controls from a posted message.
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        for (size_t i = 0; i < docs.size(); ++i)
            docs[i]->RemoveView(views[i].get());
        docs.clear();
        link.reset();
        bar->DestroyWindow();
        bar.reset();
        frame->DestroyWindow();
        app->m_pMainWnd = nullptr;
        app.reset();
        CPendingEdit::SetTickSource(nullptr);
        reportsetuptest::ReportSetupTest::TearDown();
    }

    // A new report over three parameters: the logger's 0 and 1, the
    // sensor's 2; attached to the bar as creating it does.
    reportdoctest::CTestReportDoc& MakeReport(const char* siteName = "Lake Varn")
    {
        auto doc = NewReport();
        // The test owns the document: it outlives its counting view.
        doc->m_bAutoDelete = FALSE;
        AddPierSite(*doc, siteName);
        EXPECT_TRUE(doc->BuildSettingGroups(doc->GetSettingGroups()));
        views.push_back(std::make_unique<CPageCountingView>());
        doc->AddView(views.back().get());
        doc->UpdateReportBar();
        docs.push_back(std::move(doc));
        return *docs.back();
    }

    CPageCountingView& ViewOf(const CMirelReportDoc& doc)
    {
        for (size_t i = 0; i < docs.size(); ++i) {
            if (docs[i].get() == &doc)
                return *views[i];
        }
        throw std::logic_error("no such report");
    }

    // A report of all three parameters, checked in the main page's tree,
    // with the bar showing page nPage.
    reportdoctest::CTestReportDoc& MakeReportOnPage(int nPage)
    {
        reportdoctest::CTestReportDoc& doc = MakeReport();
        for (int p = 0; p < 3; ++p)
            ClickTreeCheck(p, TRUE);
        bar->SetActivePage(nPage);
        QCoreApplication::processEvents();
        return doc;
    }

    // The tree item of a parameter address of the main page.
    HTREEITEM MainTreeItemOf(int nParm)
    {
        CReportToolbar& page = bar->GetMainPage();
        const int nItem = page.GetTree().FindParmItem(page.GetReportDoc(), nParm, 0);
        return nItem >= 0 ? page.GetTree().SearchTreeItem(nItem) : nullptr;
    }

    // Checks or clears a parameter in the main page's tree as a click on
    // its check box does.
    void ClickTreeCheck(int nParm, BOOL bCheck)
    {
        CReportToolbar& page = bar->GetMainPage();
        HTREEITEM hItem = MainTreeItemOf(nParm);
        ASSERT_NE(hItem, nullptr);
        page.GetTree().SetCheck(hItem, bCheck);
        page.SendMessage(WM_SITETREE_CHECKCHANGED, page.GetTree().GetItemData(hItem),
                         reinterpret_cast<LPARAM>(hItem));
    }

    std::unique_ptr<CReportBarTestApp> app;
    CMDIFrameWnd* frame = nullptr;
    std::unique_ptr<CReportBar> bar;
    std::unique_ptr<CTestReportBarLink> link;
    std::vector<std::unique_ptr<reportdoctest::CTestReportDoc>> docs;
    std::vector<std::unique_ptr<CPageCountingView>> views;
};

} // namespace reportbartest
