// The report outputs as saves: a write that fails part way (the file size
// limit stands in for a full disk) keeps the previous file byte for byte
// and leaves no temporary behind, and a program killed at random points of
// its saves leaves the PDF and the workbook either old or whole.

#include "reports/output/CMirelHtmlPage.h"
#include "reports/output/CPDFObj.h"
#include "reports/output/CReportFileExport.h"
#include "reports/output/CapXmlWriter.h"
#include "reports/output/NdbcXmlWriter.h"
#include "reports/output/XlsReportWriter.h"
#include "tests/reports/output/ExportTestSupport.h"
#include "tests/reports/output/PageTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KillDuringSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using exporttest::ExportItem;
using exporttest::ExportSample;
using exporttest::kNoon2010;
using exporttest::ReadExportFile;

// Well below any of the outputs written here.
constexpr rlim_t kSavedOutputSizeLimit = 64;

CReportExportTable SavedOutputTable(int rows)
{
    CReportExportTable table;
    for (DWORD parm : {0x03u, 0x28u}) {
        std::vector<CTimeStampData> samples;
        for (int row = 0; row < rows; ++row)
            samples.push_back(ExportSample(kNoon2010 + 600L * row, 10.0 + row * 0.5));
        table.items.push_back(ExportItem(parm == 0x03u ? "WTemp" : "RH", parm << 16, 1, std::move(samples)));
    }
    table.strStationId = "45001";
    return table;
}

class SavedOutputTest : public pagetest::PageTest {
protected:
    // Runs the saving program to its end.
    bool SaveOnce(const std::string& kind, const std::string& path, int size)
    {
        return RunCommand({QUORIX_REPORT_SAVER, kind, path, std::to_string(size), "once"}, 60000).Succeeded();
    }
};

TEST_F(SavedOutputTest, AFailedWriteKeepsTheOldFileAndNoTemporary)
{
    MinuteColumn(40);
    MinuteColumn(40, "Logger 2");
    Sections(FALSE, FALSE, FALSE, TRUE);
    CReportExportOptions options;
    struct Case {
        const char* what;
        std::filesystem::path target;
        std::function<bool()> write;
    };
    const std::filesystem::path folder = Work();
    const Case cases[] = {
        {"csv", folder / "default.csv",
         [&] { return CReportFileExport(report, {}).WriteCsvReport((folder / "default.csv").c_str()) == 1; }},
        {"pdf", folder / "report.pdf",
         [&] {
             CPDFObj pdf;
             CPDFReptProp prop;
             pdf.ApplyPageProp(prop);
             if (!pdf.Open((folder / "report.pdf").c_str()) || pdf.NewPage(prop) != 1)
                 return false;
             pdf.Text("Water temperature", 0, 0);
             return pdf.Finish() == TRUE;
         }},
        {"workbook", folder / "report.xlsx",
         [&] { return WriteXlsReport((folder / "report.xlsx").c_str(), SavedOutputTable(30), options, FALSE) == 1; }},
        {"ndbc xml", folder / "ndbc.xml",
         [&] {
             CReportExportTable table = SavedOutputTable(30);
             return WriteNdbcXml((folder / "ndbc.xml").c_str(), kOutputFormatNdbcXml, table, options, FALSE) == 1;
         }},
        {"cap xml", MakeCapAlertPath((folder / "cap.xml").c_str(), 0).GetString(),
         [&] {
             CReportExportTable table = SavedOutputTable(3);
             std::vector<CString> written;
             return WriteCapXml((folder / "cap.xml").c_str(), table, options, FALSE, written) == 1;
         }},
        {"html data file", XmlPath(),
         [&] {
             CMirelHtmlPage page(report);
             return page.OutputToHTMLFile() == 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.write()) << shell.diag;
        const std::string old = ReadExportFile(c.target);
        ASSERT_GT(old.size(), kSavedOutputSizeLimit);
        {
            CFileSizeLimit limit(kSavedOutputSizeLimit);
            ASSERT_TRUE(limit.IsSet());
            EXPECT_FALSE(c.write());
        }
        EXPECT_EQ(ReadExportFile(c.target), old);
        EXPECT_EQ(SaveTemporariesBeside(c.target.parent_path(), c.target.filename()), std::vector<std::string>{});
        // The next save goes through again.
        EXPECT_TRUE(c.write()) << shell.diag;
    }
}

TEST_F(SavedOutputTest, AKilledSaveLeavesThePdfAndTheWorkbookOldOrWhole)
{
    struct Case {
        const char* kind;
        const char* name;
        int oldSize;
        int newSize;
        // A round costs a fork and one or two saves (a workbook's take the
        // longest).
        int rounds;
        // "" when the file is a whole one of its kind.
        std::function<std::string(const std::string&)> whole;
    };
    const Case cases[] = {
        {"pdf", "report.pdf", 1, 8, 20,
         [](const std::string& path) -> std::string {
             std::string bytes = ReadExportFile(path);
             while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
                 bytes.pop_back();
             if (!bytes.ends_with("%%EOF"))
                 return "no %%EOF at the end of " + std::to_string(bytes.size()) + " bytes";
             const CommandResult check = RunCommand({"qpdf", "--check", path}, 60000);
             return check.Succeeded() ? "" : "qpdf --check: " + check.m_output + check.m_errors;
         }},
        {"xlsx", "report.xlsx", 5, 400, 10,
         [](const std::string& path) -> std::string {
             const CommandResult check = RunCommand({"unzip", "-tq", path}, 60000);
             // Its first lines say what is wrong; the rest is advice.
             return check.Succeeded() ? "" : "unzip -t: " + (check.m_output + check.m_errors).substr(0, 160);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string path = (Work() / c.name).string();
        ASSERT_TRUE(SaveOnce(c.kind, path, c.oldSize));
        const std::string old = ReadExportFile(path);
        const auto check = [&]() -> std::string {
            if (!std::filesystem::exists(path))
                return "the file is gone";
            return ReadExportFile(path) == old ? "" : c.whole(path);
        };
        const KillDuringSaveResult result =
            RunKillDuringSave({QUORIX_REPORT_SAVER, c.kind, path, std::to_string(c.newSize), "rounds"},
                              c.rounds, 20101, check);
        EXPECT_EQ(result.faults, std::vector<std::string>{});
        EXPECT_EQ(result.rounds, c.rounds);
        EXPECT_GT(result.killedInSave, 0) << "no kill came during a save";
        // The next save clears what the killed ones left.
        ASSERT_TRUE(SaveOnce(c.kind, path, c.newSize));
        EXPECT_EQ(c.whole(path), "");
        EXPECT_EQ(SaveTemporariesBeside(Work().string(), c.name), std::vector<std::string>{});
    }
}

} // namespace
