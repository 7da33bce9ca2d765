// Saves one report output over and over, for the test that kills it while
// it saves:
//
//   quorix_report_saver pdf|xlsx <path> <size> once|rounds
//
// size is the PDF's page count or the workbook's row count. "once" saves a
// single time and exits 0 when saved; "rounds" serves the rounds of the
// kill-during-save test (see KillDuringSave.h).

#include "core/CTimeStampData.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/output/CPDFObj.h"
#include "reports/output/XlsReportWriter.h"
#include "tests/core/CoreTestShell.h"
#include "tests/settings/TestSettings.h"
#include "tests/support/KillDuringSave.h"

#include <cstdlib>
#include <string>

namespace {

// Noon UTC, 1 January 2010.
constexpr LONG kSaverStartTime = 1262347200;
constexpr int kSaverLinesPerPage = 50;

bool SavePdf(const std::string& path, int pages)
{
    CPDFReptProp prop;
    prop.SetPaperSize(CPDFReptProp::kPaperLetter);
    prop.SetOrientation(CPDFReptProp::kPortrait);
    CPDFObj pdf;
    pdf.ApplyPageProp(prop);
    if (!pdf.Open(path.c_str()))
        return false;
    for (int page = 1; page <= pages; ++page) {
        pdf.NewPage(prop);
        pdf.SetFont(CPDFObj::kHelvetica, 9, FALSE, FALSE);
        for (int line = 0; line < kSaverLinesPerPage; ++line) {
            CString text;
            text.Format("Page %d line %d: 2010-01-01 12:%02d:00  %8.3f  %8.3f  %8.3f", page, line, line % 60,
                        page * 1.5 + line, line * 0.25, page - line * 0.5);
            pdf.Text(text, 0.0f, 0.18f * static_cast<float>(line));
        }
    }
    return pdf.Finish() == TRUE;
}

bool SaveWorkbook(const std::string& path, int rows)
{
    CReportExportTable table;
    for (const char* name : {"Temp", "Cond", "Depth"}) {
        CReportExportItem item;
        item.strShortName = name;
        item.nDecimals = 2;
        for (int row = 0; row < rows; ++row) {
            CTimeStampData sample;
            sample.SetTime(CTime(static_cast<__time64_t>(kSaverStartTime + 60L * row)));
            sample.SetValue(row * 0.37 + static_cast<double>(table.items.size()));
            sample.SetStatus(0);
            item.samples.push_back(sample);
        }
        table.items.push_back(item);
    }
    CReportExportOptions options;
    return WriteXlsReport(path.c_str(), table, options, FALSE) == 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const std::string kind = argv[1];
    const std::string path = argv[2];
    const int size = std::atoi(argv[3]);
    const bool rounds = std::string(argv[4]) == "rounds";
    CTestSettings settings;
    CCoreTestShell shell;
    const auto save = [&] { return kind == "pdf" ? SavePdf(path, size) : SaveWorkbook(path, size); };
    if (!rounds)
        return save() ? 0 : 1;
    return ServeSaveRounds(save);
}
