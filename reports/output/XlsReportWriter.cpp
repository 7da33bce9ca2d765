#include "reports/output/XlsReportWriter.h"

#include "core/CWaitCursor.h"
#include "core/ProgramPaths.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/win/WinFiles.h"
#include "reports/output/ReportOutputMessage.h"
#include "reports/output/XlsxWriterOnDemand.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kXlsSheetNameMax = 31;

struct XlsRow {
    LONG time = 0;
    int record = 0;
};

// The time of a record row: the first item record at or after the earliest
// usable time, and with skipEmpty the first good one.
bool FindXlsRowTime(const CReportExportTable& table, int record, BOOL bSkipEmpty, LONG& time)
{
    for (const CReportExportItem& item : table.items) {
        const CTimeStampData sample = item.GetSample(record);
        const LONG t = static_cast<LONG>(sample.GetTime().GetTime());
        if (t < kExportEarliestTime || (bSkipEmpty && !sample.IsGood()))
            continue;
        time = t;
        return true;
    }
    return false;
}

lxw_datetime ToXlsLocalTime(LONG time)
{
    const std::time_t t = time;
    std::tm local{};
    localtime_r(&t, &local);
    return lxw_datetime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     static_cast<double>(local.tm_sec)};
}

// The value as the report shows it, with the item's decimals.
double RoundXlsValue(double value, int decimals)
{
    CString text;
    text.Format("%1.*f", decimals > 0 ? decimals : 0, value);
    return std::strtod(text.GetString(), nullptr);
}

} // namespace

CString MakeXlsSheetName(const CString& title)
{
    std::string name = title.GetString();
    for (char& c : name) {
        if (std::string("[]:*?/\\").find(c) != std::string::npos)
            c = '_';
    }
    if (name.size() > kXlsSheetNameMax)
        name.resize(kXlsSheetNameMax);
    // A sheet name may neither be empty nor start or end with a quote.
    if (name.empty())
        name = "Report";
    if (name.front() == '\'')
        name.front() = '_';
    if (name.back() == '\'')
        name.back() = '_';
    return name.c_str();
}

int WriteXlsReport(LPCTSTR path, const CReportExportTable& table, const CReportExportOptions& options,
                   BOOL bInteractive)
{
    CWaitCursor wait;
    std::vector<XlsRow> rows;
    const int startRow = options.bShowPreEmptyRecord ? 0 : table.nFirstRow;
    for (int record = startRow; record < table.GetRecordCount(); ++record) {
        XlsRow row;
        row.record = record;
        if (FindXlsRowTime(table, record, options.bSkipEmptyExcelRecord, row.time))
            rows.push_back(row);
    }
    // One worksheet row is the heading.
    if (rows.size() >= LXW_ROW_MAX || table.items.size() >= LXW_COL_MAX) {
        CString text;
        text.Format("The report has %d rows of %d columns; a worksheet holds at most %d rows of %d columns.  "
                    "No XLS file was written.",
                    static_cast<int>(rows.size()) + 1, static_cast<int>(table.items.size()) + 1, LXW_ROW_MAX,
                    LXW_COL_MAX);
        ReportOutputMessage(text, bInteractive);
        return 0;
    }

    // The workbook is written beside the old file, which it replaces only
    // once whole: a failed or killed save keeps the old one.
    CAtomicReplace replace(NormalizeWinPath(path));
    CString failure;
    failure.Format("Fail creating XLS file '%s'.  Be sure you have write access right to the folder.", path);
    if (!replace.Begin()) {
        ReportOutputMessage(failure, bInteractive);
        return 0;
    }
    lxw_workbook_options workbookOptions{};
    workbookOptions.use_zip64 = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(replace.TemporaryPath().c_str(), &workbookOptions);
    lxw_worksheet* sheet = workbook != nullptr
                               ? workbook_add_worksheet(workbook, MakeXlsSheetName(ExtractFileTitle(path)).GetString())
                               : nullptr;
    if (sheet == nullptr) {
        if (workbook != nullptr)
            workbook_close(workbook);
        // Where the library itself is missing, the message says so.
        const std::string missing = XlsxWriterLibraryError();
        ReportOutputMessage(missing.empty() ? failure : failure + "\n" + missing.c_str(), bInteractive);
        return 0;
    }

    lxw_format* timeFormat = workbook_add_format(workbook);
    format_set_num_format(timeFormat, "yyyy-mm-dd hh:mm:ss");
    std::map<int, lxw_format*> valueFormats;
    const auto valueFormat = [&](int decimals) {
        auto found = valueFormats.find(decimals);
        if (found != valueFormats.end())
            return found->second;
        lxw_format* format = workbook_add_format(workbook);
        const std::string pattern = decimals > 0 ? "0." + std::string(static_cast<size_t>(decimals), '0') : "0";
        format_set_num_format(format, pattern.c_str());
        return valueFormats.emplace(decimals, format).first->second;
    };

    worksheet_write_string(sheet, 0, 0, "Time", nullptr);
    worksheet_set_column(sheet, 0, 0, 20, nullptr);
    for (size_t i = 0; i < table.items.size(); ++i)
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i + 1), table.items[i].strShortName.GetString(),
                               nullptr);
    lxw_row_t sheetRow = 1;
    for (const XlsRow& row : rows) {
        lxw_datetime when = ToXlsLocalTime(row.time);
        worksheet_write_datetime(sheet, sheetRow, 0, &when, timeFormat);
        for (size_t i = 0; i < table.items.size(); ++i) {
            const CReportExportItem& item = table.items[i];
            const CTimeStampData sample = item.GetSample(row.record);
            if (sample.IsGood())
                worksheet_write_number(sheet, sheetRow, static_cast<lxw_col_t>(i + 1),
                                       RoundXlsValue(sample.GetValue(), item.nDecimals), valueFormat(item.nDecimals));
        }
        ++sheetRow;
    }
    if (workbook_close(workbook) != LXW_NO_ERROR || !replace.Commit()) {
        ReportOutputMessage(failure, bInteractive);
        return 0;
    }
    return 1;
}
