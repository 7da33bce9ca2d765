// The report grid view's PDF of a report document: the page breaks the
// statistics switch on stay in the report's settings, and the document's
// title, footer and texts reach the file.

#include "tests/reports/CRecordingOpener.h"
#include "tests/reports/document/ReportDocTestSupport.h"
#include "tests/reports/output/PdfTestSupport.h"

#include "reports/grid/CMirelReportView.h"

namespace {

using ReportViewPdfTest = reportdoctest::ReportDocTest;

TEST_F(ReportViewPdfTest, TheStatisticsPageBreaksStayInTheReport)
{
    reporttest::CRecordingOpener opener;
    auto doc = NewReport();
    CPDFReptProp& saved = doc->GetSchedule().GetPDFProp();
    for (int b : {CPDFReptProp::kBreakBeforeStat, CPDFReptProp::kBreakBeforeGraph, CPDFReptProp::kBreakBeforeData})
        saved.SetPdfBreak(b, FALSE);
    doc->GetReptProperty().SetIncludeStat(TRUE);
    doc->GetReptProperty().SetIncludeGraph(TRUE);
    doc->GetReptProperty().SetIncludeData(TRUE);
    doc->GetFooter().SetText(0, 2, "Page $p of $n");
    doc->SetModifiedFlag(FALSE);

    CMirelReportView view;
    const std::string path = home.Path() + "view.pdf";
    ASSERT_EQ(view.OutputToPDFFile(path.c_str(), doc.get(), FALSE), 1) << shell.diag;
    EXPECT_TRUE(view.GetStatColumn(0)) << "the sample count is always shown";
    EXPECT_TRUE(saved.GetPdfBreak(CPDFReptProp::kBreakBeforeGraph));
    EXPECT_TRUE(saved.GetPdfBreak(CPDFReptProp::kBreakBeforeData));
    EXPECT_FALSE(saved.GetPdfBreak(CPDFReptProp::kBreakBeforeStat));
    EXPECT_EQ(opener.opened, std::vector<std::string>{path});

    // Saved and read back, the report keeps them.
    ASSERT_TRUE(doc->OnSaveDocument(ReportPath().c_str()));
    reportdoctest::CTestReportDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(ReportPath().c_str()));
    EXPECT_TRUE(reopened.GetSchedule().GetPDFProp().GetPdfBreak(CPDFReptProp::kBreakBeforeGraph));
    EXPECT_TRUE(reopened.GetSchedule().GetPDFProp().GetPdfBreak(CPDFReptProp::kBreakBeforeData));

    std::string report;
    EXPECT_TRUE(pdftest::QpdfChecks(path, &report)) << report;
    // Statistics on page 1, then the graphs and the data each on a page of
    // their own.
    EXPECT_EQ(pdftest::PdfInfo(path)["Pages"], "3");
    EXPECT_EQ(pdftest::PdfInfo(path)["Subject"], std::string(doc->GetReportTitle().GetString()));
    EXPECT_NE(pdftest::PdfText(path, 1).find("Statistical Summary"), std::string::npos);
    EXPECT_NE(pdftest::PdfText(path, 2).find("Data Graph"), std::string::npos);
    EXPECT_NE(pdftest::PdfText(path, 2).find("Page 2 of 3"), std::string::npos);
    EXPECT_TRUE(shell.boxes.empty());
}

}  // namespace
