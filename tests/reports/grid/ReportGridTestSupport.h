#pragma once
// What the report grid tests share: a report document on a saved project
// (the report document tests' fixture), a window holding the grid view,
// and a small fixed report of items and records that the view reads in
// place of the document's own columns.

#include "tests/platform/ui/TestApplication.h"
#include "tests/reports/document/ReportDocTestSupport.h"
#include "tests/reports/output/FakeReport.h"

#include "platform/ui/ResourceStore.h"
#include "reports/grid/CMirelReportView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <memory>
#include <vector>

namespace gridtest {

using pagetest::FakeColumn;
using pagetest::FakeReport;
using pagetest::kDay;
using pagetest::Sample;

class ReportGridTest : public reportdoctest::ReportDocTest {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        ASSERT_TRUE(host.Create(nullptr, "Report Grid", WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        doc = NewReport();
        ASSERT_NE(doc, nullptr);
        // The test owns the report: closing its last view must not delete it.
        doc->m_bAutoDelete = FALSE;
        doc->GetReptProperty().SetIncludeGraph(TRUE);
        doc->GetReptProperty().SetIncludeData(TRUE);
        Profile().m_bUseTimeFmt = FALSE;
        Profile().m_strDateFmtLong = "%m/%d/%Y";
        Profile().m_strTimeFmtShort = "%H:%M";
        Profile().m_HightlightMinMax.RemoveAll();
        for (DWORD value : {0u, 0xFFEAE1u, 0xFFFFFFu, 0xCECDF4u})
            Profile().m_HightlightMinMax.Add(value);
        Profile().m_strCSVDelimiter = ",";
        Profile().m_bCSVDataOnly = TRUE;
    }

    void TearDown() override
    {
        host.DestroyWindow(); // the view goes with it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        doc.reset();
    }

    // An item of the report: nRecords values from 1.0 upwards, a minute
    // apart, with its statistics.
    FakeColumn& AddItem(int nRecords, int statKind = 0, const void* key = nullptr)
    {
        FakeColumn& item = report->AddColumn();
        item.statKind = statKind;
        item.key = key;
        for (int k = 0; k < nRecords; ++k)
            item.rows.push_back(Sample(kDay + 60L * k, 1.0 + k));
        item.ComputeStats();
        return item;
    }

    // Opens the grid on the document, reading the items of the report.
    CMirelReportView& OpenGrid()
    {
        view = new CMirelReportView;
        EXPECT_TRUE(view->CreateView(&host, AFX_IDW_PANE_FIRST, nullptr));
        view->m_hWnd->setGeometry(0, 0, 900, 700);
        doc->AddView(view);
        view->SetReportSource(std::move(owned));
        view->OnInitialUpdate();
        QCoreApplication::processEvents();
        return *view;
    }

    CString Cell(ROWCOL nRow, ROWCOL nCol) const { return view->GetValueRowCol(nRow, nCol); }
    CGXStyle Style(ROWCOL nRow, ROWCOL nCol) const
    {
        CGXStyle style;
        view->ComposeStyleRowCol(nRow, nCol, style);
        return style;
    }
    // The first row of record k.
    ROWCOL RecordRow(int k) const { return static_cast<ROWCOL>(view->GetFirstRecordRow() + k); }

    CWnd host;
    std::unique_ptr<reportdoctest::CTestReportDoc> doc;
    std::unique_ptr<FakeReport> owned = std::make_unique<FakeReport>();
    FakeReport* report = owned.get();
    CMirelReportView* view = nullptr;
};

} // namespace gridtest
