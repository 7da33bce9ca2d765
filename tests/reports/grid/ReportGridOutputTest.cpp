// The report grid's outputs read back by independent readers: CSV by
// Python's csv module with the configured delimiter, the enhanced metafile
// by libuemf, the automatic PDF by qpdf and poppler; the output chosen by
// the report's format, failures said to the user or logged, the export
// commands and their cancel.

#include "tests/reports/CNoDesktopPrograms.h"
#include "tests/reports/CRecordingOpener.h"
#include "tests/reports/grid/ReportGridTestSupport.h"
#include "tests/reports/output/PdfTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EventWait.h"

#include "platform/ui/CMetaFileDC.h"
#include "platform/ui/CommonDialogs.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptSchedule.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStandardPaths>

#include <uemf.h>
#include <uemf_utf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace gridtest;

namespace {

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The rows of a CSV file as Python's csv module reads them, one line of
// fields joined by " | " each.
std::vector<std::string> PythonCsvRows(const std::string& path, const std::string& delimiter)
{
    const std::string script = "import csv,sys\n"
                               "with open(sys.argv[1], newline='') as f:\n"
                               "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
                               "        print(' | '.join(row))\n";
    const CommandResult result = RunCommand({"python3", "-c", script, path, delimiter}, 60000);
    EXPECT_TRUE(result.Succeeded()) << result.Describe();
    std::vector<std::string> rows;
    std::istringstream lines(result.m_output);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

// What libuemf reads of a metafile: the header's rectangles and the texts
// of its text records.
struct EmfContents {
    bool valid = false;
    U_RECTL bounds{};
    U_RECTL frame{};
    std::vector<std::string> texts;
    int pictures = 0;
};

EmfContents ReadEmf(const std::string& bytes)
{
    EmfContents contents;
    if (bytes.size() < sizeof(U_EMRHEADER))
        return contents;
    const auto* header = reinterpret_cast<const U_EMRHEADER*>(bytes.data());
    if (header->emr.iType != U_EMR_HEADER || header->dSignature != U_ENHMETA_SIGNATURE)
        return contents;
    contents.bounds = header->rclBounds;
    contents.frame = header->rclFrame;
    for (std::size_t at = 0; at + sizeof(U_EMR) <= bytes.size();) {
        const auto* record = reinterpret_cast<const U_EMR*>(bytes.data() + at);
        if (record->nSize < sizeof(U_EMR) || at + record->nSize > bytes.size())
            return contents;
        if (record->iType == U_EMR_EXTTEXTOUTW) {
            const auto* text = reinterpret_cast<const U_EMREXTTEXTOUTW*>(record);
            const std::size_t offset = text->emrtext.offString;
            const std::size_t count = text->emrtext.nChars;
            if (offset + 2 * count > record->nSize)
                return contents;
            size_t length = 0;
            char* utf8 = U_Utf16leToUtf8(reinterpret_cast<const uint16_t*>(bytes.data() + at + offset), count, &length);
            contents.texts.emplace_back(utf8 != nullptr ? utf8 : "");
            std::free(utf8);
        }
        if (record->iType == U_EMR_STRETCHDIBITS)
            ++contents.pictures;
        if (record->iType == U_EMR_EOF) {
            contents.valid = true;
            break;
        }
        at += record->nSize;
    }
    return contents;
}

// The files of a folder.
std::vector<std::filesystem::path> FilesIn(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path());
    return files;
}

bool HasText(const EmfContents& emf, const std::string& text)
{
    return std::find(emf.texts.begin(), emf.texts.end(), text) != emf.texts.end();
}

using reporttest::CRecordingOpener;

class ReportGridOutputTest : public ReportGridTest {
protected:
    // Two items of three records, the second with a flag; values with the
    // delimiter in their texts come from the header block.
    void TwoItems()
    {
        FakeColumn& temp = AddItem(3);
        temp.decimals = 2;
        temp.longName = "Temp; surface";
        FakeColumn& level = AddItem(2);
        level.rows[1] = Sample(kDay + 60, 0.0, CTimeStampData::kNoComm);
    }

    std::string Work(const char* name) const { return home.Path() + name; }

    // The automatic output message, the report's format nFormat and its
    // folder the test's outbox, which it returns.
    std::string SendAutomaticOutput(CMirelReportView& grid, int nFormat)
    {
        const std::string folder = Work("outbox/");
        std::filesystem::create_directories(folder);
        doc->GetSchedule().SetFolder(folder.c_str());
        doc->GetSchedule().SetOutputFormat(nFormat);
        EXPECT_EQ(grid.SendMessage(CMirelReportView::WM_REPORT_AUTO_OUTPUT, 0, 0), 0);
        return folder;
    }
};

} // namespace

TEST_F(ReportGridOutputTest, CsvOfTheDataBlockReadsBackWithTheConfiguredDelimiter)
{
    struct Case {
        const char* what = "";
        const char* delimiter = ",";
        int nMode = 0;
        BOOL bDataShown = TRUE;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"commas", ",", 0, TRUE,
         {" 04/14/2026 00:00  | 1.00  | 1.0  | ", " 04/14/2026 00:01  | 2.00  | -NoComm- | ",
          " 04/14/2026 00:02  | 3.00  | ----- | "}},
        {"semicolons", ";", 0, TRUE,
         {" 04/14/2026 00:00  | 1.00  | 1.0  | ", " 04/14/2026 00:01  | 2.00  | -NoComm- | ",
          " 04/14/2026 00:02  | 3.00  | ----- | "}},
        // In statistics mode the kinds' row comes first.
        {"statistics mode", ",", 1, TRUE,
         {"Time | Samples  | Samples  | Note", " 04/14/2026 00:00  | 1.00  | 1.0  | ",
          " 04/14/2026 00:01  | 2.00  | -NoComm- | ", " 04/14/2026 00:02  | 3.00  | ----- | "}},
        // A report that does not show its data block still exports it,
        // not its header and chart rows.
        {"no data block shown", ",", 0, FALSE,
         {" 04/14/2026 00:00  | 1.00  | 1.0  | ", " 04/14/2026 00:01  | 2.00  | -NoComm- | ",
          " 04/14/2026 00:02  | 3.00  | ----- | "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        owned = std::make_unique<FakeReport>();
        report = owned.get();
        report->reportMode = c.nMode;
        doc->GetReptProperty().SetIncludeData(c.bDataShown);
        Profile().m_strCSVDelimiter = c.delimiter;
        TwoItems();
        CMirelReportView& grid = OpenGrid();
        const std::string path = Work("data.csv");
        ASSERT_TRUE(grid.WriteCsvFile(path.c_str(), TRUE));
        EXPECT_EQ(PythonCsvRows(path, c.delimiter), c.expected);
        host.DestroyWindow();
        ASSERT_TRUE(host.Create(nullptr, "Report Grid", WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    }
    EXPECT_TRUE(shell.boxes.empty());
}

// The whole report: the header block's texts (one holding the delimiter),
// the block titles, and the records; hidden rows are left out.
TEST_F(ReportGridOutputTest, CsvOfTheWholeReportHoldsEveryShownRow)
{
    Profile().m_bCSVDataOnly = FALSE;
    Profile().m_strCSVDelimiter = ";";
    doc->SetText1("Pier; north end");
    TwoItems();
    CMirelReportView& grid = OpenGrid();
    const std::string path = Work("whole.csv");
    ASSERT_TRUE(grid.WriteCsvFile(path.c_str(), TRUE));
    const std::vector<std::string> rows = PythonCsvRows(path, ";");
    int nShown = 0;
    for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r)
        nShown += grid.IsGridRowShown(r) ? 1 : 0;
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(nShown));
    EXPECT_EQ(rows[4], "Site |  | Pier; north end |  | ");
    EXPECT_EQ(rows[7], "Graph |  |  |  | ");
    EXPECT_EQ(rows.back(), "3     |  04/14/2026 00:02  | 3.00  | ----- | ");
    EXPECT_NE(std::find(rows.begin(), rows.end(), " Sample | Time | Logger 1  | Logger 1  | Note"), rows.end());
}

TEST_F(ReportGridOutputTest, TheReportsFormatChoosesTheOutputAndCsvLayoutsAreIdentical)
{
    TwoItems();
    CMirelReportView& grid = OpenGrid();
    std::string csv[2];
    int i = 0;
    for (int nFormat : {CReptSchedule::kFormatCSV, CReptSchedule::kFormatLumetraSudCSV}) {
        doc->GetSchedule().SetOutputFormat(nFormat);
        const CString path = grid.WriteReportOutput(FALSE);
        ASSERT_FALSE(path.IsEmpty()) << (shell.boxes.empty() ? "" : shell.boxes.back());
        EXPECT_TRUE(path.Right(4) == ".csv") << path.GetString();
        csv[i++] = ReadBytes(path.GetString());
    }
    EXPECT_FALSE(csv[0].empty());
    EXPECT_EQ(csv[0], csv[1]);

    doc->GetSchedule().SetOutputFormat(CReptSchedule::kFormatWMF);
    const CString emf = grid.WriteReportOutput(TRUE);
    ASSERT_FALSE(emf.IsEmpty());
    EXPECT_TRUE(ReadEmf(ReadBytes(emf.GetString())).valid);

    // The formats of other views: said to the user, or logged when
    // automatic; nothing written.
    for (int nFormat : {CReptSchedule::kFormatXLS, CReptSchedule::kFormatNDBCXML, CReptSchedule::kFormatGLOSXML,
                        CReptSchedule::kFormatZarvoCAPXML}) {
        SCOPED_TRACE(nFormat);
        doc->GetSchedule().SetOutputFormat(nFormat);
        shell.boxes.clear();
        EXPECT_TRUE(grid.WriteReportOutput(FALSE).IsEmpty());
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes[0], "Unknown autoreport output file format.");
        shell.boxes.clear();
        EXPECT_TRUE(grid.WriteReportOutput(TRUE).IsEmpty());
        EXPECT_TRUE(shell.boxes.empty());
    }
    EXPECT_NE(shell.Log().find("Unknown autoreport output file format."), std::string::npos);
    EXPECT_TRUE(shell.DiagHas("Unknown autoreport output file format."));
}

TEST_F(ReportGridOutputTest, TheMetafileHoldsTheGridsSizeAndTextsAndGoesToTheClipboard)
{
    TwoItems();
    CMirelReportView& grid = OpenGrid();
    const std::string path = Work("grid.emf");
    ASSERT_TRUE(grid.WriteEmfFile(path.c_str(), TRUE));
    const std::string bytes = ReadBytes(path);
    const EmfContents emf = ReadEmf(bytes);
    ASSERT_TRUE(emf.valid);
    // The frame is the table's size plus its margin, in hundredths of a
    // millimetre; everything drawn lies inside the table.
    const long width = grid.CalcSumOfColWidths(0, grid.GetColCount());
    const long height = grid.CalcSumOfRowHeights(0, grid.GetRowCount());
    EXPECT_EQ(emf.frame.left, 0);
    EXPECT_EQ(emf.frame.top, 0);
    EXPECT_EQ(emf.frame.right, (width + 6) * CMetaFileDC::HiMetricPerPixelX());
    EXPECT_EQ(emf.frame.bottom, (height + 6) * CMetaFileDC::HiMetricPerPixelY());
    // The drawn bounds are the table's, to the pixel (their right and
    // bottom edges inclusive).
    EXPECT_EQ(emf.bounds.left, 0);
    EXPECT_EQ(emf.bounds.top, 0);
    EXPECT_NEAR(emf.bounds.right, width, 1);
    EXPECT_NEAR(emf.bounds.bottom, height, 1);
    for (const char* text : {"Graph", "Data", " Sample", "1.00 ", "-NoComm-", "-----", "Temp; surface "})
        EXPECT_TRUE(HasText(emf, text)) << text;
    EXPECT_TRUE(HasText(emf, doc->GetTitleText().GetString()));
    // The clipboard has the same metafile and a picture of it.
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->data("image/emf").toStdString(), bytes);
    EXPECT_TRUE(clip->hasImage());
}

TEST_F(ReportGridOutputTest, AMetafileThatCannotBeWrittenIsSaidWithItsPathAndStaysOnTheClipboard)
{
    TwoItems();
    CMirelReportView& grid = OpenGrid();
    const std::string folder = Work("locked/");
    std::filesystem::create_directories(folder);
    const std::string path = folder + "grid.emf";
    // A folder in the file's place cannot be written, whoever runs the test.
    std::filesystem::create_directories(path);
    QApplication::clipboard()->clear();
    EXPECT_FALSE(grid.WriteEmfFile(path.c_str(), TRUE));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Fail to copy enhanced meta file '" + path + "'.");
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(ReadEmf(clip->data("image/emf").toStdString()).valid);
    // Unattended, the same goes to the log.
    shell.boxes.clear();
    EXPECT_FALSE(grid.WriteEmfFile(path.c_str(), FALSE));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_NE(shell.Log().find("Fail to copy enhanced meta file '" + path + "'."), std::string::npos);
}

TEST_F(ReportGridOutputTest, ACsvFileThatCannotBeCreatedIsSaid)
{
    TwoItems();
    CMirelReportView& grid = OpenGrid();
    const std::string path = Work("no/such/folder/x.csv");
    EXPECT_FALSE(grid.WriteCsvFile(path.c_str(), TRUE));
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Unable to create file '" + path + "'.");
}

TEST_F(ReportGridOutputTest, ExportWritesTheChosenFileAndACancelWritesNothing)
{
    CRecordingOpener opener;
    TwoItems();
    CMirelReportView& grid = OpenGrid();
    const std::string chosen = Work("chosen.csv");
    std::string startFolder;
    responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
        auto& files = dynamic_cast<CFileDialog&>(dialog);
        startFolder = files.m_ofn.lpstrInitialDir != nullptr ? files.m_ofn.lpstrInitialDir : "";
        files.SetChosenPaths({CString(chosen.c_str())});
        return IDOK;
    });
    grid.SendMessage(WM_COMMAND, CMirelReportView::ID_REPORT_EXPORT, 0);
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_NE(startFolder.find("Export"), std::string::npos) << startFolder;
    EXPECT_TRUE(std::filesystem::is_directory(startFolder));

    const std::string other = Work("cancelled.csv");
    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    grid.SendMessage(WM_COMMAND, CMirelReportView::ID_REPORT_EXPORT, 0);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_TRUE(shell.boxes.empty());
    EXPECT_TRUE(responder.MessageTexts().empty());

    // Export & launch Excel: "~junk.csv" in the export folder, opened.
    grid.SendMessage(WM_COMMAND, CMirelReportView::ID_REPORT_EXPORT_EXCEL, 0);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opener.opened[0]).filename(), "~junk.csv");
    EXPECT_EQ(ReadBytes(opener.opened[0]), ReadBytes(chosen));
}

// The automatic output message writes the report's output and sends it to
// the report's folder, unattended; an output that fails sends nothing.
TEST_F(ReportGridOutputTest, AutomaticOutputIsWrittenAndSentToTheReportsFolder)
{
    TwoItems();
    CMirelReportView& grid = OpenGrid();
    const std::string folder = SendAutomaticOutput(grid, CReptSchedule::kFormatCSV);
    const std::vector<std::filesystem::path> sent = FilesIn(folder);
    ASSERT_EQ(sent.size(), 1u) << shell.Log();
    EXPECT_EQ(sent[0].extension(), ".csv");
    EXPECT_FALSE(ReadBytes(sent[0].string()).empty());
    EXPECT_TRUE(shell.boxes.empty());

    std::filesystem::remove(sent[0]);
    doc->GetSchedule().SetOutputFormat(CReptSchedule::kFormatXLS);
    grid.SendMessage(CMirelReportView::WM_REPORT_AUTO_OUTPUT, 0, 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(shell.boxes.empty());
}

// The automatic output message with the report's format PDF, as a schedule
// sends it: the report of statistics is written, opened in the viewer though
// nobody asked, sent to the folder, and its statistics leave the page breaks
// before the graphs and the data on in the report.
TEST_F(ReportGridOutputTest, AutomaticPdfOpensInTheViewerAndKeepsItsPageBreaks)
{
    TwoItems();
    for (CReptProperty* property : {&doc->GetReptProperty(), &report->property}) {
        property->SetIncludeStat(TRUE);
        property->SetIncludeGraph(TRUE);
        property->SetIncludeData(TRUE);
    }
    CPDFReptProp& pages = doc->GetSchedule().GetPDFProp();
    for (int b : {CPDFReptProp::kBreakBeforeStat, CPDFReptProp::kBreakBeforeGraph, CPDFReptProp::kBreakBeforeData})
        pages.SetPdfBreak(b, FALSE);
    CMirelReportView& grid = OpenGrid();
    CRecordingOpener opener;
    const std::vector<std::filesystem::path> sent = FilesIn(SendAutomaticOutput(grid, CReptSchedule::kFormatPDF));
    ASSERT_EQ(sent.size(), 1u) << shell.Log();
    EXPECT_EQ(sent[0].extension(), ".pdf");
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(std::filesystem::path(opener.opened[0]).filename(), sent[0].filename());
    EXPECT_EQ(ReadBytes(opener.opened[0]), ReadBytes(sent[0].string()));
    std::string checks;
    EXPECT_TRUE(pdftest::QpdfChecks(sent[0].string(), &checks)) << checks;
    EXPECT_NE(pdftest::PdfText(sent[0].string(), 1).find("Statistical Summary"), std::string::npos);
    EXPECT_TRUE(pages.GetPdfBreak(CPDFReptProp::kBreakBeforeGraph));
    EXPECT_TRUE(pages.GetPdfBreak(CPDFReptProp::kBreakBeforeData));
    EXPECT_TRUE(shell.boxes.empty());
}

// A desktop with no program for PDF files, the system's own opener asked:
// the scheduled PDF says so in the log, where nobody has to answer it; the
// same output asked for by hand tells the user in a box.
TEST_F(ReportGridOutputTest, AScheduledPdfWithNoViewerLogsWhereTheFileIs)
{
    TwoItems();
    CMirelReportView& grid = OpenGrid();
    ASSERT_FALSE(QStandardPaths::findExecutable("xdg-open").isEmpty()) << "xdg-utils";
    const reporttest::CNoDesktopPrograms noPrograms;
    doc->GetSchedule().SetOutputFormat(CReptSchedule::kFormatPDF);
    for (BOOL bAutomatic : {TRUE, FALSE}) {
        SCOPED_TRACE(bAutomatic ? "scheduled" : "by hand");
        shell.boxes.clear();
        shell.diag.clear();
        const CString path = grid.WriteReportOutput(bAutomatic);
        ASSERT_FALSE(path.IsEmpty()) << shell.Log();
        const std::string told = "No program of the desktop opened '" + std::string(path.GetString()) +
                                 "'.  The file is saved there: open it with a PDF viewer.";
        if (bAutomatic) {
            ASSERT_TRUE(quorix_test::WaitUntil([&] { return shell.DiagHas(told); }, 30000)) << shell.diag;
            EXPECT_NE(shell.Log().find(told), std::string::npos);
            EXPECT_TRUE(shell.boxes.empty());
        } else {
            ASSERT_TRUE(quorix_test::WaitUntil([&] { return !shell.boxes.empty(); }, 30000));
            EXPECT_EQ(shell.boxes.back(), told);
        }
    }
}
