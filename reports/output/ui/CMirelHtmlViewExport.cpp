// The report view's file exports: the output file of the report's chosen
// format, the CSV export to a file the user picks or opened in the
// spreadsheet program, and the hourly sigma theta of a wind-direction
// column.

#include "reports/output/ui/CMirelHtmlView.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SigmaTheta.h"
#include "core/ui/CSigmaThetaDlg.h"
#include "graphics/customview/CBasemapDispCompSht.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/win/WinFiles.h"
#include "platform/win/WinUser.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptProperty.h"
#include "reports/model/CReptSchedule.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/output/CReportFileExport.h"
#include "reports/output/PdfDesktopServices.h"
#include "reports/output/ReportOutputMessage.h"
#include "reports/output/ui/CReportDocPageSource.h"

#include <vector>

CString CMirelHtmlView::OutputReport(BOOL bAutomatic)
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return CString();
    const int nFormat = doc->GetSchedule().GetOutputFormat();
    const BOOL bInteractive = bAutomatic ? FALSE : TRUE;
    switch (nFormat) {
    case CReptSchedule::kFormatCSV:
    case CReptSchedule::kFormatLumetraSudCSV:
    case CReptSchedule::kFormatQDB:
    case CReptSchedule::kFormatXLS:
    case CReptSchedule::kFormatNDBCXML:
    case CReptSchedule::kFormatGLOSXML:
    case CReptSchedule::kFormatZarvoCAPXML:
    case CReptSchedule::kFormatPDF:
        break;
    default: {
        ReportOutputMessage("Unknown autoreport output file format.", bInteractive);
        return CString();
    }
    }
    m_OutputFiles.clear();
    const CString path = doc->GetAutoReportPath(CMirelReportDoc::GetOutputFormatExt(nFormat));
    if (path.IsEmpty())
        return CString();
    if (WriteOutputFile(nFormat, path, bInteractive) == 0) {
        m_OutputFiles.clear();
        return CString();
    }
    if (m_OutputFiles.empty())
        m_OutputFiles.push_back(path);
    return m_OutputFiles.front();
}

int CMirelHtmlView::WriteOutputFile(int nFormat, LPCTSTR path, BOOL bInteractive)
{
    switch (nFormat) {
    case CReptSchedule::kFormatCSV:
        return WriteCsvReport(path, bInteractive);
    case CReptSchedule::kFormatQDB:
        return WriteQdbArchive(path, bInteractive);
    case CReptSchedule::kFormatXLS:
        return WriteXlsReport(path, bInteractive);
    case CReptSchedule::kFormatNDBCXML:
    case CReptSchedule::kFormatGLOSXML:
        return WriteNdbcXml(path, nFormat, bInteractive);
    case CReptSchedule::kFormatLumetraSudCSV:
        return WriteLumetraSudCsv(path, bInteractive);
    case CReptSchedule::kFormatZarvoCAPXML:
        return WriteCapXml(path, nFormat, bInteractive);
    case CReptSchedule::kFormatPDF:
        return OutputToPdf(path, *GetDocument(), bInteractive) ? 1 : 0;
    default:
        return 0;
    }
}

int CMirelHtmlView::WriteCsvReport(LPCTSTR path, BOOL bInteractive)
{
    return WriteReportExport(path, bInteractive, FALSE);
}

int CMirelHtmlView::WriteLumetraSudCsv(LPCTSTR path, BOOL bInteractive)
{
    return WriteReportExport(path, bInteractive, TRUE);
}

int CMirelHtmlView::WriteReportExport(LPCTSTR path, BOOL bInteractive, BOOL bWaveRecords)
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    CReportDocPageSource source(*doc);
    CString error;
    AfxBeginWaitCursor();
    const int nWritten = CReportFileExport::WriteReportFile(source, doc->GetReptProperty(), path, bWaveRecords,
                                                            bInteractive ? FALSE : TRUE, error);
    AfxEndWaitCursor();
    if (nWritten == 0)
        ReportOutputMessage(error, bInteractive);
    return nWritten;
}

int CMirelHtmlView::GetWindDirectionColumns(std::vector<int>& columns) const
{
    columns.clear();
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return 0;
    CReportDocPageSource source(*doc);
    for (int c = 0; c < source.GetColumnCount(); ++c) {
        if (CBasemapDispCompPg1::IsDirectionUnit(source.GetColumn(c).GetDispUnit()))
            columns.push_back(c);
    }
    return static_cast<int>(columns.size());
}

void CMirelHtmlView::OnExport()
{
    CMirelReportDoc* doc = GetDocument();
    const CString path = doc != nullptr ? doc->PromptExportFile() : CString();
    if (!path.IsEmpty())
        WriteCsvReport(path, TRUE);
}

void CMirelHtmlView::OnExportExcel()
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    const CString folder = doc->MakeExportFolder();
    if (folder.IsEmpty())
        return;
    const CString path = folder + "/default.csv";
    if (WriteCsvReport(path, TRUE))
        OpenOutputOnDesktop(path, "a spreadsheet program");
}

void CMirelHtmlView::OnSigmaTheta()
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CReportDocPageSource source(*doc);
    CSigmaThetaDlg dialog(this);
    for (int c = 0; c < source.GetColumnCount(); ++c) {
        const CReportPageColumn& column = source.GetColumn(c);
        dialog.m_names.Add(column.GetSourceName() + " - " + column.GetLongName());
        dialog.m_values.Add(static_cast<DWORD>(c));
    }
    std::vector<int> windColumns;
    dialog.m_nSelected = GetWindDirectionColumns(windColumns) > 0 ? windColumns.front() : -1;
    if (dialog.DoModal() != IDOK || dialog.m_nSelected < 0)
        return;
    const int nColumn = dialog.m_nSelected;
    const CString folder = doc->MakeExportFolder();
    if (folder.IsEmpty())
        return;
    const CString path = folder + "/default.csv";
    // The sigma-theta reader splits its lines at commas, whatever the
    // delimiter of the exports.
    CReportExportSettings readerSettings = CReportExportSettings::FromProfile();
    readerSettings.strDelimiter = ",";
    CReportFileExport windExporter(source, readerSettings);
    if (!windExporter.WriteWindDirectionCsv(path, nColumn)) {
        ReportOutputMessage(windExporter.Error(), TRUE);
        return;
    }
    SigmaTheta sigma;
    sigma.LoadFile(path);
    const int nHours = sigma.GetHourCount();
    std::vector<double> hourly(static_cast<size_t>(nHours > 0 ? nHours : 0), -1.0);
    const bool bComputed = nHours > 0 && sigma.ComputeHourly(hourly.data(), nHours);
    const int nSamples = sigma.GetSampleCount();
    CString note;
    note.Format("Note: %.2lf", nSamples > 0 ? sigma.GetInvalidCount() * 100.0 / nSamples : 0.0);
    note += "% of data was not valid wind directions.\n";
    note += "If this number is very high, wrong parameter may have\n";
    note += "been chosen for wind direction.\n";
    GetShellServices().GetLogFile().Log(note);
    if (!bComputed)
        return;
    CReportFileExport exporter(source, CReportExportSettings::FromProfile());
    if (!exporter.WriteSigmaThetaCsv(path, nColumn, hourly.data(), nHours)) {
        ReportOutputMessage(exporter.Error(), TRUE);
        return;
    }
    OpenOutputOnDesktop(path, "a spreadsheet program");
}
