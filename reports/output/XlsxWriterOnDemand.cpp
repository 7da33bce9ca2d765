// libxlsxwriter's functions as the spreadsheet output calls them, each
// opening libxlsxwriter when first called: the program is not linked with
// it, so it starts without it and its zip library. Each function looks its
// real one up once.
//
// Where the library cannot be opened no workbook is made
// (workbook_new_opt gives nullptr) and the output says why.

#include "reports/output/XlsxWriterOnDemand.h"

#include "platform/win/CSharedLibrary.h"

#include <xlsxwriter.h>

namespace {

CSharedLibrary& XlsxWriterLibrary()
{
    static CSharedLibrary library("libxlsxwriter.so.4");
    return library;
}

} // namespace

std::string XlsxWriterLibraryError()
{
    return XlsxWriterLibrary().GetError();
}

extern "C" {

lxw_workbook* workbook_new_opt(const char* fileName, lxw_workbook_options* options)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), workbook_new_opt);
    return real != nullptr ? real(fileName, options) : nullptr;
}

// The functions below are called only on a workbook the library made, so
// the library is there; each still checks, so that a library without one of
// them fails softly.
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* name)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), workbook_add_worksheet);
    return real != nullptr ? real(workbook, name) : nullptr;
}

lxw_format* workbook_add_format(lxw_workbook* workbook)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), workbook_add_format);
    return real != nullptr ? real(workbook) : nullptr;
}

lxw_error workbook_close(lxw_workbook* workbook)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), workbook_close);
    return real != nullptr ? real(workbook) : LXW_ERROR_CREATING_XLSX_FILE;
}

void format_set_num_format(lxw_format* format, const char* numberFormat)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), format_set_num_format);
    if (real != nullptr)
        real(format, numberFormat);
}

lxw_error worksheet_set_column(lxw_worksheet* sheet, lxw_col_t firstColumn, lxw_col_t lastColumn, double width,
                               lxw_format* format)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), worksheet_set_column);
    return real != nullptr ? real(sheet, firstColumn, lastColumn, width, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_string(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const char* text,
                                 lxw_format* format)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), worksheet_write_string);
    return real != nullptr ? real(sheet, row, column, text, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double number,
                                 lxw_format* format)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), worksheet_write_number);
    return real != nullptr ? real(sheet, row, column, number, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_datetime(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, lxw_datetime* when,
                                   lxw_format* format)
{
    QUORIX_REAL_FUNCTION(XlsxWriterLibrary(), worksheet_write_datetime);
    return real != nullptr ? real(sheet, row, column, when, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

} // extern "C"
