// The report grid's file outputs: the output by the report's format, CSV,
// enhanced metafile and data archive, and the export and send-to commands.

#include "reports/grid/CMirelReportView.h"

#include "core/ProgramPaths.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/CMetaFileDC.h"
#include "platform/win/WinFiles.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptSchedule.h"
#include "reports/output/QdbReportArchive.h"
#include "reports/output/ReportOutputMessage.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "reports/output/PdfDesktopServices.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr const char* kReportGridUnknownFormatText = "Unknown autoreport output file format.";
constexpr const char* kReportGridCreateFileFmt = "Unable to create file '%s'.";
constexpr const char* kReportGridWriteFileFmt = "Unable to write file '%s'.";

constexpr const char* kReportGridEmfCreateText = "Fail creating reference enhance meta file.";
constexpr const char* kReportGridEmfCopyFmt = "Fail to copy enhanced meta file '%s'.";
constexpr const char* kReportGridEmfDescription = "Created by Quorix";
constexpr const char* kReportGridExcelFile = "~junk.csv";
// The metafile's frame leaves this many pixels around the table.
constexpr int kReportGridEmfMargin = 6;

// A replacement that failed for want of room or on the disk failed while
// writing; any other failure is one of making the file.
bool IsWriteFailure(int nError)
{
    return nError == ENOSPC || nError == EDQUOT || nError == EFBIG || nError == EIO;
}

// The clipboard's picture of the grid is scaled down to at most this many
// pixels a side: a report of many records is far taller than any picture.
constexpr int kReportGridPictureMaxSide = 8192;

BOOL ReportGridWriteBytes(LPCTSTR lpszPath, const char* data, std::size_t size)
{
    return ReplaceFileContent(lpszPath, std::string_view(data, size)) ? TRUE : FALSE;
}

} // namespace

CString CMirelReportView::WriteReportOutput(BOOL bAutomatic)
{
    CMirelReportDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return CString();
    const int nFormat = pDoc->GetSchedule().GetOutputFormat();
    const BOOL bInteractive = bAutomatic ? FALSE : TRUE;
    switch (nFormat) {
    case CReptSchedule::kFormatCSV:
    case CReptSchedule::kFormatLumetraSudCSV:
    case CReptSchedule::kFormatQDB:
    case CReptSchedule::kFormatPDF:
    case CReptSchedule::kFormatWMF:
        break;
    default:
        ReportOutputMessage(kReportGridUnknownFormatText, bInteractive);
        return CString();
    }
    const CString path = pDoc->GetAutoReportPath();
    if (path.IsEmpty())
        return CString();
    BOOL bWritten = FALSE;
    switch (nFormat) {
    case CReptSchedule::kFormatQDB: bWritten = PackQDBArchive(path, bInteractive); break;
    case CReptSchedule::kFormatPDF: bWritten = OutputToPDFFile(path, pDoc, bInteractive) != 0; break;
    case CReptSchedule::kFormatWMF: bWritten = WriteEmfFile(path, bInteractive); break;
    default: bWritten = WriteCsvFile(path, bInteractive); break;
    }
    return bWritten ? path : CString();
}

// The data block's texts: the statistic kinds' row in statistics mode (the
// grid hides it otherwise), then one line a record; columns from the time
// to the note. The data block is read from the report, so a report that
// does not show its data block exports it all the same.
CString CMirelReportView::GetDataBlockText(LPCTSTR lpszSeparator) const
{
    const ROWCOL nLastCol = static_cast<ROWCOL>(GetItemCount() + 3);
    std::vector<CString> fields;
    CString text;
    if (IsStatMode()) {
        fields.push_back("Time");
        for (int i = 0; i < GetItemCount(); ++i)
            fields.push_back(GetStatKindText(GetItem(i).GetStatKind()) + " ");
        fields.push_back("Note");
        text += FormatDelimitedLine(fields, lpszSeparator);
    }
    const int nRecords = GetRecordCount();
    for (int k = 0; k < nRecords; ++k) {
        fields.clear();
        for (ROWCOL nCol = 2; nCol <= nLastCol; ++nCol)
            fields.push_back(nCol == nLastCol ? CString() : GetRecordText(k, nCol));
        text += FormatDelimitedLine(fields, lpszSeparator);
    }
    return text;
}

BOOL CMirelReportView::WriteCsvFile(LPCTSTR lpszPath, BOOL bInteractive)
{
    AfxBeginWaitCursor();
    struct CWaitEnd {
        ~CWaitEnd() { AfxEndWaitCursor(); }
    } waitEnd;
    const CAppProfile& profile = ::GetAppProfile();
    const CString separator = profile.m_strCSVDelimiter.IsEmpty() ? CString(",") : profile.m_strCSVDelimiter;
    const CString text = profile.m_bCSVDataOnly
                             ? GetDataBlockText(separator)
                             : GetDelimitedText(CGXRange(1, 1, GetRowCount(), GetColCount()), separator);
    int nError = 0;
    if (!ReplaceFileContent(lpszPath, std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())),
                            &nError)) {
        CString message;
        if (IsWriteFailure(nError)) {
            message.Format(kReportGridWriteFileFmt, lpszPath);
            message += CString(" ") + std::strerror(nError);
        } else {
            message.Format(kReportGridCreateFileFmt, lpszPath);
        }
        ReportOutputMessage(message, bInteractive);
        return FALSE;
    }
    return TRUE;
}

BOOL CMirelReportView::WriteEmfFile(LPCTSTR lpszPath, BOOL bInteractive)
{
    CGXProperties* pProps = GetParam() != nullptr ? GetParam()->GetProperties() : nullptr;
    // The metafile keeps the grid's colours whatever the printing does.
    const BOOL bOldBlackWhite = pProps != nullptr ? pProps->GetBlackWhite() : FALSE;
    if (pProps != nullptr)
        pProps->SetBlackWhite(FALSE);
    struct CRestore {
        CGXProperties* pProps;
        BOOL bBlackWhite;
        ~CRestore()
        {
            if (pProps != nullptr)
                pProps->SetBlackWhite(bBlackWhite);
        }
    } restore{pProps, bOldBlackWhite};

    const int nFactorX = CMetaFileDC::HiMetricPerPixelX();
    const int nFactorY = CMetaFileDC::HiMetricPerPixelY();
    const int nWidth = static_cast<int>(CalcSumOfColWidths(0, GetColCount()));
    const int nHeight = static_cast<int>(CalcSumOfRowHeights(0, GetRowCount()));
    CMetaFileDC metafile;
    const CRect bounds(0, 0, (nWidth + kReportGridEmfMargin) * nFactorX, (nHeight + kReportGridEmfMargin) * nFactorY);
    if (!metafile.CreateEnhanced(bounds, kReportGridEmfDescription)) {
        ReportOutputMessage(kReportGridEmfCreateText, bInteractive);
        return FALSE;
    }
    DrawGridPicture(&metafile, nWidth, nHeight);
    const std::vector<BYTE> bytes = metafile.CloseEnhanced();
    if (bytes.empty()) {
        ReportOutputMessage(kReportGridEmfCreateText, bInteractive);
        return FALSE;
    }
    AfxSetClipboardMetafile(bytes, RenderGridPicture(nWidth, nHeight));
    if (!ReportGridWriteBytes(lpszPath, reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        CString message;
        message.Format(kReportGridEmfCopyFmt, lpszPath);
        ReportOutputMessage(message, bInteractive);
        return FALSE;
    }
    return TRUE;
}

// The table's cells from the top left, and its frame when the print
// properties ask for one.
void CMirelReportView::DrawGridPicture(CDC* pDC, int nWidth, int nHeight)
{
    DrawGridRows(pDC, 1, GetRowCount(), FALSE, FALSE);
    const CGXProperties* pProps = GetParam() != nullptr ? GetParam()->GetProperties() : nullptr;
    if (pProps == nullptr || !pProps->GetPrintFrame())
        return;
    const COLORREF frame = RGB(0, 0, 0);
    pDC->DrawCellLine(0, 0, nWidth - 1, 0, frame);
    pDC->DrawCellLine(0, nHeight - 1, nWidth - 1, nHeight - 1, frame);
    pDC->DrawCellLine(0, 0, 0, nHeight - 1, frame);
    pDC->DrawCellLine(nWidth - 1, 0, nWidth - 1, nHeight - 1, frame);
}

QImage CMirelReportView::RenderGridPicture(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return QImage();
    const double scale = std::min(1.0, static_cast<double>(kReportGridPictureMaxSide) / std::max(nWidth, nHeight));
    QImage picture(std::max(1, static_cast<int>(nWidth * scale)), std::max(1, static_cast<int>(nHeight * scale)),
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    CDC dc(&painter);
    DrawGridPicture(&dc, nWidth, nHeight);
    painter.end();
    return picture;
}

BOOL CMirelReportView::PackQDBArchive(LPCTSTR lpszPath, BOOL bInteractive)
{
    CMirelReportDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return FALSE;
    CTime first;
    CTime last;
    const LONG start = pDoc->GetDataTimeRange(first, last) ? static_cast<LONG>(first.GetTime()) : 0;
    const LONG end = start != 0 ? static_cast<LONG>(last.GetTime()) : 0;
    return WriteQdbArchive(lpszPath, pDoc->GetProjectPath(), pDoc->GetReptProperty().GetTimeLimitType(), start, end,
                           bInteractive) != 0;
}

void CMirelReportView::OnExport()
{
    CMirelReportDoc* pDoc = GetDocument();
    const CString path = pDoc != nullptr ? pDoc->PromptExportFile() : CString();
    if (!path.IsEmpty())
        WriteCsvFile(path, TRUE);
}

void CMirelReportView::OnExportToExcel()
{
    CMirelReportDoc* pDoc = GetDocument();
    const CString folder = pDoc != nullptr ? pDoc->MakeExportFolder() : CString();
    if (folder.IsEmpty())
        return;
    const CString path = folder + "/" + kReportGridExcelFile;
    if (WriteCsvFile(path, TRUE))
        OpenOutputOnDesktop(path, "a spreadsheet program");
}
